// The player dismissed the optional update prompt; the version check goes on.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class ForceUpdateFormCloseEventArgs : public Framework::GameEventArgsOf<ForceUpdateFormCloseEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
