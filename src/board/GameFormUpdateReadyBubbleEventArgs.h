// The shooter's colours were brought in line with the board: the level screen redraws the ready slot, in the
// ready bubble's colour or, when that is 0 or less, in `color` (-1 hides the glow).
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormUpdateReadyBubbleEventArgs : public Framework::GameEventArgsOf<GameFormUpdateReadyBubbleEventArgs> {
public:
    int color = 0;
    void Clear() override { color = 0; }
};

} // namespace Korvani::Plinthra
