// A tappable interface node: calls its click listeners when a pointer is pressed and released on it, while
// it is enabled, interactable and not made non-interactable by an alpha group above it.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/PointerEvents.h"

#include <functional>
#include <vector>

namespace Engine {

class Button : public Behaviour, public PointerClickHandler, public PointerDownHandler {
public:
    bool interactable = true;

    // Returns an id for RemoveListener.
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    [[nodiscard]] std::size_t listenerCount() const noexcept { return m_listeners.size(); }

    [[nodiscard]] bool IsInteractable() const;
    // Runs every listener, in the order added; one may remove listeners or destroy the button meanwhile.
    void Invoke();

    void OnPointerClick(PointerEventData& data) override;
    // Takes the press itself, so that a parent listening to presses does not take the button's click away.
    void OnPointerDown(PointerEventData& /*data*/) override {}

private:
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> m_listeners;
    int m_nextId = 1;
};

} // namespace Engine
