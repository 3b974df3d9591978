#include "map/LifeManager.h"

#include "frame/Config.h"
#include "frame/Utils.h"
#include "map/MapEvents.h"
#include "platform/framework/GameEvent.h"
#include "playerdata/UserDataManager.h"

#include <algorithm>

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

} // namespace Korvani::Plinthra
