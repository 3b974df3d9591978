// One-shot delays and repeating intervals on the main thread in scaled game time; a delay may hold the
// input mask while it waits. Nothing becomes due while the time scale is 0.
#pragma once

#include "platform/timer/Timers.h"

#include <functional>
#include <memory>

namespace Korvani::Plinthra {

// Cancels a pending delay or a running interval; an action already running completes.
class DelayHandle {
public:
    DelayHandle() = default;
    void Dispose() noexcept;
    [[nodiscard]] bool IsActive() const noexcept;

    struct State;

private:
    friend class DelayUtils;
    explicit DelayHandle(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

class DelayUtils {
public:
    // After `second` seconds calls back once: lowers the mask when this delay raised it, then runs `action`.
    static DelayHandle Delay(float second, std::function<void()> action, bool showMask);
    // Runs `action` every `second` seconds (and once at once when `firstCall`) until the handle is
    // disposed. Each wait starts after the previous call.
    static DelayHandle Interval(float second, std::function<void()> action, bool firstCall);
};

} // namespace Korvani::Plinthra
