// The level's goal dialog has closed.
#pragma once

#include "platform/framework/GameEvent.h"

class TargetFormCloseEventArgs : public Framework::GameEventArgsOf<TargetFormCloseEventArgs> {
public:
    void Clear() override {}
};
