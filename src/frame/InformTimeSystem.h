// Local notifications scheduled when the player leaves the game: one about lives and eight come-back and
// reward reminders over the next 25 days; all are cancelled when the game is back in focus and when Main
// starts. Nothing is scheduled while the player has switched notifications off.
#pragma once

#include "frame/SceneSingleton.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Korvani::Plinthra {

class InformTimeSystem : public SceneSingleton<InformTimeSystem> {
public:
    static constexpr int kLifeOneId = 1001;
    static constexpr int kLifeFullId = 1002;
    static constexpr int kRemindPlayBase = 2000;
    static constexpr int kRemindRewardBase = 3000;
    static constexpr std::array<int, 2> kRemindPlayDays = {2, 3};
    static constexpr std::array<int, 6> kRemindRewardDays = {5, 7, 9, 12, 15, 25};
    // 24 h minus 18:31:00: the reminders fire at 18:31 local time.
    static constexpr std::int64_t kReminderOffsetSeconds = 19740;

    int oneLifeContent = 100237;
    int fullLifeContent = 100238;
    std::array<int, 4> remindPlayContent = {100239, 100240, 100241, 100242};
    std::array<int, 3> remindRewardContent = {100243, 100244, 100245};

    // The scheduling pass, run when the player leaves.
    void OnLoginOut();
    void ClearAllNotifiction();
    // Schedules one notification unless its id is already scheduled or its delay is not in the future.
    void AddNotifiction(int id, const std::string& title, const std::string& message, std::int64_t delaySeconds);
    void RegisterLifeRecoverNotification();
    void SetRemindPlayNotifications(int day);
    void SetRemindRewardNotifications(int day);

    struct LifeNotice {
        int id = 0;
        int text = 0;
        std::int64_t delaySeconds = 0;
    };
    // The life notification for a save's values, or none when lives are full.
    [[nodiscard]] std::optional<LifeNotice> LifeNotification(int life, bool unlimited, std::int64_t lifeConsumeTime,
                                                             std::int64_t now) const;
    // The delay of a reminder d days ahead at local time h:m:s.
    [[nodiscard]] static std::int64_t ReminderDelay(int day, int hour, int minute, int second) noexcept;

    void OnApplicationFocus(bool hasFocus) override;

protected:
    void OnCreated() override;
};

} // namespace Korvani::Plinthra
