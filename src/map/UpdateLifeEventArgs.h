// The player's lives changed; open life counters refresh.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class UpdateLifeEventArgs : public Framework::GameEventArgsOf<UpdateLifeEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
