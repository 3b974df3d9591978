// A booster was bought in the booster shop: `configId` is its booster id.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class BuyBoosterEventArgs : public Framework::GameEventArgsOf<BuyBoosterEventArgs> {
public:
    int configId = 0;
    void Clear() override { configId = 0; }
};

} // namespace Korvani::Plinthra
