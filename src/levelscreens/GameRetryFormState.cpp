/*
 * Subscribes before opening the dialog, so its close event is not missed. Exit drops the
 * subscription and releases the state, directly if opening fails.
 */
#include "levelscreens/GameRetryFormState.h"
#include "frame/UIFormId.h"
#include "levelscreens/LevelScreenEvents.h"

namespace Korvani::Plinthra {

void GameRetryFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<GameRetryFormCloseEventArgs>([this](void*, GameRetryFormCloseEventArgs&) { Exit(); });
    if (!OpenForm(UIFormId::GameRetryForm)) {
        Exit();
    }
}

void GameRetryFormState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
