// The lottery has closed.
#pragma once

#include "platform/framework/GameEvent.h"

class LotteryFormCloseEventArgs : public Framework::GameEventArgsOf<LotteryFormCloseEventArgs> {
public:
    void Clear() override {}
};
