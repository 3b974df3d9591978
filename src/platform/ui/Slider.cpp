/*
 * Stretches a fill rectangle by moving its right anchor to the value's share of the range.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Slider::SetValue(float value) {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // The bounds are sorted first because std::clamp needs them in order; NaN and infinities
    // become the lower one.
    m_value = std::isfinite(value) ? std::clamp(value, lo, hi) : lo;
    UpdateFill();
}

float Slider::normalizedValue() const noexcept {
    const float span = maxValue - minValue;
    // A reversed range works too: from 10 to 0, value 4 gives -6 / -10 = 0.6.
    return span == 0.0f ? 0.0f : std::clamp((m_value - minValue) / span, 0.0f, 1.0f);
}

void Slider::UpdateFill() {
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchors({0.0f, fill->anchorMin().y}, {normalizedValue(), fill->anchorMax().y});
    }
}

} // namespace Engine
