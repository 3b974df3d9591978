// The three-balls booster was used: the level screen shows a second waiting bubble.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class GameFormChangeToThreeBallEventArgs : public Framework::GameEventArgsOf<GameFormChangeToThreeBallEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
