#include "levelscreens/InitMoveBubblesUpState.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/LevelScreenEvents.h"

namespace Korvani::Plinthra {

void InitMoveBubblesUpState::Enter(const std::any& /*userData*/) {
    subscriptions.On<GameFormInitBubbleMoveEventArgs>([this](void*, GameFormInitBubbleMoveEventArgs&) { Exit(); });
    // The queue enters this state only when the states before it have ended: the scroll may be over by then,
    // and its end will not come again.
    const GameForm* screen = GameForm::Current();
    if (screen == nullptr || !screen->InitMoving()) {
        Exit();
    }
}

void InitMoveBubblesUpState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
