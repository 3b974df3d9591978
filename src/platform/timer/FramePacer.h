// Keeps a windowed game to at most a fixed frame rate: after each frame it sleeps what is left of the frame's
// slot, measured against a running deadline so that rounded sleeps do not add up to a faster rate. A hidden or
// minimised window waits for its events instead. An unpaced pacer (headless runs, fixed-step tools) never
// waits. The clock and the waits are injected so tests drive it without real time.
#pragma once

#include <chrono>
#include <functional>

namespace Engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    struct Sources {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
        // Returns when an event arrives or the time is up.
        std::function<void(Clock::duration)> waitForEvents;
    };
    // The steady clock, a thread sleep (not a busy wait) and no event wait.
    [[nodiscard]] static Sources RealTime();

    // A hidden window still wakes this often, so transfers and timers keep going.
    static constexpr std::chrono::milliseconds kHiddenWait{250};

    FramePacer(bool paced, double framesPerSecond, Sources sources);

    // Called once after every frame; `shown` is false while the window is hidden or minimised.
    void EndFrame(bool shown);

    [[nodiscard]] bool paced() const noexcept { return m_paced; }
    [[nodiscard]] Clock::duration period() const noexcept { return m_period; }

private:
    bool m_paced;
    Clock::duration m_period;
    Sources m_sources;
    bool m_started = false;
    Clock::time_point m_deadline{}; // when the next frame may start
};

} // namespace Engine
