/*
 * Turns the enabled flag and the object's active state into paired OnEnable and OnDisable calls.
 */
#include "platform/scene/Behaviour.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Engine {

Transform& Component::transform() const {
    return m_gameObject->transform();
}

bool Behaviour::isActiveAndEnabled() const noexcept {
    return m_enabled && gameObject() != nullptr && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    // While the object is inactive only the flag changes; its later activation calls OnEnable.
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy() || isDestroying()) {
        return;
    }
    if (enabled && !m_enabledCalled) {
        // Marked before the callback, so SetEnabled(false) inside OnEnable still gets its
        // OnDisable.
        MarkEnabledCalled(true);
        OnEnable();
    } else if (!enabled && m_enabledCalled) {
        MarkEnabledCalled(false);
        OnDisable();
    }
}

void Behaviour::MarkEnabledCalled(bool called) {
    m_enabledCalled = called;
    World::Get().SwitchedOnOrOff(this, called);
}

} // namespace Engine
