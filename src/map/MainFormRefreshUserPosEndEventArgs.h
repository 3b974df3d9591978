// The map has finished moving the player marker.
#pragma once

#include "platform/framework/GameEvent.h"

class MainFormRefreshUserPosEndEventArgs : public Framework::GameEventArgsOf<MainFormRefreshUserPosEndEventArgs> {
public:
    void Clear() override {}
};
