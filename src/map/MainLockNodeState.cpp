/*
 * Subscribes on entry; the close event leads to Exit, which unsubscribes before it releases the
 * state.
 */
#include "map/MainLockNodeState.h"
#include "map/MapEvents.h"

namespace Korvani::Plinthra {

void MainLockNodeState::Enter(const std::any& /*userData*/) {
    subscriptions.On<EpisodeStartFormCloseEventArgs>([this](void*, EpisodeStartFormCloseEventArgs&) { Exit(); });
}

void MainLockNodeState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
