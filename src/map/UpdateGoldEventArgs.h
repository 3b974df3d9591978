// The diamond balance changed; open diamond counters refresh.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class UpdateGoldEventArgs : public Framework::GameEventArgsOf<UpdateGoldEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
