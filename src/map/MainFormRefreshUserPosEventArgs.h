// Asks the map to move the player marker to the level of the save.
#pragma once

#include "platform/framework/GameEvent.h"

class MainFormRefreshUserPosEventArgs : public Framework::GameEventArgsOf<MainFormRefreshUserPosEventArgs> {
public:
    void Clear() override {}
};
