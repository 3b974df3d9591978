// The orthographic portrait camera: converts between world units (y up) and game pixels (origin top-left,
// y down). The interface canvases and the board place things in world space and turn touches into it.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

namespace Engine {

// What a camera sees, as plain numbers: the world point at the screen's centre and half the visible height.
struct CameraView {
    Vec2 center{};
    float orthographicSize = 5.0f; // world units from the centre to the top edge
    float screenWidth = 540.0f;
    float screenHeight = 960.0f;

    [[nodiscard]] float PixelsPerUnit() const noexcept {
        return orthographicSize > 0 ? screenHeight / (2.0f * orthographicSize) : 1.0f;
    }
    [[nodiscard]] Vec2 WorldToScreen(Vec3 world) const noexcept;
    // The world point under a screen point, on the plane z.
    [[nodiscard]] Vec3 ScreenToWorld(Vec2 screen, float z = 0.0f) const noexcept;
    // The view of the current screen with the default framing (centre at the origin).
    [[nodiscard]] static CameraView Default() noexcept;
};

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5.0f;

    // The view from this camera's object at the current screen size.
    [[nodiscard]] CameraView view() const;
    // x, y in game pixels; z is the world depth of the plane hit (screen) or kept (world).
    [[nodiscard]] Vec3 ScreenToWorldPoint(Vec3 screen) const;
    [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world) const;

    // The first enabled camera of the run, or nullptr.
    [[nodiscard]] static Camera* main();
};

} // namespace Engine
