/*
 * Schedules local notifications when the game loses focus and cancels them when it returns. A pass
 * reads the save, clears what is pending, then adds the life notice and the dated reminders. Each
 * of them works out an id, a text and a delay in seconds and hands these to AddNotifiction, which
 * drops duplicates and past times and turns the delay into a fire time. Without a save, or with
 * notifications switched off, the pass does nothing.
 */
#include "frame/InformTimeSystem.h"

#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/Utils.h"
#include "platform/core/Random.h"
#include "platform/core/WallClock.h"
#include "platform/sdk/LocalNotifications.h"
#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {
namespace {
constexpr const char* kChannelId = "Plinthra";
constexpr const char* kTitle = "Plinthra";
constexpr int kSecondsPerDay = 86400;
} // namespace

void InformTimeSystem::OnCreated() {
    SceneSingleton<InformTimeSystem>::OnCreated();
    // The base call comes first because it may leave this object being destroyed; such an object
    // must neither persist across scenes nor register the channel.
    if (isDestroying()) {
        return;
    }
    gameObject()->DontDestroyOnLoad();
    Engine::LocalNotifications::RegisterChannel({kChannelId, kChannelId, "Generic notifications", 4});
}

void InformTimeSystem::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        ClearAllNotifiction();
    } else {
        OnLoginOut();
    }
}

void InformTimeSystem::OnLoginOut() {
    UserDataManager* manager = UserDataManager::Instance();
    auto save = manager != nullptr ? manager->GetUserData() : nullptr;
    if (save == nullptr || !save->NotificationOn()) {
        return;
    }
    // AddNotifiction skips an id that is still scheduled, so without this the new pass would keep
    // the previous pass's times and texts.
    ClearAllNotifiction();
    RegisterLifeRecoverNotification();
    for (int day : kRemindPlayDays) {
        SetRemindPlayNotifications(day);
    }
    for (int day : kRemindRewardDays) {
        SetRemindRewardNotifications(day);
    }
}

void InformTimeSystem::ClearAllNotifiction() {
    Engine::LocalNotifications::CancelAllNotifications();
}

std::optional<InformTimeSystem::LifeNotice>
InformTimeSystem::LifeNotification(int life, bool unlimited, std::int64_t lifeConsumeTime, std::int64_t now) const {
    const auto recover = static_cast<std::int64_t>(Config::LIFE_RECOVER_TM);
    LifeNotice notice;
    // With unlimited play even 0 lives takes this branch, so the one-life notice goes only to a
    // player who has none and is not unlimited.
    if (unlimited || life != 0) {
        if (life >= Config::LifeTotal) {
            return std::nullopt;
        }
        notice = {kLifeFullId, fullLifeContent, recover * (Config::LifeTotal - life)};
    } else {
        notice = {kLifeOneId, oneLifeContent, recover};
    }
    // Whole seconds throughout: a float would lose seconds on Unix times.
    notice.delaySeconds -= now - lifeConsumeTime;
    return notice;
}

void InformTimeSystem::RegisterLifeRecoverNotification() {
    UserDataManager* manager = UserDataManager::Instance();
    auto save = manager != nullptr ? manager->GetUserData() : nullptr;
    if (save == nullptr) {
        return;
    }
    auto notice = LifeNotification(save->Life(), save->UnlimitedLife(), save->LifeConsumeTime(), Utils::GetTimeNow());
    if (!notice) {
        return;
    }
    DebugUtils::Info("Notifications", "push InformForFullLife,time : " + std::to_string(notice->delaySeconds));
    // The text is looked up now, so the notice keeps the language that was current when the player
    // left.
    AddNotifiction(notice->id, kTitle, UtilityToolsComponent::ReadLanguageconfig(notice->text), notice->delaySeconds);
}

std::int64_t InformTimeSystem::ReminderDelay(int day, int hour, int minute, int second) noexcept {
    // Today counts as day 1. At 20:00:00 with day 2 the delay is 172800 - 72000 - 19740 = 81060
    // seconds, or 22 h 31 min, which lands at 18:31 tomorrow.
    return static_cast<std::int64_t>(day) * kSecondsPerDay - (hour * 3600 + minute * 60 + second) -
           kReminderOffsetSeconds;
}

void InformTimeSystem::SetRemindPlayNotifications(int day) {
    DateTime local = Utils::GetLocalTimeNowDT();
    int text = remindPlayContent[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(remindPlayContent.size())))];
    AddNotifiction(kRemindPlayBase + day, kTitle, UtilityToolsComponent::ReadLanguageconfig(text),
                   ReminderDelay(day, local.hour, local.minute, local.second));
}

void InformTimeSystem::SetRemindRewardNotifications(int day) {
    DateTime local = Utils::GetLocalTimeNowDT();
    int text = remindRewardContent[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(remindRewardContent.size())))];
    // The ids run from 3005 to 3025, clear of the play reminders' 2002 and 2003 and of the life
    // ids; a shared id would make AddNotifiction skip the later notice.
    AddNotifiction(kRemindRewardBase + day, kTitle, UtilityToolsComponent::ReadLanguageconfig(text),
                   ReminderDelay(day, local.hour, local.minute, local.second));
}

void InformTimeSystem::AddNotifiction(int id, const std::string& title, const std::string& message,
                                      std::int64_t delaySeconds) {
    auto status = Engine::LocalNotifications::CheckScheduledNotificationStatus(id);
    DebugUtils::Info("Notifications", "notificationStatus : " + std::to_string(static_cast<int>(status)));
    if (status == Engine::NotificationStatus::Scheduled) {
        return;
    }
    // A time already past would fire at once, telling the player something that is no longer news.
    if (delaySeconds <= 0) {
        return;
    }
    Engine::ScheduledNotification n;
    n.id = id;
    n.title = title;
    n.text = message;
    n.smallIcon = "icon_1";
    n.largeIcon = "icon_0";
    n.channelId = kChannelId;
    // The delay becomes an absolute time only here, so the clock behind Utils::GetTimeNow has to
    // agree with lifeConsumeTime, not with this one.
    n.fireTimeUnix = Engine::WallClock::NowUnixSeconds() + delaySeconds;
    Engine::LocalNotifications::Schedule(n);
}

} // namespace Korvani::Plinthra
