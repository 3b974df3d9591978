// The player bought the continue after a loss.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormPurchaseContinueEventArgs : public Framework::GameEventArgsOf<GameFormPurchaseContinueEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
