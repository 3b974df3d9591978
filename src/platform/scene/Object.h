// The base of scene objects and components, and the generation-checked weak handles that tell whether
// an object is still alive. Anything that may outlive its target holds a WeakRef, never a raw pointer.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const Handle&, const Handle&) = default;
};

// The liveness of one handle index: a handle is alive while its slot is and the generations agree.
struct HandleSlot {
    std::uint32_t generation = 1;
    bool alive = false;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] Handle handle() const noexcept { return m_handle; }
    // True from the Destroy call until the object is gone at the end of the frame.
    [[nodiscard]] bool isDestroying() const noexcept { return m_destroying; }

    // Inline: the board asks this several times for every cell it visits.
    [[nodiscard]] static bool IsAlive(Handle handle) noexcept {
        return handle.index != 0 && handle.index < s_slots.size() && s_slots[handle.index].alive &&
               s_slots[handle.index].generation == handle.generation;
    }

private:
    friend class World;
    // Slot 0 is never used, so a default Handle is never alive.
    static inline std::vector<HandleSlot> s_slots = std::vector<HandleSlot>(1);
    static inline std::vector<std::uint32_t> s_free;
    Handle m_handle;
    bool m_destroying = false;
};

template <class T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) noexcept : m_ptr(object), m_handle(object != nullptr ? object->handle() : Handle{}) {}

    [[nodiscard]] T* Get() const noexcept { return m_ptr != nullptr && Object::IsAlive(m_handle) ? m_ptr : nullptr; }
    T* operator->() const noexcept { return Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    void Reset() noexcept {
        m_ptr = nullptr;
        m_handle = {};
    }
    // Identity, even after the object is gone.
    [[nodiscard]] bool Is(const T* object) const noexcept { return m_ptr == object && m_ptr != nullptr; }
    // Whether this names `object`, which the caller knows to be alive, so no liveness lookup is needed.
    [[nodiscard]] bool Names(const T& object) const noexcept { return m_handle == object.handle(); }
    friend bool operator==(const WeakRef& a, const WeakRef& b) noexcept { return a.m_handle == b.m_handle; }

private:
    T* m_ptr = nullptr;
    Handle m_handle;
};

} // namespace Engine
