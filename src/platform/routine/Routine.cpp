/*
 * Runs coroutines across frames from one shared list of entries. Start takes the coroutine out of
 * its Routine, lists it and runs it to its first co_await; there await_transform stores in the
 * promise what to wait for, and later Tick calls resume it once that wait is over. The list owns
 * the started coroutines, so removing an entry goes with destroying its handle. Stopping only sets
 * a flag, and Start or Tick destroys the coroutine afterwards.
 */
#include "platform/routine/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Behaviour.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {
struct Entry {
    std::uint64_t id = 0;
    Routine::Handle handle;
    bool hasOwner = false;
    WeakRef<Behaviour> owner;
    const Behaviour* ownerKey = nullptr;
    bool stopped = false;
    bool running = false;
};
std::vector<Entry> g_entries;
// Starts at 1 because a RoutineId of 0 stands for no routine.
std::uint64_t g_nextId = 1;

bool Ready(const Routine::WaitState& w) {
    using Kind = Routine::WaitState::Kind;
    switch (w.kind) {
    case Kind::None:
        return true;
    case Kind::Frame:
        return Time::frameCount() > w.frame;
    case Kind::Scaled:
        return Time::time() >= w.until;
    case Kind::Real:
        return Time::unscaledTime() >= w.until;
    case Kind::Condition:
        return !w.condition || w.condition();
    case Kind::Child:
        return !w.childDone || *w.childDone;
    }
    return true;
}

// Entries are appended with rising ids and removed without reordering, so they stay sorted by id.
Entry* Find(std::uint64_t id) {
    const auto it = std::lower_bound(g_entries.begin(), g_entries.end(), id,
                                     [](const Entry& e, std::uint64_t wanted) { return e.id < wanted; });
    return it != g_entries.end() && it->id == id ? &*it : nullptr;
}
} // namespace

// Ends the routine instead of letting the exception out of resume(): the coroutine goes on to its
// final suspend, and the done flag releases a parent that waits for it.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& ex) {
        Log::Write(LogLevel::Exception, "Routine", ex.what());
    } catch (...) {
        Log::Write(LogLevel::Exception, "Routine", "unknown exception");
    }
    *done = true;
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) noexcept {
    wait = {};
    wait.kind = WaitState::Kind::Frame;
    // Ready needs a larger count, so a wait begun in frame 7 is passed over by a Tick in frame 7
    // and ends in frame 8.
    wait.frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) noexcept {
    wait = {};
    wait.kind = WaitState::Kind::Scaled;
    wait.until = Time::time() + s.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds s) noexcept {
    wait = {};
    wait.kind = WaitState::Kind::Real;
    wait.until = Time::unscaledTime() + s.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(const Until& u) noexcept {
    wait = {};
    wait.kind = WaitState::Kind::Condition;
    // The function made by Until's constructor is owned from here on and freed on return, so an
    // Until is good for one co_await.
    std::unique_ptr<std::function<bool()>> owned(u.Take());
    if (owned) {
        wait.condition = std::move(*owned);
    }
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& child) noexcept {
    wait = {};
    wait.kind = WaitState::Kind::Child;
    Routine::Handle h = child.Release();
    if (!h) {
        return {};
    }
    // Taken before Start, which may run the child to its end and destroy it; the shared flag
    // outlives the child's promise.
    wait.childDone = h.promise().done;
    // The child belongs to the same owner as the parent, so stopping the owner stops both.
    Behaviour* owner = nullptr;
    for (auto& e : g_entries) {
        if (e.id == id) {
            owner = e.owner.Get();
        }
    }
    // The child's id is higher than the parent's, so Tick visits it later: a child that ends
    // during a pass lets its parent go on in the next one.
    Routines::Start(Routine(h), owner);
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) {
        m_handle.destroy();
    }
}

RoutineId Routines::Start(Routine routine, Behaviour* owner) {
    Routine::Handle h = routine.Release();
    if (!h) {
        return {};
    }
    Entry e;
    e.id = g_nextId++;
    e.handle = h;
    e.hasOwner = owner != nullptr;
    e.owner = owner;
    e.ownerKey = owner;
    // Set before the first resume, because awaiting a child looks up the owner by this id.
    h.promise().id = e.id;
    std::uint64_t id = e.id;
    g_entries.push_back(std::move(e));
    // The first segment runs inside the call. The vector may grow while it runs, so look the entry up again.
    Entry* entry = Find(id);
    entry->running = true;
    h.resume();
    entry = Find(id);
    entry->running = false;
    if (h.done() || entry->stopped) {
        h.destroy();
        std::erase_if(g_entries, [id](const Entry& x) { return x.id == id; });
        return {id};
    }
    return {id};
}

void Routines::Stop(RoutineId id) {
    if (Entry* e = Find(id.value)) {
        e->stopped = true;
    }
}

void Routines::StopAll(const Behaviour* owner) {
    for (auto& e : g_entries) {
        // The address is only compared, not followed, so it may outlast the owner; hasOwner keeps
        // a null argument from matching ownerless routines.
        if (e.hasOwner && e.ownerKey == owner) {
            e.stopped = true;
        }
    }
}

bool Routines::IsRunning(RoutineId id) {
    Entry* e = Find(id.value);
    return e != nullptr && !e->stopped && !e->handle.done();
}

int Routines::Count() {
    return static_cast<int>(
        std::count_if(g_entries.begin(), g_entries.end(), [](const Entry& e) { return !e.stopped; }));
}

void Routines::Tick() {
    // Routines started during this pass already ran their first segment.
    const std::size_t count = g_entries.size();
    // Ids are copied because a resumed routine may start others, and a growing list would leave
    // pointers into it dangling.
    std::vector<std::uint64_t> ids;
    ids.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        ids.push_back(g_entries[i].id);
    }
    for (std::uint64_t id : ids) {
        Entry* e = Find(id);
        if (e == nullptr || e->stopped) {
            continue;
        }
        if (e->hasOwner) {
            Behaviour* owner = e->owner.Get();
            if (owner == nullptr || owner->isDestroying()) {
                e->stopped = true;
                continue;
            }
            // A routine waits while its owner is switched off, as the owner's updates do.
            if (!owner->isActiveAndEnabled()) {
                // Deadlines are absolute and keep running meanwhile: Seconds(2) begun at 10 ends
                // on the first Tick with the owner back on, if time has reached 12 by then.
                continue;
            }
        }
        if (!Ready(e->handle.promise().wait)) {
            continue;
        }
        Routine::Handle h = e->handle;
        e->running = true;
        h.promise().wait = {};
        h.resume();
        e = Find(id);
        e->running = false;
        if (h.done()) {
            e->stopped = true;
        }
    }
    // Destroy finished and stopped routines outside the pass; destroying runs their locals' destructors.
    std::vector<Routine::Handle> dead;
    std::erase_if(g_entries, [&dead](const Entry& e) {
        // A coroutine that is still executing must not be destroyed, so its entry stays for a
        // later Tick.
        if (e.stopped && !e.running) {
            dead.push_back(e.handle);
            return true;
        }
        return false;
    });
    for (auto h : dead) {
        h.destroy();
    }
}

void Routines::Clear() {
    std::vector<Routine::Handle> all;
    for (auto& e : g_entries) {
        all.push_back(e.handle);
    }
    // Emptied before destroying, so destructors that call back into Routines do not meet dead
    // handles.
    g_entries.clear();
    for (auto h : all) {
        h.destroy();
    }
}

} // namespace Engine
