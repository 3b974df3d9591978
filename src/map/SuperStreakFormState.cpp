/*
 * Opens the progress dialog as one step of the popup flow and ends on its close event, or at once
 * when there is nothing to show.
 */
#include "map/SuperStreakFormState.h"

#include "board/GameLogic.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "map/MapEvents.h"
#include "map/SuperStreakManager.h"

namespace Korvani::Plinthra {

void SuperStreakFormState::Enter(const std::any& /*userData*/) {
    // Subscribed before the dialog opens, so that even an immediate close ends the state.
    subscriptions.On<SuperStreakFormCloseEventArgs>([this](void*, SuperStreakFormCloseEventArgs&) { Exit(); });
    const bool wonReplay = Global::GameStatus == GameEndType::GameWin && !GameLogic::Instance()->FirstPass;
    if (wonReplay || SuperStreakManager::Instance()->Status() != SuperStreakState::InSuperStreak ||
        !OpenForm(UIFormId::SuperStreakForm, false)) {
        Exit();
    }
}

void SuperStreakFormState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
