// The social-connect prompt's popup state may end: the sign-in success dialog has closed.
#pragma once

#include "platform/framework/GameEvent.h"

class ConnectFacebookFormCloseEventArgs : public Framework::GameEventArgsOf<ConnectFacebookFormCloseEventArgs> {
public:
    void Clear() override {}
};
