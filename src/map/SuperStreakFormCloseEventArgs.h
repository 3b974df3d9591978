// The super-streak progress dialog has closed.
#pragma once

#include "platform/framework/GameEvent.h"

class SuperStreakFormCloseEventArgs : public Framework::GameEventArgsOf<SuperStreakFormCloseEventArgs> {
public:
    void Clear() override {}
};
