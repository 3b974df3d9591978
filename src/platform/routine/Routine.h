// Multi-frame tasks on the main thread as C++20 coroutines. A function returning Routine may
// `co_await NextFrame()`, `co_await Seconds(t)` (scaled time), `co_await RealSeconds(t)`, `co_await Until(pred)`
// or another Routine. Started through Behaviour::StartRoutine (owned by the behaviour and stopped with it) or
// Routines::Start (no owner). The body runs at once up to its first wait, like a normal call.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace Engine {

struct NextFrame {};
struct Seconds {
    double seconds = 0;
};
struct RealSeconds {
    double seconds = 0;
};
// Waits until the predicate holds, checked once a frame. g++ 12 copies and destroys a lambda written inside a
// co_await expression more than once, so the predicate may capture only what needs no destruction (this, pointers,
// references, numbers, WeakRefs); anything else is refused when it compiles.
class Until {
public:
    template <class F> explicit Until(F&& predicate) : m_condition(new std::function<bool()>(predicate)) {
        static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                      "capture only pointers, references or plain values in an Until predicate");
    }
    [[nodiscard]] std::function<bool()>* Take() const noexcept { return m_condition; }

private:
    std::function<bool()>* m_condition;
};

class Routine {
public:
    struct WaitState {
        enum class Kind { None, Frame, Scaled, Real, Condition, Child } kind = Kind::None;
        std::int64_t frame = 0;
        double until = 0;
        std::function<bool()> condition;
        std::shared_ptr<bool> childDone;
    };

    struct promise_type {
        WaitState wait;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        std::uint64_t id = 0;

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept { *done = true; }
        void unhandled_exception() noexcept;

        std::suspend_always await_transform(NextFrame) noexcept;
        std::suspend_always await_transform(Seconds s) noexcept;
        std::suspend_always await_transform(RealSeconds s) noexcept;
        std::suspend_always await_transform(const Until& u) noexcept;
        std::suspend_always await_transform(Routine&& child) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) noexcept : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    [[nodiscard]] Handle Release() noexcept {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }

private:
    Handle m_handle;
};

// Identifies a started routine; stopping a finished or unknown routine does nothing.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const noexcept { return value != 0; }
};

class Behaviour;

class Routines {
public:
    static RoutineId Start(Routine routine, Behaviour* owner = nullptr);
    static void Stop(RoutineId id);
    static void StopAll(const Behaviour* owner);
    [[nodiscard]] static bool IsRunning(RoutineId id);
    [[nodiscard]] static int Count();

    // Driven by the frame loop once per frame, after the behaviours' updates.
    static void Tick();
    static void Clear();
};

} // namespace Engine
