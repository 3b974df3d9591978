// A linked account changed (signed in or out); screens that show the account refresh.
#pragma once

#include "platform/framework/GameEvent.h"

class AccountRefreshEventArgs : public Framework::GameEventArgsOf<AccountRefreshEventArgs> {
public:
    void Clear() override {}
};
