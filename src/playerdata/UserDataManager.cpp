/*
 * Keeps the one live player save and applies the rules for changing it. The first GetUserData call
 * loads or defaults the save, registers it for automatic saving and applies its sound switches;
 * later calls return the same object. Gold, star and score methods go through that call, so they
 * can trigger the load, while the daily check, account, pause and forget methods test the held
 * pointer and never load. UseClouldData and ForgetUserData replace or drop the held save, so a
 * pointer kept from before them no longer refers to the live one.
 */
#include "playerdata/UserDataManager.h"

#include "frame/DebugUtils.h"
#include "frame/GameComponents.h"
#include "frame/GameEntry.h"
#include "frame/Utils.h"
#include "platform/core/Device.h"
#include "platform/framework/GameEvent.h"
#include "playerdata/KVGooglePlayHelper.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserAllDataManager.h"
#include "playerdata/UserDataNetwork.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"
#include "services/social/KVFacebookHelper.h"

#include <cmath>

namespace Korvani::Plinthra {

void UserDataManager::OnCreated() {
    SceneSingleton::OnCreated();
    gameObject()->DontDestroyOnLoad();
}

void UserDataManager::OnDestroyed() {
    SceneSingleton::OnDestroyed();
}

std::shared_ptr<UserData> UserDataManager::GetUserData() {
    if (_userData) {
        return _userData;
    }
    // Held before it is filled: the load-time rules read the held save.
    auto save = std::make_shared<UserData>();
    // A nested GetUserData call made during Recover returns this object instead of starting a
    // second load.
    _userData = save;
    if (!save->Recover()) {
        initUserDataDefault(*save);
    }
    // Set after both paths, so a recovered save also carries the identifier of the device it now
    // runs on.
    save->DeviceID(Engine::Device::UniqueIdentifier());
    if (auto* scheduler = UserAllDataManager::Instance()) {
        scheduler->AddAutoKVSaveToFirst(save);
    }
    InitUserMusicSetting(*save);
    return save;
}

void UserDataManager::initUserDataDefault(UserData& save) {
    save.Uid(Engine::Device::UniqueIdentifier());
    save.LoginCount(1);
    save.FirstLoginTM(Utils::GetTimeNow());
}

void UserDataManager::InitUserMusicSetting(const UserData& save) {
    if (auto* global = GameEntry::LGlobaData) {
        global->ChangeAudioSetting(save.SoundOn());
        global->ChangeMusicSetting(save.MusicOn());
    }
}

std::int32_t UserDataManager::GetIntervalDay(std::int64_t time) {
    const std::int64_t now = Utils::GetTimeNow();
    // Unset stamps (0 or -1) and stamps at or ahead of the clock count as no days passed.
    if (time <= 0 || time >= now) {
        return 0;
    }
    // The difference of the low 32 bits, counted in single precision: long gaps round to whole days.
    const auto seconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(time));
    float days = static_cast<float>(seconds);
    days /= 60.0f;
    days /= 60.0f;
    days /= 24.0f;
    // Part days are dropped: 129600 seconds give 1.5 and return 1, while 82800 seconds (23 hours)
    // return 0.
    return static_cast<std::int32_t>(std::floor(days));
}

std::int32_t UserDataManager::GetLeaveDay() const {
    return _userData ? GetIntervalDay(_userData->LastQuitTM()) : 0;
}

void UserDataManager::CheckVideoReward() {
    if (!_userData) {
        return;
    }
    // The counters must be tested against the old stamp before it is overwritten below. Because
    // the new stamp is the day's zero time, not the current moment, the next reset follows the day
    // boundary rather than 24 hours after this call.
    if (GetLeaveDay() > 0) {
        _userData->VideoRewardBoosterToday(0);
        _userData->NumberOfLotteryUsedToday(0);
    }
    _userData->LastQuitTM(Utils::GetCurrentDayZeroTimeUTC());
}

// A negative amount spends. With 30 held, -50 is refused, leaves the balance alone and logs the
// level; -30 succeeds and leaves 0. The sums are done in 64 bits, so neither negating the amount
// nor adding it can overflow, and the result is capped at the 32-bit maximum.
bool UserDataManager::AddGold(std::int32_t amount, bool refresh) {
    auto save = GetUserData();
    const std::int64_t held = save->Gold();
    if (amount < 0 && held < -static_cast<std::int64_t>(amount)) {
        DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::no_gold_level,
                                                                {{"level", std::int64_t{save->Level()}}});
        return false;
    }
    // An older save may hold a negative balance; it never stays below 0.
    const std::int64_t total = std::max<std::int64_t>(0, held + amount);
    save->Gold(static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max())));
    if (refresh) {
        if (auto* events = Framework::Events()) {
            events->Fire(this, UpdateGoldEventArgs::Acquire());
        }
    }
    return true;
}

std::int32_t UserDataManager::GetLevelStar(std::int32_t level) {
    // The reference stays valid after the temporary pointer is gone because the manager still
    // holds the save.
    const auto& stars = GetUserData()->Star();
    auto it = stars.find(std::to_string(level));
    return it == stars.end() ? 0 : it->second;
}

void UserDataManager::SetLevelStar(std::int32_t level, std::int32_t stars) {
    auto& all = GetUserData()->Star();
    // A first result is stored as given; after that the count can only rise, so replaying a 3-star
    // level with 1 star keeps 3.
    auto [it, added] = all.try_emplace(std::to_string(level), stars);
    if (!added && it->second <= stars) {
        it->second = stars;
    }
}

std::int32_t UserDataManager::GetLevelScore(std::int32_t level) {
    const auto& scores = GetUserData()->HighScore();
    auto it = scores.find(std::to_string(level));
    return it == scores.end() ? 0 : it->second;
}

void UserDataManager::SetLevelScore(std::int32_t level, std::int32_t score) {
    auto save = GetUserData();
    auto& scores = save->HighScore();
    const std::string key = std::to_string(level);
    // Only a strictly higher stored score stops here; an equal one is submitted and stored again.
    if (auto it = scores.find(key); it != scores.end() && it->second > score) {
        return;
    }
    if (!save->FacebookId().empty()) {
        if (auto* facebook = KVFacebookHelper::Instance()) {
            facebook->SubmitScore(score, level);
        }
    }
    scores[key] = score;
}

void UserDataManager::ResetAccountAuth() {
    if (!_userData) {
        return;
    }
    // The ids decide which services to log out of, so they are read before ResetAccount runs.
    if (!_userData->FacebookId().empty()) {
        if (auto* facebook = KVFacebookHelper::Instance()) {
            facebook->LogOutFacebook();
        }
    }
    if (!_userData->GoogleUserID().empty()) {
        if (auto* google = KVGooglePlayHelper::Instance()) {
            google->LogOut(true);
        }
    }
    _userData->ResetAccount();
    _userData->Uid(Engine::Device::UniqueIdentifier());
}

AccountEnum UserDataManager::CurAccountEnum() const {
    if (!_userData) {
        return AccountEnum::None;
    }
    if (!_userData->FacebookId().empty()) {
        return AccountEnum::Facebook;
    }
    if (!_userData->AppleUserID().empty()) {
        return AccountEnum::Apple;
    }
    if (!_userData->GoogleUserID().empty()) {
        return AccountEnum::Google;
    }
    return AccountEnum::None;
}

void UserDataManager::UseClouldData() {
    auto* network = UserDataNetwork::Instance();
    std::shared_ptr<UserData> cloud = network != nullptr ? network->CloudUserData() : nullptr;
    if (!cloud) {
        return;
    }
    auto* scheduler = UserAllDataManager::Instance();
    if (scheduler != nullptr && _userData) {
        scheduler->RemoveAutoKVSave(_userData);
    }
    // The account linked on this device wins over the one in the cloud copy, since each id setter
    // clears the other two. With no linked id here, the cloud copy keeps its own.
    if (_userData) {
        if (!_userData->FacebookId().empty()) {
            cloud->FacebookId(_userData->FacebookId());
        } else if (!_userData->GoogleUserID().empty()) {
            cloud->GoogleUserID(_userData->GoogleUserID());
        } else if (!_userData->AppleUserID().empty()) {
            cloud->AppleUserID(_userData->AppleUserID());
        }
    }
    _userData = cloud;
    // The old save was unregistered above and the new one is registered before AllSave, so that
    // call works with the replacement.
    if (scheduler != nullptr) {
        scheduler->AddAutoKVSaveToFirst(cloud);
        scheduler->AllSave(false);
    }
}

void UserDataManager::ForgetUserData() {
    if (!_userData) {
        return;
    }
    if (auto* scheduler = UserAllDataManager::Instance()) {
        // Unregistered while the pointer is still held; the next GetUserData then loads afresh.
        scheduler->RemoveAutoKVSave(_userData);
    }
    _userData.reset();
}

void UserDataManager::OnApplicationPause(bool paused) {
    if (!paused || !_userData || !_userData->FirstTMCanSend() || _userData->FirstLoginTM() <= 0) {
        return;
    }
    // Cleared before logging, so later pauses send nothing unless the flag is set again. The time
    // sent is seconds since the first login, not the length of the current session.
    _userData->FirstTMCanSend(false);
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(
        AnalyticsEvent::first_session_play,
        {{"time", Utils::GetTimeNow() - _userData->FirstLoginTM()}, {"level", std::int64_t{_userData->Level()}}});
}

} // namespace Korvani::Plinthra
