// The retry dialog has closed.
#pragma once

#include "platform/framework/GameEvent.h"

class GameRetryFormCloseEventArgs : public Framework::GameEventArgsOf<GameRetryFormCloseEventArgs> {
public:
    void Clear() override {}
};
