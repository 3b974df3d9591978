/*
 * Builds delays and intervals on the engine's one-shot timers. The handle and the timer's callback
 * share one State, through which Dispose reaches a pending callback and IsActive learns that a
 * delay has fired. An interval is a chain of single timers, each set up after the previous action
 * returns.
 */
#include "frame/DelayUtils.h"

#include "forms/MaskForm.h"
#include "frame/DebugUtils.h"

namespace Korvani::Plinthra {

struct DelayHandle::State {
    Engine::TimerHandle timer;
    bool disposed = false;
    bool finished = false;
};

void DelayHandle::Dispose() noexcept {
    if (m_state) {
        m_state->disposed = true;
        m_state->timer.Cancel();
    }
}

bool DelayHandle::IsActive() const noexcept {
    return m_state && !m_state->disposed && !m_state->finished;
}

namespace {
// Stops exceptions from leaving the timer callback. In an interval this also keeps the chain
// alive, since a throwing action would otherwise skip the next ScheduleNext.
void RunGuarded(const std::function<void()>& action) {
    if (!action) {
        return;
    }
    try {
        action();
    } catch (const std::exception& ex) {
        DebugUtils::Warning("DelayUtils", ex.what());
    } catch (...) {
        DebugUtils::Warning("DelayUtils", "a delayed action failed");
    }
}

void ScheduleNext(const std::shared_ptr<DelayHandle::State>& state, double second,
                  const std::shared_ptr<std::function<void()>>& action) {
    // The timer holds the state, not the caller: an interval whose handle is dropped keeps running.
    state->timer = Engine::Timers::After(second, [state, second, action] {
        if (state->disposed) {
            return;
        }
        RunGuarded(*action);
        // Checked again because the action may have disposed its own interval.
        if (!state->disposed) {
            ScheduleNext(state, second, action);
        }
    });
}
} // namespace

DelayHandle DelayUtils::Delay(float second, std::function<void()> action, bool showMask) {
    if (showMask) {
        MaskForm::Show();
    }
    auto state = std::make_shared<DelayHandle::State>();
    state->timer = Engine::Timers::After(second, [state, showMask, action = std::move(action)] {
        // Set before the action runs, so IsActive is already false inside it.
        state->finished = true;
        if (showMask) {
            MaskForm::Hide();
        }
        RunGuarded(action);
    });
    return DelayHandle(state);
}

DelayHandle DelayUtils::Interval(float second, std::function<void()> action, bool firstCall) {
    if (firstCall) {
        // Runs before the handle exists, so this first call cannot cancel the interval.
        RunGuarded(action);
    }
    auto state = std::make_shared<DelayHandle::State>();
    ScheduleNext(state, second, std::make_shared<std::function<void()>>(std::move(action)));
    return DelayHandle(state);
}

} // namespace Korvani::Plinthra
