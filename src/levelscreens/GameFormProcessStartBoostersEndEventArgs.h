// The level screen has applied the chosen start boosters.
#pragma once

#include "platform/framework/GameEvent.h"

class GameFormProcessStartBoostersEndEventArgs
    : public Framework::GameEventArgsOf<GameFormProcessStartBoostersEndEventArgs> {
public:
    void Clear() override {}
};
