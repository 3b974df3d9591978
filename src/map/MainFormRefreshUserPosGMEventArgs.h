// The developer panel set the save's level: the map refreshes its level buttons and moves the marker.
#pragma once

#include "platform/framework/GameEvent.h"

class MainFormRefreshUserPosGMEventArgs : public Framework::GameEventArgsOf<MainFormRefreshUserPosGMEventArgs> {
public:
    void Clear() override {}
};
