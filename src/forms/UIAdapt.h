// Scales a node for the screen's proportions against the 720 x 1280 reference: smaller on screens wider
// than 9:16, larger on taller ones unless capped at 1.
#pragma once

#include "platform/scene/Behaviour.h"

namespace Korvani::Plinthra {

class UIAdapt : public Engine::Behaviour {
public:
    bool limitScale = true;
    float scale = 1.0f;

    void Start() override { RectAdapt(); }
    void RectAdapt();
    // The uniform scale for a screen of w x h pixels.
    [[nodiscard]] static float ScaleFor(float scale, bool limitScale, int width, int height);
};

} // namespace Korvani::Plinthra
