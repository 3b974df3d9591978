// Owner of the one current player save for the whole run: loads or creates it on first use, applies the
// daily rules, and is the only way to change diamonds and the best stars and scores.
#pragma once

#include "frame/SceneSingleton.h"
#include "playerdata/AccountEnum.h"
#include "playerdata/UserData.h"

#include <cstdint>
#include <memory>

namespace Korvani::Plinthra {

class UserDataManager : public SceneSingleton<UserDataManager> {
public:
    // The current save; loaded from the file or made new on the first call.
    std::shared_ptr<UserData> GetUserData();
    // The save when one is held, without loading one.
    [[nodiscard]] std::shared_ptr<UserData> HeldUserData() const noexcept { return _userData; }

    // The daily check: the day counters go back to 0 on a later day; the day of this check is kept.
    void CheckVideoReward();
    // Whole days since the last daily check.
    [[nodiscard]] std::int32_t GetLeaveDay() const;
    // Whole days from `time` to now, counted in single precision; 0 for an unset or future time.
    [[nodiscard]] static std::int32_t GetIntervalDay(std::int64_t time);

    // Adds diamonds, or spends them with a negative amount; a spend beyond what is held is refused.
    [[nodiscard]] bool AddGold(std::int32_t amount, bool refresh);
    [[nodiscard]] std::int32_t GetLevelStar(std::int32_t level);
    // Best stars and scores are never lowered.
    void SetLevelStar(std::int32_t level, std::int32_t stars);
    [[nodiscard]] std::int32_t GetLevelScore(std::int32_t level);
    void SetLevelScore(std::int32_t level, std::int32_t score);

    [[nodiscard]] bool ShowFbReward() const noexcept { return false; }
    // Signs out of the linked accounts and clears their ids.
    void ResetAccountAuth();
    [[nodiscard]] AccountEnum CurAccountEnum() const;
    // Replaces the save by the downloaded cloud copy, keeping the linked account, and writes it at once.
    void UseClouldData();
    // Lets go of the held save without writing it (its file was wiped); the next GetUserData starts a new one.
    void ForgetUserData();

    void OnApplicationPause(bool paused) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void initUserDataDefault(UserData& save);
    void InitUserMusicSetting(const UserData& save);

    std::shared_ptr<UserData> _userData;
};

} // namespace Korvani::Plinthra
