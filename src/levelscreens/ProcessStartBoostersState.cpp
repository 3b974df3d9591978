/*
 * Subscribes to the end event before firing the request, so a handler that answers at once is
 * still heard; that answer leads to Exit, which drops the subscription before releasing the state.
 */
#include "levelscreens/ProcessStartBoostersState.h"
#include "frame/GameEntry.h"
#include "levelscreens/LevelScreenEvents.h"

namespace Korvani::Plinthra {

void ProcessStartBoostersState::Enter(const std::any& /*userData*/) {
    subscriptions.On<GameFormProcessStartBoostersEndEventArgs>(
        [this](void*, GameFormProcessStartBoostersEndEventArgs&) { Exit(); });
    if (auto* events = Framework::Events()) {
        events->Fire(this, GameFormProcessStartBoostersEventArgs::Acquire());
    }
}

void ProcessStartBoostersState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
