// A text tutorial has ended.
#pragma once

#include "platform/framework/GameEvent.h"

class TextTeachEndEventArgs : public Framework::GameEventArgsOf<TextTeachEndEventArgs> {
public:
    void Clear() override {}
};
