/*
 * Listens for the close event before opening the dialog; when the dialog cannot open, the state
 * ends at once instead of waiting for that event.
 */
#include "levelscreens/TargetFormState.h"
#include "frame/UIFormId.h"
#include "levelscreens/LevelScreenEvents.h"

namespace Korvani::Plinthra {

void TargetFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<TargetFormCloseEventArgs>([this](void*, TargetFormCloseEventArgs&) { Exit(); });
    if (!OpenForm(UIFormId::TargetForm)) {
        Exit();
    }
}

void TargetFormState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
