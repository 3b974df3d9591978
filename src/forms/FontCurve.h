// Lifts a text's letters by a curve of their horizontal position, stretched over the text's width, so a
// title can rise, dip or arch.
#pragma once

#include "platform/tween/AnimationCurve.h"
#include "platform/ui/MeshEffect.h"
#include "platform/ui/RectTransform.h"

namespace Korvani::Plinthra {

class FontCurve : public Engine::MeshEffect {
public:
    Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0, 0, 1, 10);
    float curveMultiplier = 1.0f;
    Engine::WeakRef<Engine::RectTransform> rectTransform;

    void Awake() override;
    void OnEnable() override;
    void ModifyMesh(Engine::UiMesh& mesh) override;

private:
    // The curve's last key moves to the rectangle's width, its slopes scaled with the stretch.
    void FitToWidth();
};

} // namespace Korvani::Plinthra
