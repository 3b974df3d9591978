// The answer of a text tutorial's target: where the tutorial points (world position).
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Transform.h"

namespace Korvani::Plinthra {

class TextTeachPosEventArgs : public Framework::GameEventArgsOf<TextTeachPosEventArgs> {
public:
    Engine::Vec3 pos{};
    void Clear() override { pos = {}; }
};

} // namespace Korvani::Plinthra
