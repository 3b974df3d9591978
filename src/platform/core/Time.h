// Frame time as the game sees it: scaled and unscaled deltas, the fixed physics step and the frame count.
#pragma once

#include <cstdint>

namespace Engine {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    [[nodiscard]] static float deltaTime() noexcept; // scaled
    [[nodiscard]] static float unscaledDeltaTime() noexcept;
    [[nodiscard]] static double time() noexcept; // scaled seconds since start
    [[nodiscard]] static double unscaledTime() noexcept;
    [[nodiscard]] static float fixedDeltaTime() noexcept { return kFixedDeltaTime; }
    [[nodiscard]] static float timeScale() noexcept;
    static void SetTimeScale(float scale) noexcept; // negative values become 0
    [[nodiscard]] static std::int64_t frameCount() noexcept;
    [[nodiscard]] static bool inFixedStep() noexcept;

    // Driven by the frame loop.
    static void BeginFrame(float unscaledDelta) noexcept;
    static void SetInFixedStep(bool inStep) noexcept;
    static void Reset() noexcept;
};

} // namespace Engine
