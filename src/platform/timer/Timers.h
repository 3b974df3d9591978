// One-shot and periodic timers on the main thread, each cancelled through the handle it returns.
#pragma once

#include <functional>
#include <memory>

namespace Engine {

class TimerHandle {
public:
    TimerHandle() = default;
    void Cancel() noexcept;
    [[nodiscard]] bool IsActive() const noexcept;

    struct State;

private:
    friend class Timers;
    explicit TimerHandle(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

class Timers {
public:
    // Fires once on the first frame at least `seconds` after now (scaled game time unless `unscaled`).
    static TimerHandle After(double seconds, std::function<void()> action, bool unscaled = false);
    // Fires every `period` seconds, at most once a frame, until cancelled. A period of 0 fires every frame.
    static TimerHandle Every(double period, std::function<void()> action, bool unscaled = false);

    static void Tick();
    static void Clear();
    [[nodiscard]] static int ActiveCount();
};

} // namespace Engine
