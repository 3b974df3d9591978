// A +2 (`add`) or -2 bubble was popped at `pos`: the shots-left counter shows the change.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Transform.h"

namespace Korvani::Plinthra {

class GameFormBallNumChangeEventArgs : public Framework::GameEventArgsOf<GameFormBallNumChangeEventArgs> {
public:
    bool add = false;
    Engine::Vec3 pos{};
    void Clear() override {
        add = false;
        pos = {};
    }
};

} // namespace Korvani::Plinthra
