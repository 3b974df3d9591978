/*
 * Computes a node's size and place from its parent's rectangle and holds the anchored position
 * when that rectangle changes. Size and anchor point are worked out on request; what is stored is
 * the last anchor point used and the parent it belonged to. Setters for anchors, pivot and size
 * mark the object dirty, and the layout pass then shifts the local position by as far as the
 * anchor point has moved. Setting the anchored position writes the local position at once.
 */
#include "platform/ui/RectTransform.h"

#include <typeinfo>

namespace Engine {

RectTransform* RectOf(const GameObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    // The type is final, so comparing the exact type finds it without a cast through each component.
    for (const auto& c : object->components()) {
        if (typeid(*c) == typeid(RectTransform) && !c->isDestroying()) {
            return static_cast<RectTransform*>(c.get());
        }
    }
    return nullptr;
}

void RectTransform::Changed(Vec2& field, Vec2 value) {
    if (field == value) {
        return; // the same value written every frame costs no layout
    }
    field = value;
    if (GameObject* o = gameObject()) {
        // Until the layout pass runs, anchoredPosition() measures the old local position from the
        // new anchor point.
        o->MarkLayoutDirty();
    }
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
    Changed(m_anchorMin, anchor);
}
void RectTransform::SetAnchorMax(Vec2 anchor) {
    Changed(m_anchorMax, anchor);
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Changed(m_anchorMin, min);
    Changed(m_anchorMax, max);
}
void RectTransform::SetPivot(Vec2 pivot) {
    Changed(m_pivot, pivot);
}
void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    Changed(m_sizeDelta, sizeDelta);
}

RectTransform* RectTransform::parentRect() const {
    return gameObject() != nullptr ? RectOf(gameObject()->parent()) : nullptr;
}

Vec2 RectTransform::size() const {
    Vec2 s = m_sizeDelta;
    if (const RectTransform* parent = parentRect()) {
        const Vec2 ps = parent->size();
        // Anchors 0 to 1 in a parent 800 wide with a size difference of -20 give 780. Without a
        // parent rectangle the size difference is the whole size.
        s.x += (m_anchorMax.x - m_anchorMin.x) * ps.x;
        s.y += (m_anchorMax.y - m_anchorMin.y) * ps.y;
    }
    return s;
}

RectF RectTransform::rect() const {
    const Vec2 s = size();
    // The pivot is the local origin: 100 wide with pivot 0.5 starts at x = -50.
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSize(Vec2 wanted) {
    const Vec2 now = size();
    // The anchors' span is the same before and after, so the missing size goes straight into the
    // difference: from 780 to 700 turns -20 into -100.
    SetSizeDelta(m_sizeDelta + (wanted - now));
}

void RectTransform::StretchOverParent() {
    // Anchors go first, because SetAnchoredPosition measures from the anchor point they define.
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

Vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    return AnchorReferenceIn(parent, parent != nullptr ? parent->size() : Vec2{});
}

Vec2 RectTransform::AnchorReferenceIn(const RectTransform* parent, Vec2 parentSize) const {
    if (parent == nullptr) {
        return {0, 0};
    }
    const RectF pr{-parent->m_pivot.x * parentSize.x, -parent->m_pivot.y * parentSize.y, parentSize.x, parentSize.y};
    const Vec2 lo{pr.x + m_anchorMin.x * pr.w, pr.y + m_anchorMin.y * pr.h};
    const Vec2 hi{pr.x + m_anchorMax.x * pr.w, pr.y + m_anchorMax.y * pr.h};
    // The own pivot picks the point between the anchors: a parent 200 wide with pivot 0.5 spans
    // -100 to 100, so anchors 0 and 1 with pivot 0.25 give -50.
    return {lo.x + (hi.x - lo.x) * m_pivot.x, lo.y + (hi.y - lo.y) * m_pivot.y};
}

void RectTransform::Remember() {
    m_reference = AnchorReference();
    m_referenceParent = gameObject() != nullptr ? gameObject()->parent() : nullptr;
    m_hasReference = true;
}

Vec2 RectTransform::anchoredPosition() const {
    const Vec3& p = transform().localPosition;
    const Vec2 ref = AnchorReference();
    return {p.x - ref.x, p.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    const Vec2 ref = AnchorReference();
    Vec3& p = transform().localPosition;
    p.x = ref.x + position.x;
    p.y = ref.y + position.y;
    // Without this the next layout pass would add the anchor point's earlier movement on top of
    // the position just set.
    Remember();
}

void RectTransform::SetAnchoredX(float x) {
    SetAnchoredPosition({x, anchoredPosition().y});
}

void RectTransform::SetAnchoredY(float y) {
    SetAnchoredPosition({anchoredPosition().x, y});
}

void RectTransform::KeepAnchoredPosition() {
    GameObject* parent = gameObject()->parent();
    // On the first pass or under a new parent the old reference means nothing, so the local
    // position stays and only the reference is recorded.
    if (!m_hasReference || !m_referenceParent.Is(parent) || (parent != nullptr && !m_referenceParent)) {
        Remember();
        return;
    }
    const Vec2 ref = AnchorReference();
    if (ref.x != m_reference.x || ref.y != m_reference.y) {
        // Both move by the same amount: an anchor point going from -50 to -100 takes a local x of
        // -30 to -80, and the anchored x stays 20.
        Vec3& p = transform().localPosition;
        p.x += ref.x - m_reference.x;
        p.y += ref.y - m_reference.y;
        m_reference = ref;
    }
}

Vec2 RectTransform::KeepAnchoredPosition(const RectTransform* parent, Vec2 parentSize) {
    GameObject* parentObject = gameObject()->parent();
    const Vec2 ref = AnchorReferenceIn(parent, parentSize);
    if (!m_hasReference || !m_referenceParent.Is(parentObject) || (parentObject != nullptr && !m_referenceParent)) {
        m_reference = ref;
        m_referenceParent = parentObject;
        m_hasReference = true;
    } else if (ref.x != m_reference.x || ref.y != m_reference.y) {
        Vec3& p = transform().localPosition;
        p.x += ref.x - m_reference.x;
        p.y += ref.y - m_reference.y;
        m_reference = ref;
    }
    // The same sum as size(), but from the size handed down, which must be the parent's current
    // one.
    Vec2 s = m_sizeDelta;
    if (parent != nullptr) {
        s.x += (m_anchorMax.x - m_anchorMin.x) * parentSize.x;
        s.y += (m_anchorMax.y - m_anchorMin.y) * parentSize.y;
    }
    return s;
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
    const RectF r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.x, r.y, 0});
    corners[1] = t.TransformPoint({r.x, r.y + r.h, 0});
    corners[2] = t.TransformPoint({r.x + r.w, r.y + r.h, 0});
    corners[3] = t.TransformPoint({r.x + r.w, r.y, 0});
}

Vec2 RectTransform::WorldToLocal(Vec3 world) const {
    const Vec3 p = transform().InverseTransformPoint(world);
    return {p.x, p.y};
}

} // namespace Engine
