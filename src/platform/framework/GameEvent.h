// Game events: one class per event with a class-wide id, taken from a pool, fired with a sender and
// delivered on the main thread one update after firing (FireNow delivers at once). Subscribing and
// unsubscribing during delivery is safe: a handler removed during delivery is not called afterwards,
// one added during delivery hears from the next event on.
#pragma once

#include "platform/core/TypeName.h"
#include "platform/framework/FrameworkComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Framework {

class GameEventArgs {
public:
    virtual ~GameEventArgs() = default;
    [[nodiscard]] virtual int Id() const noexcept = 0;
    // Back to the state of a fresh object, before the object returns to its pool.
    virtual void Clear() = 0;
    void Release();

protected:
    GameEventArgs() = default;

private:
    template <class> friend class GameEventArgsOf;
    void (*m_release)(GameEventArgs*) = nullptr;
};

// Pools of reusable objects, one per type.
class ReferencePool {
public:
    template <class T> static T* Acquire() {
        auto& pool = Pool<T>();
        if (!pool.empty()) {
            T* t = pool.back().release();
            pool.pop_back();
            return t;
        }
        return new T();
    }
    template <class T> static void Release(T* object) {
        if (object == nullptr) {
            return;
        }
        object->Clear();
        Pool<T>().emplace_back(object);
    }
    template <class T> [[nodiscard]] static std::size_t UnusedCount() { return Pool<T>().size(); }

private:
    template <class T> static std::vector<std::unique_ptr<T>>& Pool() {
        static std::vector<std::unique_ptr<T>> pool;
        return pool;
    }
};

// Derive events from this: `class StartGameEventArgs : public GameEventArgsOf<StartGameEventArgs>`.
template <class T> class GameEventArgsOf : public GameEventArgs {
public:
    static inline const int EventId = static_cast<int>(std::hash<std::string>{}(Engine::TypeName<T>()) & 0x7fffffff);
    [[nodiscard]] int Id() const noexcept override { return EventId; }

    // A pooled object, returned to the pool after its delivery.
    static T* Acquire() {
        T* t = ReferencePool::Acquire<T>();
        t->m_release = [](GameEventArgs* e) { ReferencePool::Release(static_cast<T*>(e)); };
        return t;
    }
};

using EventHandler = std::function<void(void* sender, GameEventArgs& e)>;

struct SubscriptionId {
    std::uint64_t value = 0;
    explicit operator bool() const noexcept { return value != 0; }
};

class EventComponent : public FrameworkComponent {
public:
    SubscriptionId Subscribe(int eventId, EventHandler handler);
    void Unsubscribe(SubscriptionId id);
    [[nodiscard]] int HandlerCount(int eventId) const;

    // Takes ownership of `e`; it goes back to its pool after delivery.
    void Fire(void* sender, GameEventArgs* e);
    void FireNow(void* sender, GameEventArgs* e);

    void Update() override;
    void OnDestroy() override;
    [[nodiscard]] std::size_t QueuedCount() const noexcept { return m_queue.size(); }

private:
    struct Handler {
        std::uint64_t id;
        EventHandler fn;
        bool removed = false;
    };
    struct Queued {
        void* sender;
        GameEventArgs* e;
        std::int64_t frame;
    };
    void Deliver(void* sender, GameEventArgs* e);

    std::unordered_map<int, std::vector<Handler>> m_handlers;
    std::vector<Queued> m_queue;
    std::uint64_t m_nextId = 1;
    int m_delivering = 0;
};

// Holds a form's or manager's subscriptions and drops them all at once (on close or destruction).
class EventSubscriptions {
public:
    EventSubscriptions() = default;
    EventSubscriptions(const EventSubscriptions&) = delete;
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;
    ~EventSubscriptions() { Clear(); }
    void Add(int eventId, EventHandler handler);
    template <class T> void On(std::function<void(void* sender, T& e)> handler) {
        Add(T::EventId, [h = std::move(handler)](void* sender, GameEventArgs& e) { h(sender, static_cast<T&>(e)); });
    }
    void Clear();
    [[nodiscard]] bool Empty() const noexcept { return m_ids.empty(); }

private:
    std::vector<SubscriptionId> m_ids;
};

// The event component of the running game, or null before start-up and after shutdown.
EventComponent* Events();

} // namespace Framework
