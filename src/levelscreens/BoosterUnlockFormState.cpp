/*
 * Subscribes before opening the form, so that its close event cannot be missed; a failed open ends
 * the state at once through the same Exit.
 */
#include "levelscreens/BoosterUnlockFormState.h"
#include "frame/UIFormId.h"
#include "levelscreens/LevelScreenEvents.h"

namespace Korvani::Plinthra {

void BoosterUnlockFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<BoosterUnlockFormCloseEventArgs>([this](void*, BoosterUnlockFormCloseEventArgs&) { Exit(); });
    if (!OpenForm(UIFormId::BoosterUnlockForm, UserData())) {
        Exit();
    }
}

void BoosterUnlockFormState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
