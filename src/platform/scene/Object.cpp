/*
 * Hands out a slot index and generation per object, reusing freed slots, and raises the generation
 * on destruction so that handles to the old object stop matching.
 */
#include "platform/scene/Object.h"

#include <vector>

namespace Engine {
Object::Object() {
    std::uint32_t index;
    if (!s_free.empty()) {
        index = s_free.back();
        s_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s_slots.size());
        s_slots.emplace_back();
    }
    s_slots[index].alive = true;
    m_handle = {index, s_slots[index].generation};
}

Object::~Object() {
    HandleSlot& slot = s_slots[m_handle.index];
    slot.alive = false;
    ++slot.generation;
    s_free.push_back(m_handle.index);
}

} // namespace Engine
