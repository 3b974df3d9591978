// The picture tutorial has closed.
#pragma once

#include "platform/framework/GameEvent.h"

class GraphTeachFormCloseEventArgs : public Framework::GameEventArgsOf<GraphTeachFormCloseEventArgs> {
public:
    void Clear() override {}
};
