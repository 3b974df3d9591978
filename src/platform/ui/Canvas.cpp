/*
 * Works out where a canvas stands among the others and what follows from that: its layer order,
 * its camera view and its scale. Order and view go through parentCanvas, which walks up the
 * hierarchy on each call, so reparenting or disabling a canvas takes effect at once. Canvases are
 * kept in one shared list, joined in the constructor and left in the destructor.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
std::uint64_t g_nextOrder = 1;
} // namespace

Canvas::Canvas() : m_order(g_nextOrder++) {
    Registry().push_back(this);
    UiSystem::Install();
}

Canvas::~Canvas() {
    std::erase(Registry(), this);
}

void Canvas::Awake() {
    if (gameObject()->GetComponent<RectTransform>() == nullptr) {
        gameObject()->AddComponent<RectTransform>();
    }
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry()) {
        // A canvas registers in its constructor, when it may have no node yet; those are left out.
        if (c->gameObject() != nullptr && !c->isDestroying()) {
            out.push_back(c);
        }
    }
    return out;
}

Canvas* Canvas::parentCanvas() const {
    for (GameObject* p = gameObject()->parent(); p != nullptr; p = p->parent()) {
        if (auto* c = p->GetComponent<Canvas>(); c != nullptr && c->enabled()) {
            return c;
        }
    }
    return nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) {
        c = p;
    }
    return c;
}

int Canvas::effectiveSortingOrder() const {
    if (startsLayer()) {
        return sortingOrder;
    }
    // Not starting a layer implies a parent canvas, so this is not null.
    return parentCanvas()->effectiveSortingOrder();
}

CameraView Canvas::view() const {
    if (const Canvas* p = parentCanvas()) {
        return p->view();
    }
    if (Camera* cam = worldCamera.Get()) {
        return cam->view();
    }
    if (Camera* cam = Camera::main()) {
        return cam->view();
    }
    return CameraView::Default();
}

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1.0f;
    }
    const CameraView v = view();
    const float lw = std::log2(v.screenWidth / referenceResolution.x);
    const float lh = std::log2(v.screenHeight / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blends in powers of two: a screen twice the reference width and equal in height gives 2 at m
    // 0, 1 at m 1 and about 1.41 at 0.5.
    return std::exp2(lw + (lh - lw) * m);
}

} // namespace Engine
