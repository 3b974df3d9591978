// The booster unlock dialog has closed.
#pragma once

#include "platform/framework/GameEvent.h"

class BoosterUnlockFormCloseEventArgs : public Framework::GameEventArgsOf<BoosterUnlockFormCloseEventArgs> {
public:
    void Clear() override {}
};
