/*
 * Opens the lottery form and leaves the state when the form closes or cannot open; Exit drops the
 * subscription before releasing.
 */
#include "map/LotteryFormState.h"
#include "frame/UIFormId.h"
#include "map/MapEvents.h"

namespace Korvani::Plinthra {

void LotteryFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<LotteryFormCloseEventArgs>([this](void*, LotteryFormCloseEventArgs&) { Exit(); });
    if (!OpenForm(UIFormId::LotteryForm)) {
        Exit();
    }
}

void LotteryFormState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
