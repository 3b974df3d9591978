// Pointer events as the interface hands them to components: the press, release, click and drag handlers a
// component may implement, the data each call gets, and the hit filter that can refuse a hit on a graphic.
#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

namespace Engine {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{};                  // game pixels, origin top-left
    Vec2 pressPosition{};             // where the pointer went down
    Vec2 delta{};                     // movement since the last event of this pointer
    Vec3 worldPosition{};             // the current position in world space, through the hit canvas's camera
    WeakRef<GameObject> pointerEnter; // what the pointer is over (the hit graphic's object)
    WeakRef<GameObject> pointerPress; // what took the press
    WeakRef<GameObject> pointerDrag;  // what takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// On a graphic's object or one above it (up to its canvas): false makes the pointer miss the graphic there.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    [[nodiscard]] virtual bool IsRaycastLocationValid(Vec2 screen, const CameraView& view) const = 0;
};

} // namespace Engine
