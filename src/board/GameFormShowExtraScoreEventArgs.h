// A match bonus of `score` shown at `pos` after `delayTM` seconds.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Transform.h"

namespace Korvani::Plinthra {

class GameFormShowExtraScoreEventArgs : public Framework::GameEventArgsOf<GameFormShowExtraScoreEventArgs> {
public:
    int score = 0;
    Engine::Vec3 pos{};
    float delayTM = 0.0f;
    void Clear() override {
        score = 0;
        pos = {};
        delayTM = 0.0f;
    }
};

} // namespace Korvani::Plinthra
