/*
 * Builds gradients and gives their colour at one pixel position. Linear and Radial put the stops
 * in order once, when the paint is made; At turns a position into a fraction along the gradient,
 * and Sample finds the two stops around it. Sample reads the first and last stop unchecked, so a
 * gradient must hold at least one, which Sorted guarantees.
 */
#include "platform/art/ArtPaint.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Stable, so two stops at the same place keep their given order and make a hard edge.
std::vector<ColorStop> Sorted(std::vector<ColorStop> stops) {
    std::stable_sort(stops.begin(), stops.end(), [](const ColorStop& a, const ColorStop& b) { return a.at < b.at; });
    if (stops.empty()) {
        stops.push_back({0, ColorF{0, 0, 0, 0}});
    }
    return stops;
}

// Opaque red fading to clear black: halfway the alpha is 0.5 and red is 0.5 / 0.5 = 1, so it thins
// out without darkening.
ColorF MixPremultiplied(const ColorF& a, const ColorF& b, float t) noexcept {
    const float alpha = a.a + (b.a - a.a) * t;
    if (alpha <= 1e-6f) {
        return {0, 0, 0, 0};
    }
    auto channel = [&](float ca, float cb) { return (ca * a.a + (cb * b.a - ca * a.a) * t) / alpha; };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), alpha};
}

} // namespace

ArtPaint ArtPaint::Linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops) {
    ArtPaint paint;
    paint.m_kind = Kind::Linear;
    paint.m_a = from;
    paint.m_b = to;
    paint.m_stops = Sorted(std::move(stops));
    return paint;
}

ArtPaint ArtPaint::Radial(Vec2 centre, float radius, std::vector<ColorStop> stops, float squash) {
    ArtPaint paint;
    paint.m_kind = Kind::Radial;
    paint.m_a = centre;
    // Both are kept above zero, because At divides by them.
    paint.m_radius = std::max(radius, 1e-3f);
    paint.m_squash = std::max(squash, 1e-3f);
    paint.m_stops = Sorted(std::move(stops));
    return paint;
}

ColorF ArtPaint::Sample(float t) const noexcept {
    if (t <= m_stops.front().at) {
        return m_stops.front().color;
    }
    for (std::size_t i = 1; i < m_stops.size(); ++i) {
        if (t <= m_stops[i].at) {
            const float span = m_stops[i].at - m_stops[i - 1].at;
            const float local = span > 1e-6f ? (t - m_stops[i - 1].at) / span : 1.0f;
            return MixPremultiplied(m_stops[i - 1].color, m_stops[i].color, local);
        }
    }
    return m_stops.back().color;
}

ColorF ArtPaint::At(Vec2 p) const noexcept {
    switch (m_kind) {
    case Kind::Solid:
        return m_solid;
    case Kind::Linear: {
        const Vec2 axis{m_b.x - m_a.x, m_b.y - m_a.y};
        const float len2 = axis.x * axis.x + axis.y * axis.y;
        // Two equal end points would divide by zero; position 0 is used instead.
        const float t = len2 > 1e-9f ? ((p.x - m_a.x) * axis.x + (p.y - m_a.y) * axis.y) / len2 : 0.0f;
        return Sample(t);
    }
    case Kind::Radial: {
        const float dx = p.x - m_a.x;
        const float dy = (p.y - m_a.y) / m_squash;
        return Sample(std::sqrt(dx * dx + dy * dy) / m_radius);
    }
    }
    return m_solid;
}

} // namespace Engine
