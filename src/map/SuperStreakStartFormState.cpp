/*
 * Moves a waiting super-streak event to running, opens its notice, and holds the state until the
 * notice's close event; any refusal goes through Exit, which drops the subscription.
 */
#include "map/SuperStreakStartFormState.h"

#include "frame/Config.h"
#include "frame/UIFormId.h"
#include "map/MapEvents.h"
#include "map/SuperStreakManager.h"
#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {

void SuperStreakStartFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<SuperStreakStartFormCloseEventArgs>(
        [this](void*, SuperStreakStartFormCloseEventArgs&) { Exit(); });
    SuperStreakManager* streak = SuperStreakManager::Instance();
    auto save = UserDataManager::Instance()->GetUserData();
    // The level must pass the start level, not just reach it: with a start level of 20, level 20
    // exits and 21 goes on.
    if (streak->Status() != SuperStreakState::StartSuperStreak || save == nullptr ||
        save->Level() < Config::SUPER_STREAK_START_LEVEL + 1) {
        Exit();
        return;
    }
    // The event runs from here on, whether or not its notice can be shown.
    streak->Status(SuperStreakState::InSuperStreak);
    if (!OpenForm(UIFormId::SuperStreakStartForm)) {
        Exit();
    }
}

void SuperStreakStartFormState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
