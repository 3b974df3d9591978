// Asks the level screen to apply the chosen start boosters.
#pragma once

#include "platform/framework/GameEvent.h"

class GameFormProcessStartBoostersEventArgs : public Framework::GameEventArgsOf<GameFormProcessStartBoostersEventArgs> {
public:
    void Clear() override {}
};
