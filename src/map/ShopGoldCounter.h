// The diamond counter at the top of the two booster shops: shows the save's diamonds, follows every change
// while the shop is open, and pops in on a level's scene.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Label;
class TemplateInstance;
} // namespace Engine

namespace Korvani::Plinthra {

class ShopGoldCounter {
public:
    // Finds "GoldNode/GoldBg" and its "Text" under the shop's root.
    void Find(const Engine::TemplateInstance& refs);
    // Shows the diamonds and follows them until Unlisten.
    void Listen();
    void Unlisten() { m_events.Clear(); }
    void Refresh();
    // Only where the active scene's name has "Game" in it.
    void Pop();
    void Stop();
    void Hide();

    [[nodiscard]] Engine::GameObject* node() const noexcept { return m_node.Get(); }
    [[nodiscard]] Engine::Label* text() const noexcept { return m_text.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_node;
    Engine::WeakRef<Engine::Label> m_text;
    Engine::Sequence m_goldSeq;
    Framework::EventSubscriptions m_events;
};

} // namespace Korvani::Plinthra
