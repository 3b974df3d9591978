// The social data changed (signed out, friends or requests refreshed); the map's social widgets refresh.
#pragma once

#include "platform/framework/GameEvent.h"

class MainFormRefreshMessageEventArgs : public Framework::GameEventArgsOf<MainFormRefreshMessageEventArgs> {
public:
    void Clear() override {}
};
