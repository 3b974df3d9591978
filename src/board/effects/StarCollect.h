// A collected star flying on a curve to the goal icon; it calls back on arrival and removes itself.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

#include <functional>

namespace Korvani::Plinthra {

class StarCollect : public Engine::Behaviour {
public:
    // Left and down of the start, which bends the flight into a curve.
    static constexpr Engine::Vec3 kControlOffset{-2.5f, -2.5f, 0.0f};

    void Fly(Engine::Vec3 endPos, std::function<void()> callback);

    // The flight time for a straight-line distance, and the point of the curve at u in 0..1.
    [[nodiscard]] static float FlightTime(Engine::Vec3 from, Engine::Vec3 to) noexcept;
    [[nodiscard]] static Engine::Vec3 CurvePoint(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, float u) noexcept;

private:
    Engine::Routine DoFly(Engine::Vec3 endPos, std::function<void()> callback);
};

} // namespace Korvani::Plinthra
