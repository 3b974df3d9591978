/*
 * Pending timers sit in one global list of shared states, and each handle points at the same
 * state, so a cancel made through a handle is seen by the list. Time is read and due actions are
 * run only from Tick, which afterwards drops the finished entries. There is no locking, so all
 * calls must come from one thread.
 */
#include "platform/timer/Timers.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <exception>
#include <vector>

namespace Engine {

struct TimerHandle::State {
    double due = 0;
    double period = -1; // negative: one-shot
    bool unscaled = false;
    bool cancelled = false;
    bool fired = false;
    std::function<void()> action;
};

namespace {
std::vector<std::shared_ptr<TimerHandle::State>> g_timers;

double Now(bool unscaled) {
    return unscaled ? Time::unscaledTime() : Time::time();
}
} // namespace

void TimerHandle::Cancel() noexcept {
    if (m_state) {
        m_state->cancelled = true;
        // Frees whatever the action captured at once, though the entry may stay in the list until
        // the next sweep.
        m_state->action = nullptr;
    }
}

bool TimerHandle::IsActive() const noexcept {
    return m_state && !m_state->cancelled && !m_state->fired;
}

TimerHandle Timers::After(double seconds, std::function<void()> action, bool unscaled) {
    auto s = std::make_shared<TimerHandle::State>();
    s->due = Now(unscaled) + (seconds > 0 ? seconds : 0);
    s->unscaled = unscaled;
    s->action = std::move(action);
    g_timers.push_back(s);
    return TimerHandle(s);
}

TimerHandle Timers::Every(double period, std::function<void()> action, bool unscaled) {
    auto s = std::make_shared<TimerHandle::State>();
    s->period = period > 0 ? period : 0;
    s->due = Now(unscaled) + s->period;
    s->unscaled = unscaled;
    s->action = std::move(action);
    g_timers.push_back(s);
    return TimerHandle(s);
}

void Timers::Tick() {
    // Timers made by a firing action wait for the next frame.
    auto current = g_timers;
    for (auto& s : current) {
        if (s->cancelled || s->fired) {
            continue;
        }
        double now = Now(s->unscaled);
        // The period test lets a period of 0 through without comparing times.
        if (now < s->due && s->period != 0) {
            continue;
        }
        if (s->period < 0) {
            s->fired = true;
        } else {
            // Stepping from the due time, not from now, stops lateness adding up: with period 1
            // and due 5, firing at 5.3 gives 6, while firing at 7.5 gives 8.5 through the reset
            // below.
            s->due += s->period;
            // After a long pause, do not fire a burst to catch up.
            if (s->due < now) {
                s->due = now + s->period;
            }
        }
        // A copy, because the action may cancel its own timer, which empties the stored function
        // while it is still running.
        auto action = s->action;
        if (s->fired) {
            s->action = nullptr;
        }
        if (action) {
            try {
                action();
            } catch (const std::exception& ex) {
                Log::Write(LogLevel::Exception, "Timer", ex.what());
            }
        }
    }
    std::erase_if(g_timers, [](const auto& s) { return s->cancelled || s->fired; });
}

void Timers::Clear() {
    for (auto& s : g_timers) {
        s->cancelled = true;
        s->action = nullptr;
    }
    g_timers.clear();
}

int Timers::ActiveCount() {
    int n = 0;
    for (auto& s : g_timers) {
        n += (!s->cancelled && !s->fired) ? 1 : 0;
    }
    return n;
}

} // namespace Engine
