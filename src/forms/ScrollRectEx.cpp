/*
 * Shares one drag between an inner and an outer scroll view. TakeDrags marks the inner view as
 * handing its drags on, and is set again whenever the outer view or the enabled state changes.
 * Both views get the start and the end of a drag, while each step between goes to one of them,
 * chosen by its angle.
 */
#include "forms/ScrollRectEx.h"

#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korvani::Plinthra {
namespace {

// Degrees between the drag and the up vector; 0 for a drag too short to measure.
float AngleFromUp(Engine::Vec2 d) {
    // A step of (3, 4) has length 5 and cosine 0.8, so about 37 degrees.
    const double lengths = static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y;
    const double denominator = std::sqrt(lengths);
    if (lengths < 1e-15) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1, where acos gives NaN.
    const double cosine = std::clamp(static_cast<double>(d.y) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / std::numbers::pi);
}

void Enable(Engine::ScrollView* view, bool on) {
    if (view != nullptr) {
        view->SetEnabled(on);
    }
}

} // namespace

void ScrollRectEx::Awake() {
    thisScrollRect = GetComponent<Engine::ScrollView>();
}

void ScrollRectEx::Start() {
    if (thisScrollRect.Get() == nullptr) {
        thisScrollRect = GetComponent<Engine::ScrollView>();
    }
    // Repeated here because Init or OnEnable may have run before the inner view was found, when
    // TakeDrags does nothing.
    TakeDrags(anotherScrollRect.Get() != nullptr);
}

void ScrollRectEx::OnEnable() {
    TakeDrags(anotherScrollRect.Get() != nullptr);
}

void ScrollRectEx::OnDisable() {
    TakeDrags(false);
}

void ScrollRectEx::Init(Engine::ScrollView* parentScroll) {
    anotherScrollRect = parentScroll;
    TakeDrags(parentScroll != nullptr && isActiveAndEnabled());
}

void ScrollRectEx::TakeDrags(bool take) {
    if (Engine::ScrollView* own = thisScrollRect.Get()) {
        own->dragsPassedOn = take;
    }
}

void ScrollRectEx::OnBeginDrag(Engine::PointerEventData& data) {
    Engine::ScrollView* outer = anotherScrollRect.Get();
    if (outer == nullptr) {
        TakeDrags(false);
        return;
    }
    TakeDrags(true);
    outer->PassBeginDrag(data);
    if (Engine::ScrollView* own = thisScrollRect.Get()) {
        own->PassBeginDrag(data);
    }
}

void ScrollRectEx::OnDrag(Engine::PointerEventData& data) {
    Engine::ScrollView* outer = anotherScrollRect.Get();
    if (outer == nullptr) {
        return;
    }
    Engine::ScrollView* own = thisScrollRect.Get();
    const float angle = AngleFromUp(data.delta);
    // Judged afresh on each step: (10, 5) is about 63 degrees from up and counts as sideways,
    // while exactly 45 or 135 counts as up-and-down.
    if (angle > 45.0f && angle < 135.0f) {
        Enable(own, !isHorizontal);
        Enable(outer, isHorizontal);
        // The event data is shared by reference, so the caller sees the cleared component too.
        data.delta.y = 0;
        if (own != nullptr) {
            own->PassDrag(data);
        }
    } else {
        Enable(outer, !isHorizontal);
        Enable(own, isHorizontal);
        data.delta.x = 0;
        outer->PassDrag(data);
    }
}

void ScrollRectEx::OnEndDrag(Engine::PointerEventData& data) {
    Engine::ScrollView* outer = anotherScrollRect.Get();
    if (outer == nullptr) {
        return;
    }
    outer->PassEndDrag(data);
    Engine::ScrollView* own = thisScrollRect.Get();
    if (own != nullptr) {
        own->PassEndDrag(data);
    }
    // OnDrag leaves one view disabled, so both are switched on again for the next drag.
    Enable(outer, true);
    Enable(own, true);
}

} // namespace Korvani::Plinthra
