// A bubble carrying a star was removed at `pos`: the level screen flies the star to the goal counter.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Transform.h"

namespace Korvani::Plinthra {

class GameFormCollectStarEventArgs : public Framework::GameEventArgsOf<GameFormCollectStarEventArgs> {
public:
    Engine::Vec3 pos{};
    void Clear() override { pos = {}; }
};

} // namespace Korvani::Plinthra
