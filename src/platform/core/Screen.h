// The screen as the game lays out against it: 540x960 game pixels in portrait, and the safe area.
#pragma once

namespace Engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    [[nodiscard]] static int width() noexcept;
    [[nodiscard]] static int height() noexcept;
    // In pixels from the lower-left corner (y up), as the interface lays out; the whole screen unless set.
    [[nodiscard]] static ScreenRect safeArea() noexcept;
    [[nodiscard]] static ScreenOrientation orientation() noexcept;
    static void SetOrientation(ScreenOrientation orientation) noexcept;
    static void SetAutorotateToPortrait(bool allowed) noexcept;
    [[nodiscard]] static bool autorotateToPortrait() noexcept;
    static void SetSleepTimeoutNever(bool never) noexcept;

    static void SetSize(int width, int height) noexcept;
    static void SetSafeArea(const ScreenRect& area) noexcept;
    static void Reset() noexcept;
};

} // namespace Engine
