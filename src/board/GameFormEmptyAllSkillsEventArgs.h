// An empty-skill bubble was popped: every skill bar empties.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormEmptyAllSkillsEventArgs : public Framework::GameEventArgsOf<GameFormEmptyAllSkillsEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
