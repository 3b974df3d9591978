#include "levelscreens/InitMoveBubblesUpState.h"
#include "levelscreens/LevelScreenEvents.h"

namespace Korvani::Plinthra {

void InitMoveBubblesUpState::Enter(const std::any& /*userData*/) {
    subscriptions.On<GameFormInitBubbleMoveEventArgs>([this](void*, GameFormInitBubbleMoveEventArgs&) { Exit(); });
}

void InitMoveBubblesUpState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
