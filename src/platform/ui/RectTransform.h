// The rectangle of an interface node inside its parent's: anchors (fractions of the parent rectangle), pivot
// (fraction of its own), anchored position (pivot from the anchor point) and size difference (size beyond the
// anchors' span). The object's transform stays the one truth for position, scale and rotation; this keeps
// the anchored position when the parent's rectangle changes. The setters mark the object's subtree for the
// next layout pass, which visits only what was marked.
#pragma once

#include "platform/render/RenderTypes.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace Engine {

class RectTransform final : public Component {
public:
    [[nodiscard]] Vec2 anchorMin() const noexcept { return m_anchorMin; }
    [[nodiscard]] Vec2 anchorMax() const noexcept { return m_anchorMax; }
    [[nodiscard]] Vec2 pivot() const noexcept { return m_pivot; }
    [[nodiscard]] Vec2 sizeDelta() const noexcept { return m_sizeDelta; }
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetSizeDelta(Vec2 sizeDelta);

    [[nodiscard]] Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    void SetAnchoredX(float x);
    void SetAnchoredY(float y);

    // The rectangle's size, and the rectangle in its own space (y up; x, y the lower-left corner).
    [[nodiscard]] Vec2 size() const;
    [[nodiscard]] RectF rect() const;
    // Sets the size by changing the size difference; the anchors stay.
    void SetSize(Vec2 size);
    // Anchors (0,0)-(1,1), no size difference, anchored at (0,0): covers the parent.
    void StretchOverParent();

    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    // A world point in this rectangle's own space.
    [[nodiscard]] Vec2 WorldToLocal(Vec3 world) const;

    [[nodiscard]] RectTransform* parentRect() const;
    // The layout pass: moves the object when its anchor point moved since the last pass (the parent
    // resized), so the anchored position holds. A new parent is taken as it is.
    void KeepAnchoredPosition();
    // The same, for a pass that goes down the tree: the parent's rectangle (nullptr when the parent has
    // none) and its size are handed down, so no node walks up its parents. Returns this rectangle's size.
    Vec2 KeepAnchoredPosition(const RectTransform* parent, Vec2 parentSize);

private:
    [[nodiscard]] Vec2 AnchorReference() const;
    [[nodiscard]] Vec2 AnchorReferenceIn(const RectTransform* parent, Vec2 parentSize) const;
    void Remember();
    void Changed(Vec2& field, Vec2 value);

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_sizeDelta{100.0f, 100.0f};
    Vec2 m_reference{};
    WeakRef<GameObject> m_referenceParent;
    bool m_hasReference = false;
};

// The rectangle of an object, or nullptr.
[[nodiscard]] RectTransform* RectOf(const GameObject* object);

} // namespace Engine
