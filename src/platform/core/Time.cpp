/*
 * Keeps the frame clock in one shared struct that BeginFrame advances and the getters read. The
 * fixed-step flag changes only what deltaTime returns; the running times do not move during a
 * fixed step.
 */
#include "platform/core/Time.h"

namespace Engine {
namespace {
struct State {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float scale = 1.0f;
    std::int64_t frames = 0;
    bool inFixed = false;
};
State g;
} // namespace

float Time::deltaTime() noexcept {
    // At scale 0.5 a fixed step reports 0.01 seconds, whatever the frame's own delta is.
    return g.inFixed ? kFixedDeltaTime * g.scale : g.delta;
}
float Time::unscaledDeltaTime() noexcept {
    return g.unscaledDelta;
}
double Time::time() noexcept {
    return g.time;
}
double Time::unscaledTime() noexcept {
    return g.unscaledTime;
}
float Time::timeScale() noexcept {
    return g.scale;
}
void Time::SetTimeScale(float scale) noexcept {
    // Written so that NaN, which fails the comparison, also becomes 0.
    g.scale = scale > 0.0f ? scale : 0.0f;
}
std::int64_t Time::frameCount() noexcept {
    return g.frames;
}
bool Time::inFixedStep() noexcept {
    return g.inFixed;
}

void Time::BeginFrame(float unscaledDelta) noexcept {
    if (unscaledDelta < 0.0f) {
        unscaledDelta = 0.0f;
    }
    // A stall (debugger, window drag) must not become one huge step.
    if (unscaledDelta > 0.25f) {
        unscaledDelta = 0.25f;
    }
    // Both clocks use the limited value: a 3 second stall at scale 0.5 adds 0.25 to unscaledTime
    // and 0.125 to time.
    g.unscaledDelta = unscaledDelta;
    g.delta = unscaledDelta * g.scale;
    g.unscaledTime += unscaledDelta;
    g.time += g.delta;
    ++g.frames;
}

void Time::SetInFixedStep(bool inStep) noexcept {
    g.inFixed = inStep;
}
void Time::Reset() noexcept {
    g = State{};
}

} // namespace Engine
