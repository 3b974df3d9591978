// The dragon egg goes off: the level screen shows the phoenix.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormShowPhoenixEventArgs : public Framework::GameEventArgsOf<GameFormShowPhoenixEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
