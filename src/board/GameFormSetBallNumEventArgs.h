// The shots left changed; `warn` asks for the few-shots warning.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormSetBallNumEventArgs : public Framework::GameEventArgsOf<GameFormSetBallNumEventArgs> {
public:
    bool warn = false;
    void Clear() override { warn = false; }
};

} // namespace Korvani::Plinthra
