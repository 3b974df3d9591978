// The level screen has moved the opening bubbles into place.
#pragma once

#include "platform/framework/GameEvent.h"

class GameFormInitBubbleMoveEventArgs : public Framework::GameEventArgsOf<GameFormInitBubbleMoveEventArgs> {
public:
    void Clear() override {}
};
