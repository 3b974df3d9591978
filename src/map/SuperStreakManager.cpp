#include "map/SuperStreakManager.h"

#include "frame/Config.h"
#include "frame/Global.h"
#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {

void SuperStreakManager::UpdateSuperStreakReward() {
    if (Config::SUPER_STREAK_START_LEVEL >= Global::Level || streakStatus == 0) {
        return;
    }
    auto* manager = UserDataManager::Instance();
    if (auto save = manager != nullptr ? manager->GetUserData() : nullptr) {
        save->StreakWinCount(save->StreakWinCount() + 1);
    }
}

} // namespace Korvani::Plinthra
