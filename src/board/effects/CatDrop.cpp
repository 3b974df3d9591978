/*
 * Moves the cat to its place with a tween, then hands over to a coroutine that plays idle
 * animations until it is stopped or has none to pick. The drop's completion starts the idling
 * before it tells the caller, so a callback may already call StopCatAni.
 */
#include "board/effects/CatDrop.h"

#include "board/effects/EffectTweens.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

namespace Korvani::Plinthra {

float CatDrop::DropTime(Engine::Vec3 from, float targetX, float targetY) noexcept {
    // Half a second per unit of distance: 3 across and 4 down is 5 units, so 2.5 seconds. The
    // speed is the same for every drop.
    return 0.5f * std::hypot(targetX - from.x, targetY - from.y);
}

void CatDrop::Play(const char* name) {
    if (Engine::SkeletonAnimation* anim = catAnim.Get()) {
        (void)anim->SetAnimation(0, name, false);
    }
}

void CatDrop::DoDrop(float targetX, float dropTargetY, std::function<void()> callback) {
    targetY = dropTargetY;
    Play("piaodang");
    Engine::GameObject* o = gameObject();
    const Engine::Vec3 from = transform().position();
    // Ends a drop still under way, so that two moves never pull at the same object.
    m_drop.Kill();
    m_drop = EffectTweens::Linear(
        Engine::Tweens::Move(o, Engine::Vec3{targetX, dropTargetY, from.z}, DropTime(from, targetX, dropTargetY)));
    m_drop.OnComplete([this, callback = std::move(callback)] {
        Play("luodi");
        StartCatAni(kLandingIdleDelay);
        if (callback) {
            callback();
        }
    });
}

void CatDrop::StartCatAni(float delay) {
    // Stopping first keeps a single idle loop alive; a second one would switch animations in the
    // middle of the first one's waits.
    StopCatAni();
    catAniCoro = StartRoutine(IdleRoutine(delay));
}

void CatDrop::StopCatAni() {
    StopRoutine(catAniCoro);
    catAniCoro = {};
}

Engine::Routine CatDrop::IdleRoutine(float delay) {
    if (delay > 0.0f) {
        co_await Engine::Seconds{delay};
    }
    // Each round picks anew; a round with nothing to wait for yields a frame so the loop never spins.
    while (!_catIdleList.empty()) {
        const CatAniInfo& info =
            _catIdleList[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_catIdleList.size())))];
        const std::string name = info.name;
        const float wait = info.time;
        // A loop count of 0 or less still plays the animation once.
        for (int played = 0; played < std::max(1, info.loop); ++played) {
            Play(name.c_str());
            if (wait > 0.0f) {
                co_await Engine::Seconds{wait};
            } else {
                co_await Engine::NextFrame{};
            }
        }
    }
}

} // namespace Korvani::Plinthra
