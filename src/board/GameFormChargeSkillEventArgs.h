// One charge for the skill of colour `color` (1 fire, 2 flash, 3 ice, 4 wind).
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormChargeSkillEventArgs : public Framework::GameEventArgsOf<GameFormChargeSkillEventArgs> {
public:
    int color = -1;
    void Clear() override { color = -1; }
};

} // namespace Korvani::Plinthra
