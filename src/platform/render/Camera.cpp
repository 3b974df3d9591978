/*
 * Converts between world units and screen pixels, and keeps a list of the live cameras. A Camera
 * builds a fresh CameraView from its object's position and the current screen size for each
 * conversion, so nothing needs updating after a move or resize. Camera::main() picks from the
 * list, which constructors and destructors maintain.
 */
#include "platform/render/Camera.h"

#include "platform/core/Screen.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Vec2 CameraView::WorldToScreen(Vec3 world) const noexcept {
    const float ppu = PixelsPerUnit();
    // On a 540 by 960 screen with size 5 a unit is 96 pixels, so with the centre at the origin
    // world (1, 2) lands on (366, 288). Y is subtracted because it grows downwards on screen.
    return {screenWidth * 0.5f + (world.x - center.x) * ppu, screenHeight * 0.5f - (world.y - center.y) * ppu};
}

Vec3 CameraView::ScreenToWorld(Vec2 screen, float z) const noexcept {
    const float ppu = PixelsPerUnit();
    return {center.x + (screen.x - screenWidth * 0.5f) / ppu, center.y + (screenHeight * 0.5f - screen.y) / ppu, z};
}

CameraView CameraView::Default() noexcept {
    CameraView v;
    // At least 1, so that a screen without a size cannot make the scale zero and ScreenToWorld()
    // divide by it.
    v.screenWidth = static_cast<float>(std::max(1, Screen::width()));
    v.screenHeight = static_cast<float>(std::max(1, Screen::height()));
    return v;
}

Camera::Camera() {
    Cameras().push_back(this);
}

Camera::~Camera() {
    std::erase(Cameras(), this);
}

CameraView Camera::view() const {
    CameraView v = CameraView::Default();
    v.orthographicSize = orthographicSize;
    // A camera not attached to an object looks at the origin.
    if (gameObject() != nullptr) {
        const Vec3 p = transform().position();
        v.center = {p.x, p.y};
    }
    return v;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return view().ScreenToWorld({screen.x, screen.y}, screen.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 s = view().WorldToScreen(world);
    return {s.x, s.y, world.z};
}

Camera* Camera::main() {
    // The list is in order of construction, so of several usable cameras the oldest wins.
    for (Camera* c : Cameras()) {
        if (!c->isDestroying() && c->gameObject() != nullptr && c->isActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

} // namespace Engine
