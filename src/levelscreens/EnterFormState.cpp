#include "levelscreens/EnterFormState.h"
#include "frame/UIFormId.h"
#include "levelscreens/LevelScreenEvents.h"

namespace Korvani::Plinthra {

void EnterFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<EnterFormCloseEventArgs>([this](void*, EnterFormCloseEventArgs&) { Exit(); });
    if (!OpenForm(UIFormId::EnterForm, UserData())) {
        Exit();
    }
}

void EnterFormState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
