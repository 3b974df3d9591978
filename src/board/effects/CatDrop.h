// A rescued cat: floats down to its place in the goal area, lands and then idles there, picking one of its
// idle animations at random each round, until the level screen removes it.
#pragma once

#include "board/CatAniInfo.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace Engine {
class SkeletonAnimation;
}

namespace Korvani::Plinthra {

class CatDrop : public Engine::Behaviour {
public:
    static constexpr float kLandingIdleDelay = 0.86f;

    Engine::WeakRef<Engine::SkeletonAnimation> catAnim;
    float targetY = 0.0f;
    Engine::RoutineId catAniCoro{};
    std::vector<CatAniInfo> _catIdleList{{"idle1", 2.66f, 1}, {"idle2", 2.0f, 1}, {"idle3", 0.76f, 1}};

    [[nodiscard]] float TargetY() const noexcept { return targetY; }

    void DoDrop(float targetX, float dropTargetY, std::function<void()> callback);
    void StartCatAni(float delay);
    void StopCatAni();
    [[nodiscard]] bool IsIdling() const { return Engine::Routines::IsRunning(catAniCoro); }

    // Seconds of a drop over this distance in the x-y plane.
    [[nodiscard]] static float DropTime(Engine::Vec3 from, float targetX, float targetY) noexcept;

    void OnDestroy() override { StopCatAni(); }

private:
    Engine::Routine IdleRoutine(float delay);
    void Play(const char* name);

    Engine::Tween m_drop;
};

} // namespace Korvani::Plinthra
