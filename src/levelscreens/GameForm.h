// The level screen: holds the board's layers (bubbles, smoke, cannons, the guide line) and the shooter's
// slots, builds the level on them, and keeps the play clock's pause time. It opens on its own until forms
// open through the form manager.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

#include <string_view>

namespace Korvani::Plinthra {

class GameForm : public Engine::Behaviour {
public:
    // The template the screen is made from.
    static constexpr std::string_view kAssetName = "Assets/Plinthra/UI/UIForms/board/GameForm.json";
    // Makes the screen in the active scene and opens it; null, with the reason logged, without its template.
    static GameForm* Open();
    // The open level screen, if any.
    [[nodiscard]] static GameForm* Current();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Lowers the mask raised by the level entry and listens to the board until it closes.
    void OnOpen(void* userData);
    // Empties the layers and builds the level and the shooter anew.
    void RefreshUI();
    void Close();

    [[nodiscard]] Engine::GameObject* BubbleLayer() const { return m_bubbleLayer.Get(); }
    [[nodiscard]] Engine::GameObject* SmokeLayer() const { return m_smokeLayer.Get(); }
    [[nodiscard]] Engine::GameObject* CannonLayer() const { return m_cannonLayer.Get(); }
    [[nodiscard]] Engine::GameObject* Line() const { return m_line.Get(); }
    [[nodiscard]] Engine::GameObject* Slot(int index) const;

private:
    Engine::WeakRef<Engine::GameObject> m_bubbleLayer;
    Engine::WeakRef<Engine::GameObject> m_smokeLayer;
    Engine::WeakRef<Engine::GameObject> m_cannonLayer;
    Engine::WeakRef<Engine::GameObject> m_line;
    Engine::WeakRef<Engine::GameObject> m_bot;
    Engine::WeakRef<Engine::GameObject> m_slots[3];
    Framework::EventSubscriptions m_events;
};

} // namespace Korvani::Plinthra
