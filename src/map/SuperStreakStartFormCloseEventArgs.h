// The super-streak start notice has closed.
#pragma once

#include "platform/framework/GameEvent.h"

class SuperStreakStartFormCloseEventArgs : public Framework::GameEventArgsOf<SuperStreakStartFormCloseEventArgs> {
public:
    void Clear() override {}
};
