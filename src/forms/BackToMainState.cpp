#include "forms/BackToMainState.h"

#include "board/GameLogic.h"
#include "frame/DebugUtils.h"

namespace Korvani::Plinthra {
namespace {

// The board's way back to the map; until the board offers it the state only ends.
template <class Logic> void LeaveLevel(Logic* logic) {
    if constexpr (requires { logic->BackToMain(); }) {
        logic->BackToMain();
    } else {
        DebugUtils::Log(DebugType::UI, "BackToMainState: the board has no way back to the map yet");
    }
}

} // namespace

void BackToMainState::Enter(const std::any& /*userData*/) {
    LeaveLevel(GameLogic::Instance());
    Exit();
}

void BackToMainState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
