// A scroll view: dragging moves its content inside the viewport (its own rectangle unless one is given),
// kept within the content's edges, and a released drag glides on and slows down. Put a RectMask on the
// viewport to clip the content.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

#include <functional>

namespace Engine {

class ScrollView : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    WeakRef<RectTransform> content;
    WeakRef<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f; // share of the speed left after one second
    std::function<void(Vec2 normalized)> onValueChanged;

    // 0 to 1 on each axis: (0, 0) shows the content's lower-left end, (0, 1) its top.
    [[nodiscard]] Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    [[nodiscard]] Vec2 velocity() const noexcept { return m_velocity; }
    void StopMovement() noexcept { m_velocity = {0, 0}; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void LateUpdate() override;

    // For a component that takes this view's drags and passes them on itself (a view inside another one
    // scrolling the other way): the pointer's own drag calls are then ignored, and the passed ones do
    // nothing while the view is disabled.
    bool dragsPassedOn = false;
    void PassBeginDrag(PointerEventData& data);
    void PassDrag(PointerEventData& data);
    void PassEndDrag(PointerEventData& data);

private:
    struct Bounds {
        Vec2 viewMin, viewMax, contentMin, contentMax;
    };
    [[nodiscard]] RectTransform* View() const;
    [[nodiscard]] bool Measure(Bounds& out) const;
    // Moves the content by `delta` of the viewport's space, kept inside the edges; returns the move made.
    Vec2 MoveContent(Vec2 delta);
    [[nodiscard]] Vec2 ScreenToViewDelta(Vec2 screenDelta) const;

    void BeginDrag();
    void Drag(const PointerEventData& data);

    Vec2 m_velocity{};
    bool m_dragging = false;
};

} // namespace Engine
