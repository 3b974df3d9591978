// A level starts again on the same screen: the level screen rebuilds the board and the shooter.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class StartGameEventArgs : public Framework::GameEventArgsOf<StartGameEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
