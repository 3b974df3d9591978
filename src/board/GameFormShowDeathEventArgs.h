// A death bubble was hit or popped at `pos`.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Transform.h"

namespace Korvani::Plinthra {

class GameFormShowDeathEventArgs : public Framework::GameEventArgsOf<GameFormShowDeathEventArgs> {
public:
    Engine::Vec3 pos{};
    void Clear() override { pos = {}; }
};

} // namespace Korvani::Plinthra
