/*
 * Turns the screen's safe area from pixels into anchor fractions for the panel. Start finds the
 * panel and a canvas and fits once. ApplySafeArea stores the orientation and area it used, and
 * Update compares these with the screen's each frame, so it fits again only after a change.
 */
#include "forms/SafeArea.h"

#include "platform/scene/GameObject.h"

namespace Korvani::Plinthra {
namespace {

bool Same(const Engine::ScreenRect& a, const Engine::ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace

void SafeArea::Start() {
    panelSafeArea = Engine::RectOf(gameObject());
    currentOrientation = Engine::Screen::orientation();
    currentSafeArea = Engine::Screen::safeArea();
    if (canvas.Get() == nullptr) {
        // The search begins at the object itself, so its own canvas wins over one further up.
        for (Engine::GameObject* o = gameObject(); o != nullptr; o = o->parent()) {
            if (auto* c = o->GetComponent<Engine::Canvas>()) {
                canvas = c;
                break;
            }
        }
    }
    ApplySafeArea();
}

void SafeArea::Update() {
    if (currentOrientation != Engine::Screen::orientation() || !Same(currentSafeArea, Engine::Screen::safeArea())) {
        ApplySafeArea();
    }
}

void SafeArea::ApplySafeArea() {
    Engine::RectTransform* panel = panelSafeArea.Get();
    if (panel == nullptr) {
        return;
    }
    const Engine::ScreenRect area = Engine::Screen::safeArea();
    // The canvas covers the screen it is drawn on.
    const Engine::CameraView view = canvas.Get() != nullptr ? canvas.Get()->view() : Engine::CameraView::Default();
    const float cw = view.screenWidth;
    const float ch = view.screenHeight;
    // A view without a size would mean a division by zero, so the anchors then stay as they were.
    if (cw > 0 && ch > 0) {
        // On a 1000 x 2000 view, an area of 1000 x 1800 at (0, 100) gives anchors from (0, 0.05)
        // to (1, 0.95).
        panel->SetAnchors({area.x / cw, area.y / ch}, {(area.x + area.width) / cw, (area.y + area.height) / ch});
    }
    currentOrientation = Engine::Screen::orientation();
    currentSafeArea = area;
}

} // namespace Korvani::Plinthra
