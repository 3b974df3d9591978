#include "levelscreens/EnterFormState.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRLevel.h"
#include "levelscreens/LevelScreenEvents.h"

namespace Korvani::Plinthra {

void EnterFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<EnterFormCloseEventArgs>([this](void*, EnterFormCloseEventArgs&) { Exit(); });
    // The dialog reads a level row; a row pushed through its base type is handed on as one.
    std::any row = UserData();
    if (const auto* base = std::any_cast<const Framework::DataRowBase*>(&row)) {
        row = dynamic_cast<const DRLevel*>(*base);
    }
    if (!OpenForm(UIFormId::EnterForm, row)) {
        Exit();
    }
}

void EnterFormState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
