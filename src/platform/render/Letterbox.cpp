#include "platform/render/Letterbox.h"

#include <algorithm>

namespace Engine {

Letterbox Letterbox::Fit(int gameW, int gameH, int areaW, int areaH) noexcept {
    if (gameW <= 0 || gameH <= 0 || areaW <= 0 || areaH <= 0) {
        return {};
    }
    const float scale = std::min(static_cast<float>(areaW) / static_cast<float>(gameW),
                                 static_cast<float>(areaH) / static_cast<float>(gameH));
    return {scale, (static_cast<float>(areaW) - static_cast<float>(gameW) * scale) * 0.5f,
            (static_cast<float>(areaH) - static_cast<float>(gameH) * scale) * 0.5f};
}

} // namespace Engine
