/*
 * Keeps the saved life count and its recovery clock in step with real time. About once a second
 * the frame update runs a catch-up pass, which ends an expired unlimited period or turns the
 * seconds gone since the stored start into lives. Gains and losses pass through one clamped adder
 * that also starts or stops the recovery clock; a start of -1 means that none runs.
 */
#include "map/LifeManager.h"

#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/Utils.h"
#include "map/MapEvents.h"
#include "platform/core/Time.h"
#include "platform/framework/GameEvent.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"

#include <algorithm>
#include <cmath>

namespace Korvani::Plinthra {
namespace {

constexpr auto kRecover = static_cast<std::int32_t>(Config::LIFE_RECOVER_TM);

std::shared_ptr<UserData> Save() {
    UserDataManager* manager = UserDataManager::Instance();
    return manager != nullptr ? manager->GetUserData() : nullptr;
}

} // namespace

// Unsigned subtraction wraps instead of overflowing, and the cast back makes the result signed.
// With a duration of 1800, a start of 5000 and a time of 5600 the difference is -600 and 1200 s
// remain; zero or less means the period is over.
std::int32_t LifeManager::Remaining(std::int32_t duration, std::int64_t start, std::int64_t now) noexcept {
    const auto difference =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(start) - static_cast<std::uint32_t>(now));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(duration) + static_cast<std::uint32_t>(difference));
}

std::int32_t LifeManager::NextLifeIn(const UserData& save, std::int64_t now) {
    if (save.UnlimitedLife() || save.Life() >= Config::LifeTotal || save.LifeConsumeTime() <= 0) {
        return 0;
    }
    // The clamp covers a clock set back and a period not yet caught up, so the answer stays
    // between 0 and one full period.
    return std::clamp(Remaining(kRecover, save.LifeConsumeTime(), now), 0, kRecover);
}

std::int32_t LifeManager::UnlimitedLeft(const UserData& save, std::int64_t now) {
    if (!save.UnlimitedLife()) {
        return 0;
    }
    return std::max(0, Remaining(save.UnlimitedLifeTM(), save.UnlimitedLifeStartTM(), now));
}

void LifeManager::OnCreated() {
    SceneSingleton::OnCreated();
    gameObject()->DontDestroyOnLoad();
}

void LifeManager::Update() {
    deltaTime += Engine::Time::deltaTime();
    if (deltaTime >= 1.0f) {
        deltaTime = 0;
        UpdateLife();
    }
}

void LifeManager::AddUserLife(std::int32_t life, bool force, bool refresh) {
    auto save = Save();
    if (save == nullptr) {
        return;
    }
    if (!force && save->UnlimitedLife()) {
        return;
    }
    // The sum is taken in 64 bits so that a large count cannot overflow before the clamp.
    const std::int64_t lives =
        std::clamp<std::int64_t>(std::int64_t{save->Life()} + life, 0, std::int64_t{Config::LifeTotal});
    save->Life(static_cast<std::int32_t>(lives));
    if (lives >= Config::LifeTotal) {
        save->LifeConsumeTime(-1);
    } else if (save->LifeConsumeTime() == -1) {
        // A clock already running is left alone, so spending a second life does not delay the
        // first one's return.
        save->LifeConsumeTime(Utils::GetTimeNow());
    }
    if (refresh) {
        if (auto* events = Framework::Events()) {
            events->Fire(this, UpdateLifeEventArgs::Acquire());
        }
    }
}

void LifeManager::SetUnlimitedLife(std::int32_t tm, bool refresh) {
    auto save = Save();
    if (save == nullptr) {
        return;
    }
    // Forced, since a running unlimited period would otherwise block the refill.
    AddUserLife(Config::LifeTotal, true, refresh);
    save->UnlimitedLife(true);
    const std::int64_t now = Utils::GetTimeNow();
    const std::int32_t added = tm * 60;
    if (save->UnlimitedLifeTM() >= 1) {
        // What is left of the running period, never below nothing when the clock was set forward.
        const std::int32_t left = std::max(0, Remaining(save->UnlimitedLifeTM(), save->UnlimitedLifeStartTM(), now));
        // Ten new minutes with 200 s left give 600 + 200 = 800 s, counted from now because the
        // start moves below.
        save->UnlimitedLifeTM(added + left);
    } else {
        save->UnlimitedLifeTM(added);
    }
    save->UnlimitedLifeStartTM(now);
    if (refresh) {
        if (auto* events = Framework::Events()) {
            events->Fire(this, UpdateLifeEventArgs::Acquire());
        }
    }
}

void LifeManager::UpdateLife() {
    auto save = Save();
    if (save == nullptr) {
        return;
    }
    const std::int64_t now = Utils::GetTimeNow();
    if (save->UnlimitedLife()) {
        if (Remaining(save->UnlimitedLifeTM(), save->UnlimitedLifeStartTM(), now) > 0) {
            return;
        }
        // The flag must drop first, because the unforced refill below returns early while it is
        // set.
        save->UnlimitedLife(false);
        save->UnlimitedLifeTM(-1);
        save->UnlimitedLifeStartTM(-1);
        save->LifeConsumeTime(-1);
        AddUserLife(Config::LifeTotal, false, true);
        return;
    }
    if (save->Life() >= Config::LifeTotal) {
        if (save->LifeConsumeTime() > 0) {
            save->LifeConsumeTime(-1);
        }
        return;
    }
    std::int32_t r = Remaining(kRecover, save->LifeConsumeTime(), now);
    if (r > 0 && r <= kRecover) {
        return;
    }
    if (r > kRecover) {
        // The clock went back before the period began: the period starts again from now rather than
        // waiting out the days the clock lost.
        DebugUtils::Log(DebugType::UserData, "lives: the clock went back; the next life is due in 1800 s");
        save->LifeConsumeTime(now);
        if (auto* events = Framework::Events()) {
            events->Fire(this, UpdateLifeEventArgs::Acquire());
        }
        return;
    }
    // Negating INT32_MIN would overflow, so that one value is capped.
    const std::int32_t over = r == INT32_MIN ? INT32_MAX : -r;
    const auto n = static_cast<std::int32_t>(std::floor(static_cast<float>(over) / Config::LIFE_RECOVER_TM));
    // With 4000 s gone, r is -2200, over is 2200 and n is 1: two lives are due and the new period
    // began 400 s ago. The start is stored before the lives are added, because reaching the limit
    // sets it to -1.
    save->LifeConsumeTime(now - (over - static_cast<std::int64_t>(kRecover) * n));
    AddUserLife(n >= Config::LifeTotal ? Config::LifeTotal : n + 1, false, true);
}

bool LifeManager::IsLifeUseupRewardVideoCDTimeReached() const {
    auto save = Save();
    if (save == nullptr) {
        return false;
    }
    return Utils::GetTimeNow() - save->LifeUseupRewardVideoPlayTM() >= Config::LIFEUSEUP_REWARD_VIDEO_AD_CDTM;
}

} // namespace Korvani::Plinthra
