// The smoke cloud over a smoke bubble: breathes while the smoke is on, shrinks and fades away when it is
// switched off and grows back when it is switched on. It lives as long as its bubble.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Image;
}

namespace Korvani::Plinthra {

class Bubble;
class Cell;

class Smoke : public Engine::Behaviour {
public:
    static constexpr float kSwitchOnAlpha = 60.0f / 255.0f;

    Engine::WeakRef<Engine::Image> sprite;
    Engine::WeakRef<Cell> cell;
    Engine::WeakRef<Bubble> bubble;
    Engine::Sequence ani;
    Engine::Sequence swithAni;

    void Init(Bubble* smokeBubble);
    void SwitchOn();
    void SwitchOff();
    void DoAni();
    void StopAni();

    void OnDestroy() override { StopAni(); }
};

} // namespace Korvani::Plinthra
