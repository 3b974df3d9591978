// The whole player save: progress, lives, diamonds, boosters, live-feature timers, daily counters,
// switches, linked account ids, tutorial lists and the level snapshot. It writes itself as the JSON file
// "UserData" in the data folder and reads that file back.
#pragma once

#include "platform/framework/GameEvent.h"
#include "playerdata/KVSaveBase.h"
#include "playerdata/UserMapData.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Korvani::Plinthra {

// Thrown when a save cannot reach its file.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UserData : public KVSaveBase {
public:
    using IntMap = std::map<std::string, std::int32_t>;
    using TextMap = std::map<std::string, std::string>;
    using IntList = std::vector<std::int32_t>;

    static constexpr const char* kFileName = "UserData";
    // The ranges a played save stays within; beyond them a save is damaged or edited.
    static constexpr std::int32_t kMaxLevel = 100'000;
    static constexpr std::int32_t kMaxLives = 1'000;
    static constexpr std::int32_t kMaxStars = 3;

    // Defaults, a new snapshot, the save path, and the refresh of the analytics user properties whenever
    // the analytics service reports it is ready.
    UserData();
    ~UserData() override = default;
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    // Runs the daily check, then writes the file; throws SaveError when the file cannot be written.
    void Save() override;
    // Fills this save from the file (or the copy kept during an exchange) and applies the load-time rules.
    [[nodiscard]] bool Recover() override;
    // The load-time rules: daily counters, attendance, the day of this load, the first-login stamp.
    void CheckUserData();
    // Brings numbers outside the played ranges back within them (each one logged); true when any changed.
    bool ClampToRanges();

    // The saved fields as JSON text, and a new save read from such a text (nullptr, logged, when the
    // text is not a JSON object). Members the save does not hold are skipped.
    [[nodiscard]] std::string Serialize() const;
    [[nodiscard]] static std::shared_ptr<UserData> Deserialize(std::string_view text);

    [[nodiscard]] const std::filesystem::path& savePath() const noexcept { return m_savePath; }

    void ResetAccount();

    // Properties of the saved fields.
    [[nodiscard]] const std::string& Uid() const noexcept { return uid; }
    void Uid(std::string value) { uid = std::move(value); }
    [[nodiscard]] IntMap& Star() noexcept { return star; }
    [[nodiscard]] const IntMap& Star() const noexcept { return star; }
    void Star(IntMap value) { star = std::move(value); }
    [[nodiscard]] IntMap& HighScore() noexcept { return highScore; }
    [[nodiscard]] const IntMap& HighScore() const noexcept { return highScore; }
    void HighScore(IntMap value) { highScore = std::move(value); }
    [[nodiscard]] std::int32_t Level() const noexcept { return level; }
    void Level(std::int32_t value) noexcept { level = value; }
    [[nodiscard]] std::int32_t Life() const noexcept { return life; }
    void Life(std::int32_t value) noexcept { life = value; }
    [[nodiscard]] std::int64_t LifeConsumeTime() const noexcept { return lifeConsumeTime; }
    void LifeConsumeTime(std::int64_t value) noexcept { lifeConsumeTime = value; }
    [[nodiscard]] std::int32_t Gold() const noexcept { return gold; }
    void Gold(std::int32_t value) noexcept { gold = value; }
    [[nodiscard]] IntList& UnlockBooster() noexcept { return unlockBooster; }
    [[nodiscard]] const IntList& UnlockBooster() const noexcept { return unlockBooster; }
    void UnlockBooster(IntList value) { unlockBooster = std::move(value); }
    [[nodiscard]] IntMap& Booster() noexcept { return booster; }
    [[nodiscard]] const IntMap& Booster() const noexcept { return booster; }
    void Booster(IntMap value) { booster = std::move(value); }
    [[nodiscard]] std::int32_t VideoRewardBoosterToday() const noexcept { return videoRewardBoosterToday; }
    void VideoRewardBoosterToday(std::int32_t value) noexcept { videoRewardBoosterToday = value; }
    [[nodiscard]] std::int64_t LastQuitTM() const noexcept { return lastQuitTM; }
    void LastQuitTM(std::int64_t value) noexcept { lastQuitTM = value; }
    [[nodiscard]] bool MusicOn() const noexcept { return musicOn; }
    void MusicOn(bool value) noexcept { musicOn = value; }
    [[nodiscard]] bool SoundOn() const noexcept { return soundOn; }
    void SoundOn(bool value) noexcept { soundOn = value; }
    [[nodiscard]] bool NotificationOn() const noexcept { return notificationOn; }
    void NotificationOn(bool value) noexcept { notificationOn = value; }
    [[nodiscard]] bool UnlimitedLife() const noexcept { return unlimitedLife; }
    void UnlimitedLife(bool value) noexcept { unlimitedLife = value; }
    [[nodiscard]] std::int32_t UnlimitedLifeTM() const noexcept { return unlimitedLifeTM; }
    void UnlimitedLifeTM(std::int32_t value) noexcept { unlimitedLifeTM = value; }
    [[nodiscard]] std::int64_t UnlimitedLifeStartTM() const noexcept { return unlimitedLifeStartTM; }
    void UnlimitedLifeStartTM(std::int64_t value) noexcept { unlimitedLifeStartTM = value; }
    [[nodiscard]] std::int32_t StreakWinCount() const noexcept { return streakWinCount; }
    void StreakWinCount(std::int32_t value) noexcept { streakWinCount = value; }
    [[nodiscard]] std::int64_t SuperStreakStartTM() const noexcept { return superStreakStartTM; }
    void SuperStreakStartTM(std::int64_t value) noexcept { superStreakStartTM = value; }
    [[nodiscard]] std::int32_t SuperStreakWaitTM() const noexcept { return superStreakWaitTM; }
    void SuperStreakWaitTM(std::int32_t value) noexcept { superStreakWaitTM = value; }
    [[nodiscard]] std::int64_t SuperStreakWaitStartTM() const noexcept { return superStreakWaitStartTM; }
    void SuperStreakWaitStartTM(std::int64_t value) noexcept { superStreakWaitStartTM = value; }
    [[nodiscard]] std::int64_t LifeUseupRewardVideoPlayTM() const noexcept { return lifeUseupRewardVideoPlayTM; }
    void LifeUseupRewardVideoPlayTM(std::int64_t value) noexcept { lifeUseupRewardVideoPlayTM = value; }
    [[nodiscard]] std::int64_t LotteryRewardVideoPlayTM() const noexcept { return lotteryRewardVideoPlayTM; }
    void LotteryRewardVideoPlayTM(std::int64_t value) noexcept { lotteryRewardVideoPlayTM = value; }
    [[nodiscard]] std::int32_t NumberOfLotteryUsedToday() const noexcept { return numberOfLotteryUsedToday; }
    void NumberOfLotteryUsedToday(std::int32_t value) noexcept { numberOfLotteryUsedToday = value; }
    [[nodiscard]] std::int64_t LastAppResumeAdTime() const noexcept { return lastAppResumeAdTime; }
    void LastAppResumeAdTime(std::int64_t value) noexcept { lastAppResumeAdTime = value; }
    [[nodiscard]] std::int32_t Attendence() const noexcept { return attendence; }
    void Attendence(std::int32_t value) noexcept { attendence = value; }
    [[nodiscard]] std::int64_t LastLoginTM() const noexcept { return lastLoginTM; }
    void LastLoginTM(std::int64_t value) noexcept { lastLoginTM = value; }
    [[nodiscard]] TextMap& Achievement() noexcept { return achievement; }
    [[nodiscard]] const TextMap& Achievement() const noexcept { return achievement; }
    void Achievement(TextMap value) { achievement = std::move(value); }
    [[nodiscard]] bool ConnectedFacebook() const noexcept { return connectedFacebook; }
    void ConnectedFacebook(bool value) noexcept { connectedFacebook = value; }
    [[nodiscard]] std::int32_t LoginCount() const noexcept { return loginCount; }
    void LoginCount(std::int32_t value) noexcept { loginCount = value; }
    [[nodiscard]] std::int64_t FirstLoginTM() const noexcept { return firstLoginTM; }
    void FirstLoginTM(std::int64_t value) noexcept { firstLoginTM = value; }
    [[nodiscard]] bool FirstTMCanSend() const noexcept { return firstTMCanSend; }
    void FirstTMCanSend(bool value) noexcept { firstTMCanSend = value; }
    // The three account setters ignore an empty id; a non-empty one clears the other two.
    [[nodiscard]] const std::string& FacebookId() const noexcept { return facebookId; }
    void FacebookId(std::string value);
    [[nodiscard]] const std::string& AppleUserID() const noexcept { return appleUserID; }
    void AppleUserID(std::string value);
    [[nodiscard]] const std::string& GoogleUserID() const noexcept { return googleUserID; }
    void GoogleUserID(std::string value);
    [[nodiscard]] const std::string& DeviceID() const noexcept { return deviceID; }
    void DeviceID(std::string value) { deviceID = std::move(value); }
    [[nodiscard]] const std::string& Email() const noexcept { return email; }
    void Email(std::string value) { email = std::move(value); }
    [[nodiscard]] IntList& UserFinishedGuides() noexcept { return userFinishedGuides; }
    [[nodiscard]] const IntList& UserFinishedGuides() const noexcept { return userFinishedGuides; }
    void UserFinishedGuides(IntList value) { userFinishedGuides = std::move(value); }
    [[nodiscard]] IntList& UserFinishedGraphTeach() noexcept { return userFinishedGraphTeach; }
    [[nodiscard]] const IntList& UserFinishedGraphTeach() const noexcept { return userFinishedGraphTeach; }
    void UserFinishedGraphTeach(IntList value) { userFinishedGraphTeach = std::move(value); }
    [[nodiscard]] IntList& UserFinishedTextTeach() noexcept { return userFinishedTextTeach; }
    [[nodiscard]] const IntList& UserFinishedTextTeach() const noexcept { return userFinishedTextTeach; }
    void UserFinishedTextTeach(IntList value) { userFinishedTextTeach = std::move(value); }
    [[nodiscard]] std::shared_ptr<::Korvani::Plinthra::UserMapData> UserMapData() const { return userMapData; }
    void UserMapData(std::shared_ptr<::Korvani::Plinthra::UserMapData> value);

protected:
    // A save answers no keyed reads.
    [[nodiscard]] std::any ReadValue(const std::string& key) override;

private:
    // Copies a loaded save into this one as a load does: ids through their setters, the rest as read.
    void TakeLoaded(UserData& loaded);

    std::string uid;
    IntMap star;
    IntMap highScore;
    std::int32_t level = 0;
    std::int32_t life = 5;
    std::int64_t lifeConsumeTime = -1;
    std::int32_t gold = 30;
    IntList unlockBooster;
    IntMap booster;
    std::int32_t videoRewardBoosterToday = 0;
    std::int64_t lastQuitTM = 0;
    bool musicOn = true;
    bool soundOn = true;
    bool notificationOn = true;
    bool unlimitedLife = false;
    std::int32_t unlimitedLifeTM = -1;
    std::int64_t unlimitedLifeStartTM = -1;
    std::int32_t streakWinCount = 0;
    std::int64_t superStreakStartTM = -1;
    std::int32_t superStreakWaitTM = -1;
    std::int64_t superStreakWaitStartTM = -1;
    std::int64_t lifeUseupRewardVideoPlayTM = -1;
    std::int64_t lotteryRewardVideoPlayTM = -1;
    std::int32_t numberOfLotteryUsedToday = 0;
    std::int64_t lastAppResumeAdTime = -1;
    std::int32_t attendence = 0;
    std::int64_t lastLoginTM = -1;
    TextMap achievement;
    bool connectedFacebook = false;
    std::int32_t loginCount = 0;
    std::int64_t firstLoginTM = 0;
    bool firstTMCanSend = false;
    std::string facebookId;
    std::string appleUserID;
    std::string googleUserID;
    std::string deviceID;
    std::string email;
    IntList userFinishedGuides;
    IntList userFinishedGraphTeach;
    IntList userFinishedTextTeach;
    std::shared_ptr<::Korvani::Plinthra::UserMapData> userMapData;

    std::filesystem::path m_savePath;
    Framework::EventSubscriptions m_subscriptions;

    friend class UserDataFields;
};

} // namespace Korvani::Plinthra
