// The how-is-the-game-going prompt has closed.
#pragma once

#include "platform/framework/GameEvent.h"

class HavingFunFormCloseEventArgs : public Framework::GameEventArgsOf<HavingFunFormCloseEventArgs> {
public:
    void Clear() override {}
};
