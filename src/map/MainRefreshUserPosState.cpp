/*
 * Fires the move request on entry and ends on the map's end event.
 */
#include "map/MainRefreshUserPosState.h"
#include "frame/GameEntry.h"
#include "map/MapEvents.h"

namespace Korvani::Plinthra {

void MainRefreshUserPosState::Enter(const std::any& /*userData*/) {
    // Subscribed before the request is fired, so an end event sent at once is still heard.
    subscriptions.On<MainFormRefreshUserPosEndEventArgs>(
        [this](void*, MainFormRefreshUserPosEndEventArgs&) { Exit(); });
    if (auto* events = Framework::Events()) {
        events->Fire(this, MainFormRefreshUserPosEventArgs::Acquire());
    }
}

void MainRefreshUserPosState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
