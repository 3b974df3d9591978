// The level was won or lost.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormGameEndEventArgs : public Framework::GameEventArgsOf<GameFormGameEndEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
