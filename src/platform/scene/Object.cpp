#include "platform/scene/Object.h"

#include <vector>

namespace Engine {
namespace {
struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
};
std::vector<Slot> g_slots(1); // slot 0 is never used, so a default Handle is never alive
std::vector<std::uint32_t> g_free;
} // namespace

Object::Object() {
    std::uint32_t index;
    if (!g_free.empty()) {
        index = g_free.back();
        g_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(g_slots.size());
        g_slots.emplace_back();
    }
    g_slots[index].alive = true;
    m_handle = {index, g_slots[index].generation};
}

Object::~Object() {
    Slot& slot = g_slots[m_handle.index];
    slot.alive = false;
    ++slot.generation;
    g_free.push_back(m_handle.index);
}

bool Object::IsAlive(Handle handle) noexcept {
    return handle.index != 0 && handle.index < g_slots.size() && g_slots[handle.index].alive &&
           g_slots[handle.index].generation == handle.generation;
}

} // namespace Engine
