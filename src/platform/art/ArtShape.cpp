/*
 * Builds 2D shapes as trees of nodes and answers two questions about them: how far a point lies
 * from the edge, and which box holds the shape. Distances are signed, negative inside and positive
 * outside, so combining shapes comes down to min, max, negation and offsets. The factories clean
 * their input first, which lets the distance and bounds code divide and index without checks. A
 * null node is the empty shape. Both queries recurse through the tree, and a last helper turns a
 * distance into edge opacity.
 */
#include "platform/art/ArtShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Engine {
namespace {

// Stands for "no edge anywhere near": the distance of an empty shape and the starting value of min
// and max searches.
constexpr float kFar = 1e9f;

// Each kind needs a case in both Distance and Bounds; without one, Distance falls through to kFar
// and the shape reads as outside everywhere.
enum class Kind { Circle, Ellipse, Box, Polygon, Heart, Union, Intersection, Minus, Grown, Ring, Moved };

float Length(Vec2 v) noexcept {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float Dot(Vec2 a, Vec2 b) noexcept {
    return a.x * b.x + a.y * b.y;
}

ShapeBounds Around(Vec2 c, float r) noexcept {
    return {c.x - r, c.y - r, c.x + r, c.y + r};
}

ShapeBounds Grow(ShapeBounds b, float r) noexcept {
    return {b.minX - r, b.minY - r, b.maxX + r, b.maxY + r};
}

// The heart of unit width scale: tip at the origin, y up, about 1.21 wide and 1.10 tall.
float UnitHeart(Vec2 p) noexcept {
    p.x = std::abs(p.x);
    // Above the line x + y = 1 the nearest edge is the round lobe, a circle about (0.25, 0.75).
    if (p.y + p.x > 1.0f) {
        const Vec2 q{p.x - 0.25f, p.y - 0.75f};
        return Length(q) - std::numbers::sqrt2_v<float> / 4.0f;
    }
    const Vec2 a{p.x, p.y - 1.0f};
    // Projects the point onto the straight side y = x; the max stops the projection at the tip.
    // The other candidate is the notch at (0, 1).
    const float m = 0.5f * std::max(p.x + p.y, 0.0f);
    const Vec2 b{p.x - m, p.y - m};
    const float d = std::sqrt(std::min(Dot(a, a), Dot(b, b)));
    return p.x - p.y > 0 ? d : -d;
}

// The lobe reaches 0.25 + 0.354 = 0.604 from the axis, so both sides span about 1.207.
constexpr float kHeartWidth = 0.5f + std::numbers::sqrt2_v<float> / 2.0f;
constexpr float kHeartHeight = 0.75f + std::numbers::sqrt2_v<float> / 4.0f;

} // namespace

struct ArtShape::Node {
    Kind kind = Kind::Circle;
    // For Moved this holds the offset, not a centre.
    Vec2 centre;
    Vec2 size; // radii, half sizes, or (width, -) by kind
    // Radius, corner radius, heart scale, growth or half the ring width, by kind.
    float value = 0;
    float cosA = 1;
    float sinA = 0;
    std::vector<Vec2> points;
    // Order matters for Minus: the base comes first, the cut second.
    std::vector<ArtShape> parts;

    static std::shared_ptr<Node> Make(Kind k) {
        auto node = std::make_shared<Node>();
        node->kind = k;
        return node;
    }
    void SetAngle(float degrees) noexcept {
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        cosA = std::cos(a);
        sinA = std::sin(a);
    }

    // Turns the point back by the shape's angle, so rotated shapes can be measured as if
    // axis-aligned. The default cosine and sine leave it unturned.
    [[nodiscard]] Vec2 Local(Vec2 p) const noexcept {
        const Vec2 d{p.x - centre.x, p.y - centre.y};
        return {d.x * cosA + d.y * sinA, -d.x * sinA + d.y * cosA};
    }
};

ArtShape ArtShape::Circle(Vec2 centre, float radius) {
    auto node = Node::Make(Kind::Circle);
    node->centre = centre;
    node->value = std::max(0.0f, radius);
    return ArtShape(std::move(node));
}

ArtShape ArtShape::Ellipse(Vec2 centre, Vec2 radii, float angleDegrees) {
    auto node = Node::Make(Kind::Ellipse);
    node->centre = centre;
    // The floor keeps Distance from dividing by a zero radius.
    node->size = {std::max(1e-3f, radii.x), std::max(1e-3f, radii.y)};
    node->SetAngle(angleDegrees);
    return ArtShape(std::move(node));
}

ArtShape ArtShape::Box(Vec2 centre, Vec2 size, float cornerRadius, float angleDegrees) {
    auto node = Node::Make(Kind::Box);
    node->centre = centre;
    node->size = {std::max(0.0f, size.x) / 2, std::max(0.0f, size.y) / 2};
    // A 10 x 4 box with radius 5 has half sizes 5 and 2, so its radius becomes 2.
    node->value = std::clamp(cornerRadius, 0.0f, std::min(node->size.x, node->size.y));
    node->SetAngle(angleDegrees);
    return ArtShape(std::move(node));
}

ArtShape ArtShape::Polygon(std::vector<Vec2> points) {
    if (points.size() < 3) {
        return {};
    }
    auto node = Node::Make(Kind::Polygon);
    node->points = std::move(points);
    return ArtShape(std::move(node));
}

// Alternates outer and inner vertices, where inner is a fraction of the outer radius. Five points
// give ten vertices 36 degrees apart; the -90 puts the first one straight up, with y running down.
ArtShape ArtShape::Star(Vec2 centre, float outerRadius, float inner, int points, float angleDegrees) {
    points = std::max(points, 2);
    std::vector<Vec2> vertices;
    vertices.reserve(static_cast<std::size_t>(points) * 2);
    const float start = (angleDegrees - 90.0f) * std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outerRadius : outerRadius * inner;
        const float a = start + static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(points);
        vertices.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return Polygon(std::move(vertices));
}

ArtShape ArtShape::Heart(Vec2 centre, float width) {
    auto node = Node::Make(Kind::Heart);
    node->centre = centre;
    node->value = std::max(1e-3f, width / kHeartWidth);
    return ArtShape(std::move(node));
}

ArtShape ArtShape::Union(std::vector<ArtShape> parts) {
    // Empty parts add nothing to a union, whereas one empty part empties an intersection.
    std::erase_if(parts, [](const ArtShape& s) { return s.IsEmpty(); });
    if (parts.empty()) {
        return {};
    }
    auto node = Node::Make(Kind::Union);
    node->parts = std::move(parts);
    return ArtShape(std::move(node));
}

ArtShape ArtShape::Intersection(std::vector<ArtShape> parts) {
    if (parts.empty() || std::any_of(parts.begin(), parts.end(), [](const ArtShape& s) { return s.IsEmpty(); })) {
        return {};
    }
    auto node = Node::Make(Kind::Intersection);
    node->parts = std::move(parts);
    return ArtShape(std::move(node));
}

ArtShape ArtShape::Minus(ArtShape cut) const {
    if (IsEmpty() || cut.IsEmpty()) {
        return *this;
    }
    auto node = Node::Make(Kind::Minus);
    node->parts = {*this, std::move(cut)};
    return ArtShape(std::move(node));
}

// A negative r shrinks the shape.
ArtShape ArtShape::Grown(float r) const {
    if (IsEmpty() || r == 0) {
        return *this;
    }
    auto node = Node::Make(Kind::Grown);
    node->value = r;
    node->parts = {*this};
    return ArtShape(std::move(node));
}

ArtShape ArtShape::Ring(float width) const {
    if (IsEmpty()) {
        return *this;
    }
    auto node = Node::Make(Kind::Ring);
    // Half the width falls on each side of the original edge: width 4 keeps points within 2 of it.
    node->value = std::max(0.0f, width) / 2;
    node->parts = {*this};
    return ArtShape(std::move(node));
}

ArtShape ArtShape::Moved(Vec2 offset) const {
    if (IsEmpty() || (offset.x == 0 && offset.y == 0)) {
        return *this;
    }
    auto node = Node::Make(Kind::Moved);
    node->centre = offset;
    node->parts = {*this};
    return ArtShape(std::move(node));
}

float ArtShape::Distance(Vec2 p) const noexcept {
    if (m_node == nullptr) {
        return kFar;
    }
    const Node& n = *m_node;
    switch (n.kind) {
    case Kind::Circle:
        return Length({p.x - n.centre.x, p.y - n.centre.y}) - n.value;
    case Kind::Ellipse: {
        // First-order distance: exact on the edge, which is all anti-aliasing needs.
        const Vec2 q = n.Local(p);
        const float k0 = Length({q.x / n.size.x, q.y / n.size.y});
        const float k1 = Length({q.x / (n.size.x * n.size.x), q.y / (n.size.y * n.size.y)});
        // Near the centre the gradient vanishes, so the smaller radius serves as the depth.
        if (k1 < 1e-9f) {
            return -std::min(n.size.x, n.size.y);
        }
        // With radii 4 and 2 and the point (6, 0), k0 is 1.5 and k1 is 0.375, giving 2.
        return k0 * (k0 - 1.0f) / k1;
    }
    case Kind::Box: {
        const Vec2 q = n.Local(p);
        // Measures against the box shrunk by the corner radius, which is subtracted again at the
        // end to round the corners.
        const Vec2 d{std::abs(q.x) - (n.size.x - n.value), std::abs(q.y) - (n.size.y - n.value)};
        const float outside = Length({std::max(d.x, 0.0f), std::max(d.y, 0.0f)});
        return outside + std::min(std::max(d.x, d.y), 0.0f) - n.value;
    }
    case Kind::Polygon: {
        const auto& v = n.points;
        const Vec2 w0{p.x - v[0].x, p.y - v[0].y};
        float best = Dot(w0, w0);
        float sign = 1;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const Vec2 e{v[j].x - v[i].x, v[j].y - v[i].y};
            const Vec2 w{p.x - v[i].x, p.y - v[i].y};
            // Clamping keeps the nearest point on the edge segment; the 1e-12 covers repeated
            // vertices, whose edge has no length.
            const float t = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-12f), 0.0f, 1.0f);
            const Vec2 b{w.x - e.x * t, w.y - e.y * t};
            best = std::min(best, Dot(b, b));
            // Each edge crossed by a horizontal ray from the point flips the sign, so winding
            // direction is irrelevant and self-overlaps follow the even-odd rule. Pairing >= with
            // < counts a shared vertex once.
            const bool c1 = p.y >= v[i].y;
            const bool c2 = p.y < v[j].y;
            const bool c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
                sign = -sign;
            }
        }
        return sign * std::sqrt(best);
    }
    case Kind::Heart: {
        const float k = n.value;
        // Scales to the unit heart, flips y and moves the origin from mid-height to the tip;
        // multiplying by k afterwards restores the units.
        const Vec2 q{(p.x - n.centre.x) / k, kHeartHeight / 2 - (p.y - n.centre.y) / k};
        return UnitHeart(q) * k;
    }
    case Kind::Union: {
        float d = kFar;
        for (const auto& part : n.parts) {
            d = std::min(d, part.Distance(p));
        }
        return d;
    }
    case Kind::Intersection: {
        float d = -kFar;
        for (const auto& part : n.parts) {
            d = std::max(d, part.Distance(p));
        }
        return d;
    }
    case Kind::Minus:
        // Inside the base and outside the cut. Near corners the max is only a lower bound on the
        // true distance, as with Intersection, so growing the result keeps such corners pointed.
        return std::max(n.parts[0].Distance(p), -n.parts[1].Distance(p));
    case Kind::Grown:
        return n.parts[0].Distance(p) - n.value;
    case Kind::Ring:
        return std::abs(n.parts[0].Distance(p)) - n.value;
    case Kind::Moved:
        // Moves the query point the opposite way instead of the shape.
        return n.parts[0].Distance({p.x - n.centre.x, p.y - n.centre.y});
    }
    return kFar;
}

// Boxes may be larger than the shape but must not clip it.
ShapeBounds ArtShape::Bounds() const noexcept {
    if (m_node == nullptr) {
        return {};
    }
    const Node& n = *m_node;
    switch (n.kind) {
    case Kind::Circle:
        return Around(n.centre, n.value);
    case Kind::Ellipse:
        return Around(n.centre, std::max(n.size.x, n.size.y));
    case Kind::Box:
        // The half diagonal covers every rotation: half sizes 3 and 4 give 5.
        return Around(n.centre, Length(n.size));
    case Kind::Polygon: {
        ShapeBounds b{kFar, kFar, -kFar, -kFar};
        for (const Vec2& v : n.points) {
            b = {std::min(b.minX, v.x), std::min(b.minY, v.y), std::max(b.maxX, v.x), std::max(b.maxY, v.y)};
        }
        return b;
    }
    case Kind::Heart:
        // 0.75 of the width is about 0.905 of the scale, beyond the heart's half width of 0.604
        // and half height of 0.552.
        return Around(n.centre, n.value * kHeartWidth * 0.75f);
    case Kind::Union: {
        ShapeBounds b{kFar, kFar, -kFar, -kFar};
        for (const auto& part : n.parts) {
            const ShapeBounds pb = part.Bounds();
            b = {std::min(b.minX, pb.minX), std::min(b.minY, pb.minY), std::max(b.maxX, pb.maxX),
                 std::max(b.maxY, pb.maxY)};
        }
        return b;
    }
    case Kind::Intersection: {
        // Starts unbounded and narrows. Parts that don't overlap leave a minimum above its
        // maximum.
        ShapeBounds b{-kFar, -kFar, kFar, kFar};
        for (const auto& part : n.parts) {
            const ShapeBounds pb = part.Bounds();
            b = {std::max(b.minX, pb.minX), std::max(b.minY, pb.minY), std::min(b.maxX, pb.maxX),
                 std::min(b.maxY, pb.maxY)};
        }
        return b;
    }
    case Kind::Minus:
        return n.parts[0].Bounds();
    case Kind::Grown:
        // Shrinking keeps the original box, which still holds the result.
        return Grow(n.parts[0].Bounds(), std::max(0.0f, n.value));
    case Kind::Ring:
        return Grow(n.parts[0].Bounds(), n.value);
    case Kind::Moved: {
        const ShapeBounds b = n.parts[0].Bounds();
        return {b.minX + n.centre.x, b.minY + n.centre.y, b.maxX + n.centre.x, b.maxY + n.centre.y};
    }
    }
    return {};
}

// Feather is the full width of the ramp centred on the edge. With feather 1, distance 0 gives 0.5,
// -0.5 gives 1 and 0.25 gives 0.25; the floor avoids dividing by zero and leaves a nearly hard
// edge.
float Coverage(float d, float feather) noexcept {
    return std::clamp(0.5f - d / std::max(feather, 1e-3f), 0.0f, 1.0f);
}

} // namespace Engine
