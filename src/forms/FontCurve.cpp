#include "forms/FontCurve.h"

#include <vector>

namespace Korvani::Plinthra {

void FontCurve::Awake() {
    rectTransform = Engine::RectOf(gameObject());
    FitToWidth();
}

void FontCurve::OnEnable() {
    rectTransform = Engine::RectOf(gameObject());
    FitToWidth();
}

void FontCurve::FitToWidth() {
    const Engine::RectTransform* rt = rectTransform.Get();
    if (rt == nullptr || curve.length() == 0) {
        return;
    }
    const float width = rt->size().x;
    const float was = curve.keys().back().time;
    // Slopes are per unit of time: stretched with the curve, so its shape (a straight rise by default) holds
    // over the new width instead of overshooting.
    const float stretch = width > 0 && was > 0 ? was / width : 1.0f;
    std::vector<Engine::Keyframe> keys = curve.keys();
    for (Engine::Keyframe& k : keys) {
        k.inTangent *= stretch;
        k.outTangent *= stretch;
    }
    keys.back().time = width;
    curve = Engine::AnimationCurve(std::move(keys));
}

void FontCurve::ModifyMesh(Engine::UiMesh& mesh) {
    const Engine::RectTransform* rt = rectTransform.Get();
    if (!isActiveAndEnabled() || rt == nullptr) {
        return;
    }
    // Also catches a curve replaced after creation.
    if (curve.length() > 0 && curve.keys().back().time != rt->size().x) {
        FitToWidth();
    }
    const float fromLeft = rt->size().x * rt->pivot().x;
    std::vector<Engine::UiVertex> stream;
    mesh.GetUIVertexStream(stream);
    for (Engine::UiVertex& v : stream) {
        v.position.y += curve.Evaluate(v.position.x + fromLeft) * curveMultiplier;
    }
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(stream);
}

} // namespace Korvani::Plinthra
