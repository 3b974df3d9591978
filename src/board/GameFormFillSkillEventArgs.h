// The skill of colour `color` becomes full at once.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormFillSkillEventArgs : public Framework::GameEventArgsOf<GameFormFillSkillEventArgs> {
public:
    int color = -1;
    void Clear() override { color = -1; }
};

} // namespace Korvani::Plinthra
