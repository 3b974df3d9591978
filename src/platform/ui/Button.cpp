/*
 * Keeps a button's click listeners under ids and runs them when a click arrives while the button
 * is active and interactable.
 */
#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"

namespace Engine {

int Button::AddListener(std::function<void()> listener) {
    const int id = m_nextId++;
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

void Button::RemoveListener(int id) {
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

void Button::RemoveAllListeners() {
    m_listeners.clear();
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::Resolve(gameObject()).interactable;
}

void Button::Invoke() {
    // Runs over a copy, so a listener that adds or removes others cannot upset this loop; the weak
    // reference ends the round once a listener has destroyed the button.
    const std::vector<Listener> listeners = m_listeners;
    const WeakRef<Button> self(this);
    for (const Listener& l : listeners) {
        if (!self) {
            return;
        }
        if (l.fn) {
            l.fn();
        }
    }
}

void Button::OnPointerClick(PointerEventData& /*data*/) {
    if (isActiveAndEnabled() && IsInteractable()) {
        Invoke();
    }
}

} // namespace Engine
