// Fits a panel to the screen's safe area by setting its anchors to the safe area's share of its canvas, and
// fits it again whenever the screen turns or reports another safe area.
#pragma once

#include "platform/core/Screen.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Korvani::Plinthra {

class SafeArea : public Engine::Behaviour {
public:
    Engine::WeakRef<Engine::Canvas> canvas; // the nearest one above when not set
    Engine::WeakRef<Engine::RectTransform> panelSafeArea;
    Engine::ScreenRect currentSafeArea{};
    // Starts as automatic rotation, which no screen reports, so the first frame always fits.
    Engine::ScreenOrientation currentOrientation = Engine::ScreenOrientation::AutoRotation;

    void Start() override;
    void Update() override;
    void ApplySafeArea();
};

} // namespace Korvani::Plinthra
