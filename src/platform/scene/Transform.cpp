/*
 * Converts points, angles and scales between an object's own space and the world by walking up its
 * parents. Nothing is cached: each query climbs the chain afresh, so a write to the local fields
 * takes effect at once.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
} // namespace

// Scale comes first, then rotation, then the offset. With scale 2, rotation 90 and position (5,
// 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    Vec3 p = Rotate(scaled, localRotation) + localPosition;
    if (GameObject* parent = m_owner.parent()) {
        return parent->transform().TransformPoint(p);
    }
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = world;
    if (GameObject* parent = m_owner.parent()) {
        inParent = parent->transform().InverseTransformPoint(world);
    }
    // Undoes the steps of TransformPoint in reverse, once the parents' are undone; an axis scaled
    // to 0 can't be undone and gives 0.
    Vec3 p = Rotate(inParent - localPosition, -localRotation);
    auto safe = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safe(p.x, localScale.x), safe(p.y, localScale.y), safe(p.z, localScale.z)};
}

Vec3 Transform::position() const {
    if (GameObject* parent = m_owner.parent()) {
        return parent->transform().TransformPoint(localPosition);
    }
    return localPosition;
}

void Transform::SetPosition(Vec3 world) {
    if (GameObject* parent = m_owner.parent()) {
        localPosition = parent->transform().InverseTransformPoint(world);
    } else {
        localPosition = world;
    }
}

float Transform::rotation() const {
    float r = localRotation;
    for (GameObject* p = m_owner.parent(); p != nullptr; p = p->parent()) {
        r += p->transform().localRotation;
    }
    return r;
}

// Multiplies axis by axis, without regard to rotations between the levels.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (GameObject* p = m_owner.parent(); p != nullptr; p = p->parent()) {
        const Vec3& ps = p->transform().localScale;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

} // namespace Engine
