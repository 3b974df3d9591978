// The start-up check of the cloud copy is over, whatever its outcome; start-up goes on.
#pragma once

#include "platform/framework/GameEvent.h"

class CheckUserDataEventArgs : public Framework::GameEventArgsOf<CheckUserDataEventArgs> {
public:
    void Clear() override {}
};
