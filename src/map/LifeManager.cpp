#include "map/LifeManager.h"

#include "frame/Config.h"
#include "frame/Utils.h"
#include "map/MapEvents.h"
#include "platform/framework/GameEvent.h"
#include "playerdata/UserDataManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Korvani::Plinthra {

void LifeManager::OnCreated() {
    SceneSingleton::OnCreated();
    gameObject()->DontDestroyOnLoad();
}

void LifeManager::AddUserLife(std::int32_t life, bool force, bool refresh) {
    auto* manager = UserDataManager::Instance();
    if (manager == nullptr) {
        return;
    }
    auto save = manager->GetUserData();
    if (!force && save->UnlimitedLife()) {
        return;
    }
    const std::int64_t lives =
        std::clamp<std::int64_t>(std::int64_t{save->Life()} + life, 0, std::int64_t{Config::LifeTotal});
    save->Life(static_cast<std::int32_t>(lives));
    if (lives >= Config::LifeTotal) {
        save->LifeConsumeTime(-1);
    } else if (save->LifeConsumeTime() == -1) {
        save->LifeConsumeTime(Utils::GetTimeNow());
    }
    if (refresh) {
        if (auto* events = Framework::Events()) {
            events->Fire(this, UpdateLifeEventArgs::Acquire());
        }
    }
}

void LifeManager::SetUnlimitedLife(std::int32_t tm, bool refresh) {
    auto* manager = UserDataManager::Instance();
    if (manager == nullptr) {
        return;
    }
    AddUserLife(Config::LifeTotal, true, refresh);
    auto save = manager->GetUserData();
    save->UnlimitedLife(true);
    const std::int64_t now = Utils::GetTimeNow();
    const std::int64_t added = std::int64_t{tm} * 60;
    std::int64_t total = added;
    if (save->UnlimitedLifeTM() >= 1) {
        // What is left of the running period, the start-to-now difference on the low 32 bits of both times.
        const auto sinceStart = static_cast<std::int32_t>(static_cast<std::uint32_t>(save->UnlimitedLifeStartTM()) -
                                                          static_cast<std::uint32_t>(now));
        total += std::int64_t{save->UnlimitedLifeTM()} + sinceStart;
    }
    save->UnlimitedLifeTM(
        static_cast<std::int32_t>(std::clamp<std::int64_t>(total, 0, std::numeric_limits<std::int32_t>::max())));
    save->UnlimitedLifeStartTM(now);
    if (refresh) {
        if (auto* events = Framework::Events()) {
            events->Fire(this, UpdateLifeEventArgs::Acquire());
        }
    }
}

} // namespace Korvani::Plinthra
