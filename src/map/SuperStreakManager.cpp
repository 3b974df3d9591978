/*
 * Works out the event's status from three saved values, the event's start, the cool-down's start
 * and the cool-down's length, where -1 stands for unset. InitSuperStreak chooses between starting,
 * running and none; Update checks a running event about once a second and hands it to
 * StopSuperStreak when its time is up. The cool-down's length is drawn when an event starts, so it
 * is known even if the end passes while Update is not running.
 */
#include "map/SuperStreakManager.h"

#include "frame/Config.h"
#include "frame/Global.h"
#include "frame/Utils.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "playerdata/UserDataManager.h"

#include <algorithm>

namespace Korvani::Plinthra {

namespace {

std::shared_ptr<UserData> Save() {
    auto* manager = UserDataManager::Instance();
    return manager != nullptr ? manager->GetUserData() : nullptr;
}

// stored + (start − now), the difference taken on the low 32 bits of the two times.
std::int32_t Left(std::int32_t stored, std::int64_t start, std::int64_t now) {
    // Unsigned subtraction wraps where signed overflow would be undefined. With 100 stored, start
    // 1000 and now 1040 the result is 60.
    const auto diff = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) - static_cast<std::uint32_t>(now));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(stored) + static_cast<std::uint32_t>(diff));
}

} // namespace

void SuperStreakManager::OnCreated() {
    SceneSingleton::OnCreated();
    gameObject()->DontDestroyOnLoad();
}

std::int32_t SuperStreakManager::Remaining(std::int64_t startTM, std::int64_t now) {
    return std::min(Left(Config::SUPER_STREAK_TM, startTM, now), std::int32_t{Config::SUPER_STREAK_TM});
}

bool SuperStreakManager::FirstStreakTriggered() const {
    auto save = Save();
    // One value other than -1 is enough: a start sets the first and the last, a stop sets the
    // middle one.
    return save != nullptr && (save->SuperStreakStartTM() != -1 || save->SuperStreakWaitStartTM() != -1 ||
                               save->SuperStreakWaitTM() != -1);
}

std::int32_t SuperStreakManager::GetRandomCDTime() {
    // The upper bound of the integer range is excluded, so this gives 259200 or 345600.
    return 86400 * Engine::Random::Range(3, 5);
}

void SuperStreakManager::StartNewSuperStreak() {
    auto save = Save();
    if (save == nullptr) {
        return;
    }
    save->StreakWinCount(0);
    save->SuperStreakStartTM(Utils::GetTimeNow());
    save->SuperStreakWaitTM(GetRandomCDTime());
    Status(SuperStreakState::StartSuperStreak);
}

void SuperStreakManager::StopSuperStreak() {
    auto save = Save();
    if (save == nullptr) {
        return;
    }
    save->StreakWinCount(0);
    // A set wait start together with a start of -1 is the pair by which InitSuperStreak recognises
    // a cool-down; the length drawn at the start is left in place.
    save->SuperStreakWaitStartTM(Utils::GetTimeNow());
    save->SuperStreakStartTM(-1);
}

void SuperStreakManager::InitSuperStreak() {
    auto save = Save();
    if (save == nullptr) {
        return;
    }
    const auto noStreak = [&] {
        Status(SuperStreakState::NoStreak);
        save->StreakWinCount(0);
    };
    // A player exactly on the start level is still too early.
    if (save->Level() <= Config::SUPER_STREAK_START_LEVEL) {
        noStreak();
        return;
    }
    if (!FirstStreakTriggered()) {
        StartNewSuperStreak();
        return;
    }
    const std::int64_t now = Utils::GetTimeNow();
    if (save->SuperStreakStartTM() > 0) {
        const std::int32_t remaining = Remaining(save->SuperStreakStartTM(), now);
        // The event may have run out without StopSuperStreak, so the cool-down is counted from its
        // end: a wait of 259200 is over once remaining reaches -259200. The 64-bit negation cannot
        // overflow.
        if (static_cast<std::int64_t>(remaining) <= -static_cast<std::int64_t>(save->SuperStreakWaitTM())) {
            StartNewSuperStreak();
        } else if (remaining > 0) {
            Status(SuperStreakState::InSuperStreak);
        } else {
            noStreak();
        }
        return;
    }
    if (save->SuperStreakStartTM() == -1 && save->SuperStreakWaitStartTM() > 0) {
        // The cool-down left never exceeds its length: a clock set back cannot stretch it either.
        const std::int32_t wait =
            std::min(Left(save->SuperStreakWaitTM(), save->SuperStreakWaitStartTM(), now), save->SuperStreakWaitTM());
        if (wait <= 0) {
            StartNewSuperStreak();
        } else {
            noStreak();
        }
        return;
    }
    // Other combinations, such as a start time of 0, count as no event.
    noStreak();
}

void SuperStreakManager::UpdateSuperStreakReward() {
    if (Global::Level <= Config::SUPER_STREAK_START_LEVEL || Status() == SuperStreakState::NoStreak) {
        return;
    }
    if (auto save = Save()) {
        save->StreakWinCount(save->StreakWinCount() + 1);
    }
}

void SuperStreakManager::Update() {
    auto* manager = UserDataManager::Existing();
    auto save = manager != nullptr ? manager->HeldUserData() : nullptr;
    if (save == nullptr || save->SuperStreakStartTM() <= 0) {
        return;
    }
    // The counter begins at 1, so the first frame with a running event checks at once instead of a
    // second later.
    deltaTime += Engine::Time::deltaTime();
    if (deltaTime < 1.0f) {
        return;
    }
    deltaTime = 0.0f;
    if (Remaining(save->SuperStreakStartTM(), Utils::GetTimeNow()) < 0) {
        StopSuperStreak();
    }
}

} // namespace Korvani::Plinthra
