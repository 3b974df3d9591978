// A pending account deletion was cancelled on the server; start-up goes on.
#pragma once

#include "platform/framework/GameEvent.h"

class UnDeleteAccountEventArgs : public Framework::GameEventArgsOf<UnDeleteAccountEventArgs> {
public:
    void Clear() override {}
};
