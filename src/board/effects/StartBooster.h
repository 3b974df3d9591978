// The icon of a start booster (or a reward) flying from the bottom panel to its target, where it fades,
// removes itself and calls back.
#pragma once

#include "frame/SoundId.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

#include <functional>

namespace Engine {
class CanvasGroup;
}

namespace Korvani::Plinthra {

class StartBooster : public Engine::Behaviour {
public:
    static constexpr UISoundId kFlySound = UISoundId::BoosterFly;

    Engine::WeakRef<Engine::CanvasGroup> cg;

    void Awake() override;
    void Move(Engine::Vec3 endPos, std::function<void()> callback);
};

} // namespace Korvani::Plinthra
