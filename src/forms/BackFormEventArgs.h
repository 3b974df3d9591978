// The back key on a root screen (map, level screen, story): the screen decides what "back" means.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class BackFormEventArgs : public Framework::GameEventArgsOf<BackFormEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
