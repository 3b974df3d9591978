/*
 * Gives a drawable node its rectangle, its hit test and the route from its own space to the
 * screen. UiDrawContext takes corners through the node's transform and then the camera view, and
 * DrawQuad turns them into a centred rectangle, an angle and a mirror flag for the renderer.
 * QuadCoversScreen projects the same corners, so the two must agree on where a quad lands.
 */
#include "platform/ui/Graphic.h"

#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

// Scales the alpha a colour already has, so 200 at factor 0.5 becomes 100; clamping comes before
// the cast because a byte holds no more than 255.
Color WithAlpha(Color c, float alphaFactor) {
    const float a = std::clamp(static_cast<float>(c.a) * alphaFactor, 0.0f, 255.0f);
    c.a = static_cast<std::uint8_t>(std::lround(a));
    return c;
}

void Graphic::Awake() {
    if (gameObject()->GetComponent<RectTransform>() == nullptr) {
        gameObject()->AddComponent<RectTransform>();
    }
}

RectTransform* Graphic::rectTransform() const {
    return RectOf(gameObject());
}

void Graphic::SetAlpha(float a) {
    color.a = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

bool Graphic::Contains(Vec3 world) const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return false;
    }
    const RectF r = rt->rect();
    // The point is taken into the node's own space, so an upright comparison also serves a turned
    // or scaled rectangle; its edges count as inside.
    const Vec2 p = rt->WorldToLocal(world);
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

float UiDrawContext::PixelsPerUnit(const Transform& t) const {
    // Measures a transformed unit step along y, so scale counts and rotation in the plane does not
    // change the result.
    const Vec3 a = t.TransformPoint({0, 0, 0});
    const Vec3 b = t.TransformPoint({0, 1, 0});
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy) * view.PixelsPerUnit();
}

bool UiDrawContext::QuadCoversScreen(const Transform& t, const RectF& local) const {
    if (clip) {
        return false;
    }
    const Vec2 c0 = view.WorldToScreen(t.TransformPoint({local.x, local.y, 0}));
    const Vec2 c1 = view.WorldToScreen(t.TransformPoint({local.x, local.y + local.h, 0}));
    const Vec2 c3 = view.WorldToScreen(t.TransformPoint({local.x + local.w, local.y, 0}));
    const Vec2 right = c3 - c0;
    const Vec2 up = c1 - c0;
    constexpr float kSlack = 1e-3f;
    // A turned or skewed quad is refused, since the comparison below looks at its bounds only.
    if (std::abs(right.y) > kSlack || std::abs(up.x) > kSlack) {
        return false;
    }
    // Every pixel centre inside, with a quarter pixel to spare for rounding.
    const float minX = std::min(c0.x, c3.x);
    const float maxX = std::max(c0.x, c3.x);
    const float minY = std::min(c0.y, c1.y);
    const float maxY = std::max(c0.y, c1.y);
    return minX <= 0.25f && minY <= 0.25f && maxX >= static_cast<float>(renderer.Width()) - 0.25f &&
           maxY >= static_cast<float>(renderer.Height()) - 0.25f;
}

void UiDrawContext::DrawQuad(const Transform& t, const RectF& local, const Texture* texture, const RectF* src,
                             Color color) const {
    if (local.w == 0 || local.h == 0 || color.a == 0) {
        return;
    }
    const Vec2 c0 = view.WorldToScreen(t.TransformPoint({local.x, local.y, 0}));
    const Vec2 c1 = view.WorldToScreen(t.TransformPoint({local.x, local.y + local.h, 0}));
    const Vec2 c3 = view.WorldToScreen(t.TransformPoint({local.x + local.w, local.y, 0}));
    const Vec2 right = c3 - c0;
    const Vec2 up = c1 - c0;
    const float w = std::hypot(right.x, right.y);
    const float h = std::hypot(up.x, up.y);
    if (w < 0.01f || h < 0.01f) {
        return;
    }
    const Vec2 centre = c0 + (right + up) * 0.5f;
    const RectF dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // On screen (y down) an unmirrored rectangle's up edge turns counter-clockwise from its right edge.
    const bool mirrored = right.x * up.y - right.y * up.x > 0;
    // Right (10, 0) with up (0, -5) gives -50, unmirrored. With right (-10, 0) it gives 50, and
    // the edge is reversed, leaving angle 0 and the flag to do the flip.
    const Vec2 along = mirrored ? Vec2{-right.x, -right.y} : right;
    const float angle = std::atan2(along.y, along.x) * 180.0f / std::numbers::pi_v<float>;
    renderer.SetClip(clip ? &*clip : nullptr);
    if (texture != nullptr) {
        renderer.DrawTexture(*texture, src, dst, angle, color, mirrored);
    } else {
        renderer.FillRect(dst, color);
    }
}

} // namespace Engine
