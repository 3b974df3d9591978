// An animal bubble was freed at `pos` (world position): the level screen flies it to the goal.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Transform.h"

namespace Korvani::Plinthra {

class GameFormCollectAnimalEventArgs : public Framework::GameEventArgsOf<GameFormCollectAnimalEventArgs> {
public:
    Engine::Vec3 pos{};
    void Clear() override { pos = {}; }
};

} // namespace Korvani::Plinthra
