// The player passed the start screen or closed the sign-in success dialog; the login step moves on.
#pragma once

#include "platform/framework/GameEvent.h"

class LoginSuccessEventArgs : public Framework::GameEventArgsOf<LoginSuccessEventArgs> {
public:
    void Clear() override {}
};
