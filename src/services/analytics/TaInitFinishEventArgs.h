// Fired when the analytics service has finished starting, and again whenever the application regains focus.
#pragma once

#include "platform/framework/GameEvent.h"

class TaInitFinishEventArgs : public Framework::GameEventArgsOf<TaInitFinishEventArgs> {
public:
    void Clear() override {}
};
