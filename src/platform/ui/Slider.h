// A bar that shows a value between a minimum and a maximum by stretching its fill rectangle from the left
// edge of its parent to the value's share of it.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

class Slider : public Behaviour {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    WeakRef<RectTransform> fillRect;

    [[nodiscard]] float value() const noexcept { return m_value; }
    // Clamped to the range; the fill follows at once.
    void SetValue(float value);
    [[nodiscard]] float normalizedValue() const noexcept;

    void Start() override { UpdateFill(); }

private:
    void UpdateFill();

    float m_value = 0.0f;
};

} // namespace Engine
