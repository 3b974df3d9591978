// The map's side menu; while the map is open it answers the back key: closes itself when open, else asks
// whether to leave the game.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Behaviour.h"

namespace Korvani::Plinthra {

class SidePanel : public Engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    void OnCLickBack();
    void SetOpen(bool open) noexcept { m_open = open; }
    [[nodiscard]] bool IsOpen() const noexcept { return m_open; }

private:
    Framework::EventSubscriptions m_subscriptions;
    bool m_open = false;
};

} // namespace Korvani::Plinthra
