// The combo reached 3 or more: the level screen shows it.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormShowComboEventArgs : public Framework::GameEventArgsOf<GameFormShowComboEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
