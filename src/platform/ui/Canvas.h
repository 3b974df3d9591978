// A canvas draws the interface nodes beneath it. A root canvas covers the screen through a camera (scaled to
// a reference resolution when one is set); a nested canvas with sorting override starts a layer of its own.
// Canvases draw in sorting order, equal orders in hierarchy order. A GraphicRaycaster lets a canvas take
// pointers.
#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"

#include <vector>

namespace Engine {

class Canvas : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    bool overrideSorting = false;
    int sortingOrder = 0;
    // Root canvases only: the camera (else the main camera, else the default view), and the screen size the
    // layout was made for (zero: one canvas unit per screen pixel) with how far width (0) or height (1) counts.
    WeakRef<Camera> worldCamera;
    Vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0;

    void Awake() override;

    [[nodiscard]] Canvas* parentCanvas() const;
    [[nodiscard]] bool isRootCanvas() const { return parentCanvas() == nullptr; }
    [[nodiscard]] Canvas* rootCanvas();
    // A root or overriding canvas draws at its own order, any other at its parent canvas's.
    [[nodiscard]] int effectiveSortingOrder() const;
    [[nodiscard]] bool startsLayer() const { return overrideSorting || isRootCanvas(); }
    // Screen pixels per canvas unit of a root canvas.
    [[nodiscard]] float scaleFactor() const;
    [[nodiscard]] CameraView view() const;

    // Every canvas alive, in creation order.
    [[nodiscard]] static std::vector<Canvas*> All();

private:
    std::uint64_t m_order = 0;
    friend class UiSystem;
};

class GraphicRaycaster : public Behaviour {};

} // namespace Engine
