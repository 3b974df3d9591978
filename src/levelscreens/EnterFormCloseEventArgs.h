// The level-entry dialog has closed.
#pragma once

#include "platform/framework/GameEvent.h"

class EnterFormCloseEventArgs : public Framework::GameEventArgsOf<EnterFormCloseEventArgs> {
public:
    void Clear() override {}
};
