// Shapes as signed-distance functions in output pixels (negative inside), so that coverage = clamp(0.5 - d)
// gives exact one-pixel anti-aliasing at any size. Primitives combine by union (min), intersection (max)
// and subtraction; growing a shape by r rounds it and makes its outline.
#pragma once

#include "platform/scene/Transform.h" // Vec2

#include <memory>
#include <vector>

namespace Engine {

// Axis-aligned pixel box; empty when max <= min.
struct ShapeBounds {
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
    [[nodiscard]] bool Empty() const noexcept { return maxX <= minX || maxY <= minY; }
};

class ArtShape {
public:
    ArtShape() = default; // the empty shape: everywhere outside

    [[nodiscard]] static ArtShape Circle(Vec2 centre, float radius);
    [[nodiscard]] static ArtShape Ellipse(Vec2 centre, Vec2 radii, float angleDegrees = 0);
    // A box of the given full size; corner radius is clamped to half the smaller side.
    [[nodiscard]] static ArtShape Box(Vec2 centre, Vec2 size, float cornerRadius = 0, float angleDegrees = 0);
    // Any simple polygon, convex or not, in either winding.
    [[nodiscard]] static ArtShape Polygon(std::vector<Vec2> points);
    // A star of `points` tips; inner is the radius of its notches as a fraction of the outer radius.
    // One tip points up before the turn.
    [[nodiscard]] static ArtShape Star(Vec2 centre, float outerRadius, float inner, int points, float angleDegrees = 0);
    // A heart `width` wide, centred on its box, tip down.
    [[nodiscard]] static ArtShape Heart(Vec2 centre, float width);

    [[nodiscard]] static ArtShape Union(std::vector<ArtShape> parts);
    [[nodiscard]] static ArtShape Intersection(std::vector<ArtShape> parts);
    [[nodiscard]] ArtShape Minus(ArtShape cut) const;
    // Grown by r pixels (negative shrinks); rounds corners outward.
    [[nodiscard]] ArtShape Grown(float r) const;
    // A band `width` wide centred on the edge.
    [[nodiscard]] ArtShape Ring(float width) const;
    [[nodiscard]] ArtShape Moved(Vec2 offset) const;

    [[nodiscard]] float Distance(Vec2 p) const noexcept;
    // Where the shape can be inside (conservative).
    [[nodiscard]] ShapeBounds Bounds() const noexcept;
    [[nodiscard]] bool IsEmpty() const noexcept { return m_node == nullptr; }

private:
    struct Node;
    explicit ArtShape(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    std::shared_ptr<const Node> m_node;
};

// Share of the pixel covered at distance d, for an edge softened over `feather` pixels (1 is a crisp edge).
[[nodiscard]] float Coverage(float d, float feather = 1.0f) noexcept;

} // namespace Engine
