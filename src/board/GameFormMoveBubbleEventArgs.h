// The shot has settled: the level screen may scroll the board, then lowers the mask.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormMoveBubbleEventArgs : public Framework::GameEventArgsOf<GameFormMoveBubbleEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
