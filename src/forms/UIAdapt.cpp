/*
 * Sets one scale on all three axes of a node from the screen's size.
 */
#include "forms/UIAdapt.h"

#include "platform/core/Screen.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace Korvani::Plinthra {

float UIAdapt::ScaleFor(float scale, bool limitScale, int width, int height) {
    if (width <= 0 || height <= 0) {
        return scale;
    }
    // 1536 x 2048 gives 1.6 / 2.133, or 0.75; 1080 x 2160 gives 1.125, which the limit cuts to 1.
    const float factor = scale * (static_cast<float>(height) / 1280.0f) / (static_cast<float>(width) / 720.0f);
    return limitScale ? std::min(factor, 1.0f) : factor;
}

void UIAdapt::RectAdapt() {
    const float s = ScaleFor(scale, limitScale, Engine::Screen::width(), Engine::Screen::height());
    transform().localScale = {s, s, s};
}

} // namespace Korvani::Plinthra
