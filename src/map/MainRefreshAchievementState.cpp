#include "map/MainRefreshAchievementState.h"

#include "forms/MaskForm.h"
#include "map/MapEvents.h"

namespace Korvani::Plinthra {

void MainRefreshAchievementState::Enter(const std::any& /*userData*/) {
    MaskForm::Show();
    maskShown = true;
    subscriptions.On<MainFormShowAchievementEndEventArgs>(
        [this](void*, MainFormShowAchievementEndEventArgs&) { Exit(); });
    if (auto* events = Framework::Events()) {
        events->Fire(this, MainFormRefreshAchievementEventArgs::Acquire());
    }
}

void MainRefreshAchievementState::Exit() {
    // Only the state's own mask is lowered, so a second end event cannot unbalance the count.
    if (maskShown) {
        maskShown = false;
        MaskForm::Hide();
    }
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
