/*
 * Scrolls a content rectangle inside a viewport by dragging, by gliding after release and by a
 * position from 0 to 1. These all end in MoveContent, which measures both rectangles in the
 * viewport's space, limits the move to the content's edges, applies it and reports the change.
 * Dragging records a velocity from the distance really moved; once the drag ends, LateUpdate
 * spends that velocity, and otherwise it only pulls the content back inside its edges. Drag events
 * come either directly or through the Pass methods, with dragsPassedOn turning the direct ones
 * off.
 */
#include "platform/ui/ScrollView.h"

#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Without a viewport the view's own rectangle serves as one.
RectTransform* ScrollView::View() const {
    if (RectTransform* v = viewport.Get()) {
        return v;
    }
    return RectOf(gameObject());
}

bool ScrollView::Measure(Bounds& out) const {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (view == nullptr || c == nullptr) {
        return false;
    }
    const RectF vr = view->rect();
    out.viewMin = {vr.x, vr.y};
    out.viewMax = {vr.x + vr.w, vr.y + vr.h};
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    out.contentMin = {1e30f, 1e30f};
    out.contentMax = {-1e30f, -1e30f};
    for (const Vec3& w : corners) {
        // Going through world space takes scale and rotation along; rotated content is measured by
        // its bounding box in the viewport's space.
        const Vec2 p = view->WorldToLocal(w);
        out.contentMin = {std::min(out.contentMin.x, p.x), std::min(out.contentMin.y, p.y)};
        out.contentMax = {std::max(out.contentMax.x, p.x), std::max(out.contentMax.y, p.y)};
    }
    return true;
}

Vec2 ScrollView::MoveContent(Vec2 delta) {
    Bounds b{};
    RectTransform* c = content.Get();
    if (!Measure(b) || c == nullptr) {
        return {0, 0};
    }
    auto clampAxis = [](float d, float cMin, float cMax, float vMin, float vMax, bool topFirst) {
        const float span = cMax - cMin;
        if (span <= vMax - vMin) {
            // Shorter than the view: it rests at the top (vertical) or the left (horizontal).
            return topFirst ? vMax - cMax : vMin - cMin;
        }
        // Content 0 to 300 in a view 0 to 100 may move from -200 to 0, so -250 becomes -200. The
        // limits are in order because the content is longer than the view here. A delta of 0 still
        // corrects: content at 20 to 320 moves by -20.
        return std::clamp(d, vMax - cMax, vMin - cMin);
    };
    Vec2 move{0, 0};
    if (horizontal) {
        move.x = clampAxis(delta.x, b.contentMin.x, b.contentMax.x, b.viewMin.x, b.viewMax.x, false);
    }
    if (vertical) {
        move.y = clampAxis(delta.y, b.contentMin.y, b.contentMax.y, b.viewMin.y, b.viewMax.y, true);
    }
    // Resting content stops here each frame, so the callback runs only after a real move.
    if (move.x == 0 && move.y == 0) {
        return move;
    }
    // The move is in the viewport's space; the content moves in its parent's.
    RectTransform* view = View();
    // Converting two points and subtracting cancels the translation and leaves the viewport's
    // scale and rotation in the move.
    const Vec3 w0 = view->transform().TransformPoint({0, 0, 0});
    const Vec3 w1 = view->transform().TransformPoint({move.x, move.y, 0});
    GameObject* parent = c->gameObject()->parent();
    Vec3 d = w1 - w0;
    if (parent != nullptr) {
        const Vec3 p0 = parent->transform().InverseTransformPoint(w0);
        const Vec3 p1 = parent->transform().InverseTransformPoint(w1);
        d = p1 - p0;
    }
    c->SetAnchoredPosition(c->anchoredPosition() + Vec2{d.x, d.y});
    if (onValueChanged) {
        onValueChanged(normalizedPosition());
    }
    return move;
}

Vec2 ScrollView::ScreenToViewDelta(Vec2 screenDelta) const {
    RectTransform* view = View();
    CameraView cam = CameraView::Default();
    // The nearest canvas at or above this object supplies the camera; the default one stands in
    // when there is none.
    for (GameObject* o = gameObject(); o != nullptr; o = o->parent()) {
        if (auto* cv = o->GetComponent<Canvas>()) {
            cam = cv->view();
            break;
        }
    }
    const Vec3 origin = view->transform().TransformPoint({0, 0, 0});
    const Vec2 s0 = cam.WorldToScreen(origin);
    const Vec3 w1 = cam.ScreenToWorld(s0 + screenDelta);
    const Vec2 a = view->WorldToLocal(origin);
    const Vec2 b = view->WorldToLocal(w1);
    return b - a;
}

Vec2 ScrollView::normalizedPosition() const {
    Bounds b{};
    if (!Measure(b)) {
        return {0, 0};
    }
    auto axis = [](float cMin, float cMax, float vMin, float vMax) {
        const float extra = (cMax - cMin) - (vMax - vMin);
        // 0 means the left or bottom edges meet, 1 the right or top ones. Content -50 to 250 in a
        // view 0 to 100 has 200 extra, so 50 / 200 gives 0.25. Content that fits reports 0.
        return extra <= 0 ? 0.0f : std::clamp((vMin - cMin) / extra, 0.0f, 1.0f);
    };
    return {axis(b.contentMin.x, b.contentMax.x, b.viewMin.x, b.viewMax.x),
            axis(b.contentMin.y, b.contentMax.y, b.viewMin.y, b.viewMax.y)};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    Bounds b{};
    if (!Measure(b)) {
        return;
    }
    auto target = [](float n, float cMin, float cMax, float vMin, float vMax) {
        const float extra = std::max(0.0f, (cMax - cMin) - (vMax - vMin));
        // contentMin must end at vMin - n * extra.
        return (vMin - std::clamp(n, 0.0f, 1.0f) * extra) - cMin;
    };
    // MoveContent still ignores an axis that is not enabled and places content that fits by its
    // own rule.
    MoveContent({target(position.x, b.contentMin.x, b.contentMax.x, b.viewMin.x, b.viewMax.x),
                 target(position.y, b.contentMin.y, b.contentMax.y, b.viewMin.y, b.viewMax.y)});
}

void ScrollView::BeginDrag() {
    m_dragging = true;
    m_velocity = {0, 0};
}

void ScrollView::Drag(const PointerEventData& data) {
    const Vec2 moved = MoveContent(ScreenToViewDelta(data.delta));
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        // Taken from the limited move, so dragging against an edge leaves no speed to glide with:
        // 5 units in 0.02 s give 250 per second. A zero time step keeps the earlier velocity.
        m_velocity = moved * (1.0f / dt);
    }
}

void ScrollView::OnBeginDrag(PointerEventData& /*data*/) {
    if (!dragsPassedOn) {
        BeginDrag();
    }
}

void ScrollView::OnDrag(PointerEventData& data) {
    if (!dragsPassedOn) {
        Drag(data);
    }
}

void ScrollView::OnEndDrag(PointerEventData& /*data*/) {
    if (!dragsPassedOn) {
        // The velocity is kept, and LateUpdate glides on with it.
        m_dragging = false;
    }
}

void ScrollView::PassBeginDrag(PointerEventData& /*data*/) {
    if (isActiveAndEnabled()) {
        BeginDrag();
    }
}

void ScrollView::PassDrag(PointerEventData& data) {
    if (isActiveAndEnabled()) {
        Drag(data);
    }
}

void ScrollView::PassEndDrag(PointerEventData& /*data*/) {
    // Even a disabled view leaves the drag, so it glides again once enabled.
    m_dragging = false;
}

void ScrollView::LateUpdate() {
    if (m_dragging || !inertia || (m_velocity.x == 0 && m_velocity.y == 0)) {
        MoveContent({0, 0}); // keep resting content inside its edges
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    // Raising the rate to the elapsed time makes the slowdown independent of frame length: a rate
    // of 0.25 halves the speed in half a second, in one step or in many.
    m_velocity = m_velocity * std::pow(decelerationRate, dt);
    // The decay only approaches zero, so below one unit per second the glide is ended outright.
    if (std::hypot(m_velocity.x, m_velocity.y) < 1.0f) {
        m_velocity = {0, 0};
        return;
    }
    const Vec2 want = m_velocity * dt;
    const Vec2 moved = MoveContent(want);
    // A shortfall means this axis met its edge; it stops while the other may glide on.
    if (std::abs(moved.x - want.x) > 1e-4f) {
        m_velocity.x = 0;
    }
    if (std::abs(moved.y - want.y) > 1e-4f) {
        m_velocity.y = 0;
    }
}

} // namespace Engine
