// Where the fixed-size game frame sits in a window of another shape: as large as fits, centred, with bars on
// the sides that are left over. Maps window points back to game pixels for input.
#pragma once

namespace Engine {

struct Letterbox {
    float scale = 1;
    float x = 0; // top-left of the frame in the area
    float y = 0;

    [[nodiscard]] static Letterbox Fit(int gameW, int gameH, int areaW, int areaH) noexcept;
    // The largest window of the game's shape inside an area (a screen's usable part less the window's
    // frame), in whole pixels; the game's own size when the area is unknown (zero or negative).
    struct Size {
        int w = 0;
        int h = 0;
    };
    [[nodiscard]] static Size LargestWindow(int gameW, int gameH, int areaW, int areaH) noexcept;
    [[nodiscard]] float ToGameX(float areaX) const noexcept { return (areaX - x) / scale; }
    [[nodiscard]] float ToGameY(float areaY) const noexcept { return (areaY - y) / scale; }
};

} // namespace Engine
