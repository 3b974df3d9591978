/*
 * Fits one rectangle inside another without changing its shape, either as a scale with centring
 * offsets or as a whole-pixel size, after handling sizes of zero or less.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>

namespace Engine {

Letterbox Letterbox::Fit(int gameW, int gameH, int areaW, int areaH) noexcept {
    if (gameW <= 0 || gameH <= 0 || areaW <= 0 || areaH <= 0) {
        // The default scale of 1 keeps ToGameX and ToGameY from dividing by zero.
        return {};
    }
    // The smaller ratio fits both sides: 720x1280 in 1920x1080 takes 0.84375, leaving 656.25 left
    // and right.
    const float scale = std::min(static_cast<float>(areaW) / static_cast<float>(gameW),
                                 static_cast<float>(areaH) / static_cast<float>(gameH));
    return {scale, (static_cast<float>(areaW) - static_cast<float>(gameW) * scale) * 0.5f,
            (static_cast<float>(areaH) - static_cast<float>(gameH) * scale) * 0.5f};
}

Letterbox::Size Letterbox::LargestWindow(int gameW, int gameH, int areaW, int areaH) noexcept {
    if (gameW <= 0 || gameH <= 0) {
        return {};
    }
    if (areaW <= 0 || areaH <= 0) {
        return {gameW, gameH};
    }
    // Integer arithmetic keeps the shape exact: the height follows the width rounded down, never past the area.
    const long long w = std::min<long long>(areaW, static_cast<long long>(areaH) * gameW / gameH);
    const long long h = w * gameH / gameW;
    // Extreme shapes can round a side down to 0, so 1 is the least returned.
    return {static_cast<int>(std::max<long long>(w, 1)), static_cast<int>(std::max<long long>(h, 1))};
}

} // namespace Engine
