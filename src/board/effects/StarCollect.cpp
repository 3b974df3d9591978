/*
 * Moves the star along a quadratic curve, one point per frame, in a coroutine that ends with the
 * callback and the object's removal.
 */
#include "board/effects/StarCollect.h"

#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"

#include <cmath>

namespace Korvani::Plinthra {

float StarCollect::FlightTime(Engine::Vec3 from, Engine::Vec3 to) noexcept {
    const Engine::Vec3 d = to - from;
    // The added 20 gives even a zero distance 0.5 seconds, so DoFly never divides by zero. A
    // distance of 20 takes 1 second.
    return (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) + 20.0f) * 0.025f;
}

Engine::Vec3 StarCollect::CurvePoint(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, float u) noexcept {
    const float v = 1.0f - u;
    return p0 * (v * v) + p1 * (2.0f * u * v) + p2 * (u * u);
}

void StarCollect::Fly(Engine::Vec3 endPos, std::function<void()> callback) {
    StartRoutine(DoFly(endPos, std::move(callback)));
}

Engine::Routine StarCollect::DoFly(Engine::Vec3 endPos, std::function<void()> callback) {
    const Engine::Vec3 p0 = transform().position();
    const Engine::Vec3 p1 = p0 + kControlOffset;
    const float total = FlightTime(p0, endPos);
    float t = 0.0f;
    while (t <= total) {
        transform().SetPosition(CurvePoint(p0, p1, endPos, t / total));
        t += Engine::Time::deltaTime();
        co_await Engine::NextFrame{};
    }
    // The last step of the loop can stop short of the end, so the star is put exactly there and
    // shown for a frame before the callback.
    transform().SetPosition(endPos);
    co_await Engine::NextFrame{};
    if (callback) {
        callback();
    }
    Engine::GameObject::Destroy(gameObject());
}

} // namespace Korvani::Plinthra
