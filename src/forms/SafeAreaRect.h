// Keeps a full-screen panel's top below the screen's unsafe band (a notch or camera cut-out) by moving its
// upper anchor; the rectangle is computed once and shared by every panel until the screen turns.
#pragma once

#include "platform/core/Screen.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/RectTransform.h"

#include <optional>

namespace Korvani::Plinthra {

class SafeAreaRect : public Engine::Behaviour {
public:
    // In screen fractions (x, y, width, height); zero until the first panel computes it.
    static inline Engine::ScreenRect cacheSafeArea{};

    std::optional<Engine::ScreenOrientation> screenOrientation;

    void Awake() override;
    void Start() override;
    void Update() override;

    [[nodiscard]] Engine::ScreenRect ComputeSafeArea();
    void ApplySafeArea(const Engine::ScreenRect& area);

private:
    [[nodiscard]] Engine::RectTransform* Rect();

    Engine::WeakRef<Engine::RectTransform> _rect;
};

} // namespace Korvani::Plinthra
