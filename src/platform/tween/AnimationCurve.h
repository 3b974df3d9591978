// A curve of values over time through keys with in and out slopes (cubic Hermite between keys), held flat
// before the first key and after the last.
#pragma once

#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1).
    [[nodiscard]] static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    [[nodiscard]] float Evaluate(float time) const;
    [[nodiscard]] const std::vector<Keyframe>& keys() const noexcept { return m_keys; }
    [[nodiscard]] int length() const noexcept { return static_cast<int>(m_keys.size()); }

private:
    void Sort();
    std::vector<Keyframe> m_keys;
};

} // namespace Engine
