/*
 * Queues events, delivers them to handlers by event id, and hands each event back through its
 * release function. Fire stores an event with the current frame number and Update delivers it in a
 * later frame, while FireNow goes straight to Deliver; both paths end in Release, so a caller must
 * not use an event after delivery. The m_delivering depth is shared by Deliver and Unsubscribe and
 * decides when removed handlers may be erased.
 */
#include "platform/framework/GameEvent.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <exception>

namespace Framework {

void GameEventArgs::Release() {
    if (m_release != nullptr) {
        auto release = m_release;
        // Cleared before the call because the object may then sit in its pool; Acquire sets it
        // again on the next use.
        m_release = nullptr;
        release(this);
    } else {
        delete this;
    }
}

SubscriptionId EventComponent::Subscribe(int eventId, EventHandler handler) {
    std::uint64_t id = m_nextId++;
    m_handlers[eventId].push_back({id, std::move(handler)});
    return {id};
}

void EventComponent::Unsubscribe(SubscriptionId id) {
    for (auto& [eventId, list] : m_handlers) {
        for (auto& h : list) {
            if (h.id == id.value) {
                // Only marked here: erasing during a delivery would shift the indexes Deliver is
                // walking.
                h.removed = true;
                h.fn = nullptr;
            }
        }
        if (m_delivering == 0) {
            std::erase_if(list, [](const Handler& h) { return h.removed; });
        }
    }
}

int EventComponent::HandlerCount(int eventId) const {
    auto it = m_handlers.find(eventId);
    if (it == m_handlers.end()) {
        return 0;
    }
    int n = 0;
    for (const auto& h : it->second) {
        n += h.removed ? 0 : 1;
    }
    return n;
}

void EventComponent::Fire(void* sender, GameEventArgs* e) {
    if (e == nullptr) {
        return;
    }
    m_queue.push_back({sender, e, Engine::Time::frameCount()});
}

void EventComponent::FireNow(void* sender, GameEventArgs* e) {
    if (e == nullptr) {
        return;
    }
    Deliver(sender, e);
}

void EventComponent::Deliver(void* sender, GameEventArgs* e) {
    ++m_delivering;
    auto it = m_handlers.find(e->Id());
    if (it != m_handlers.end()) {
        // Handlers added during this delivery are past `count` and wait for the next event.
        const std::size_t count = it->second.size();
        for (std::size_t i = 0; i < count; ++i) {
            auto& list = m_handlers[e->Id()];
            if (i >= list.size() || list[i].removed || !list[i].fn) {
                continue;
            }
            // Runs a copy, since the handler may unsubscribe itself, which nulls the stored
            // function, or subscribe another, which may reallocate the list.
            EventHandler fn = list[i].fn;
            try {
                fn(sender, *e);
            } catch (const std::exception& ex) {
                Engine::Log::Write(Engine::LogLevel::Exception, "Event", ex.what());
            }
        }
    }
    --m_delivering;
    // A handler may call FireNow, which nests deliveries; only the outermost one, back at depth 0,
    // erases marked handlers.
    if (m_delivering == 0) {
        for (auto& [id, list] : m_handlers) {
            std::erase_if(list, [](const Handler& h) { return h.removed; });
        }
    }
    e->Release();
}

void EventComponent::Update() {
    // Only events fired before this frame: those fired now wait exactly one update.
    const std::int64_t frame = Engine::Time::frameCount();
    std::vector<Queued> due;
    std::vector<Queued> later;
    for (auto& q : m_queue) {
        (q.frame < frame ? due : later).push_back(q);
    }
    // Replaced before delivering, so an event fired by a handler joins the new queue and not the
    // batch being walked.
    m_queue = std::move(later);
    for (auto& q : due) {
        Deliver(q.sender, q.e);
    }
}

void EventComponent::OnDestroy() {
    // Events still queued are released without being delivered.
    for (auto& q : m_queue) {
        q.e->Release();
    }
    m_queue.clear();
    m_handlers.clear();
    FrameworkComponent::OnDestroy();
}

void EventSubscriptions::Add(int eventId, EventHandler handler) {
    if (EventComponent* events = Events()) {
        m_ids.push_back(events->Subscribe(eventId, std::move(handler)));
    }
}

void EventSubscriptions::Clear() {
    if (EventComponent* events = Events()) {
        for (auto id : m_ids) {
            events->Unsubscribe(id);
        }
    }
    m_ids.clear();
}

EventComponent* Events() {
    return Components::Get<EventComponent>();
}

} // namespace Framework
