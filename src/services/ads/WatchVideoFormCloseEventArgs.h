// The rewarded-video offer at the level's start has closed.
#pragma once

#include "platform/framework/GameEvent.h"

class WatchVideoFormCloseEventArgs : public Framework::GameEventArgsOf<WatchVideoFormCloseEventArgs> {
public:
    void Clear() override {}
};
