// What a shape is filled with: one colour, or a linear or radial gradient through colour stops. Positions
// are output pixels; gradients blend in premultiplied alpha so that fading stops do not darken.
#pragma once

#include "platform/art/ArtColor.h"
#include "platform/art/ArtShape.h"

#include <vector>

namespace Engine {

struct ColorStop {
    float at = 0; // 0..1 along the gradient
    ColorF color;
};

class ArtPaint {
public:
    ArtPaint() = default;
    ArtPaint(ColorF solid) : m_solid(solid) {} // NOLINT(google-explicit-constructor): a colour is a paint

    [[nodiscard]] static ArtPaint Linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops);
    // radius is where the last stop lies; `squash` stretches it vertically (1 keeps it round).
    [[nodiscard]] static ArtPaint Radial(Vec2 centre, float radius, std::vector<ColorStop> stops, float squash = 1);

    // Straight-alpha colour at p.
    [[nodiscard]] ColorF At(Vec2 p) const noexcept;

private:
    enum class Kind { Solid, Linear, Radial };
    [[nodiscard]] ColorF Sample(float t) const noexcept;

    Kind m_kind = Kind::Solid;
    ColorF m_solid;
    Vec2 m_a;
    Vec2 m_b;
    float m_radius = 1;
    float m_squash = 1;
    std::vector<ColorStop> m_stops;
};

} // namespace Engine
