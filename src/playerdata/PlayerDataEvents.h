// What the save and the accounts announce: the save checked, the player signed in, an account refreshed or
// kept from deletion, the diamonds changed, the map to redraw, the social connect dialog closed.
#pragma once

#include "platform/framework/GameEvent.h"

// A linked account changed (signed in or out); screens that show the account refresh.
class AccountRefreshEventArgs : public Framework::GameEventArgsOf<AccountRefreshEventArgs> {
public:
    void Clear() override {}
};

// The start-up check of the cloud copy is over, whatever its outcome; start-up goes on.
class CheckUserDataEventArgs : public Framework::GameEventArgsOf<CheckUserDataEventArgs> {
public:
    void Clear() override {}
};

// The player passed the start screen or closed the sign-in success dialog; the login step moves on.
class LoginSuccessEventArgs : public Framework::GameEventArgsOf<LoginSuccessEventArgs> {
public:
    void Clear() override {}
};

// A pending account deletion was cancelled on the server; start-up goes on.
class UnDeleteAccountEventArgs : public Framework::GameEventArgsOf<UnDeleteAccountEventArgs> {
public:
    void Clear() override {}
};

// The level map rebuilds itself from the save; level forms that hear it go back to the map.
class MainFormRefreshEventArgs : public Framework::GameEventArgsOf<MainFormRefreshEventArgs> {
public:
    void Clear() override {}
};

// The social-connect prompt's popup state may end: the sign-in success dialog has closed.
class ConnectFacebookFormCloseEventArgs : public Framework::GameEventArgsOf<ConnectFacebookFormCloseEventArgs> {
public:
    void Clear() override {}
};

namespace Korvani::Plinthra {

// The diamond balance changed; open diamond counters refresh.
class UpdateGoldEventArgs : public Framework::GameEventArgsOf<UpdateGoldEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
