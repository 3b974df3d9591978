// Few shots are left (ten, then five): the level screen shows its warning.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormWarnLeftEventArgs : public Framework::GameEventArgsOf<GameFormWarnLeftEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
