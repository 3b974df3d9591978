// A reward shot has left: the level screen brings the next bubble to the launcher.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormShootLaunchBubbleEventArgs : public Framework::GameEventArgsOf<GameFormShootLaunchBubbleEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
