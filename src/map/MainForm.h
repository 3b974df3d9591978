// The level map (form 230): a root screen, so the back key sends it the back event. Until the map itself is
// built it shows the map's background and the player's level, and answers the map's events by refreshing.
#pragma once

#include "forms/FormBase.h"
#include "platform/scene/Transform.h"

#include <cstdint>

namespace Engine {
class Label;
}

namespace Korvani::Plinthra {

class AchievementBoard;
class SidePanel;

class MainForm : public FormBase {
public:
    static constexpr int kGMTapsToOpen = 10;
    static constexpr std::int64_t kGMWindowMillis = 5000;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // The hidden developer button: the tenth tap within 5 s of device time opens the developer pass form.
    void OnClickGM();
    // Shows the save's level and diamonds again.
    void Refresh();
    // Where prizes fly: the world position of the life counter (1) or the diamond counter (2), else zero.
    [[nodiscard]] Engine::Vec3 GetResourceNode(int type) const;

    [[nodiscard]] int RefreshCount() const noexcept { return m_refreshes; }
    [[nodiscard]] int GMTapCount() const noexcept { return m_gmClickCount; }
    [[nodiscard]] Engine::Label* levelText() const noexcept { return m_levelText.Get(); }
    [[nodiscard]] SidePanel* sidePanel() const noexcept { return m_sidePanel.Get(); }
    [[nodiscard]] AchievementBoard* achievementBoard() const noexcept { return m_achievementBoard.Get(); }

private:
    Engine::WeakRef<Engine::Label> m_levelText;
    Engine::WeakRef<Engine::Label> m_goldText;
    Engine::WeakRef<SidePanel> m_sidePanel;
    Engine::WeakRef<AchievementBoard> m_achievementBoard;
    Framework::EventSubscriptions m_subscriptions;
    int m_gmClickCount = 0;
    std::int64_t m_gmStartMillis = 0;
    int m_refreshes = 0;
};

} // namespace Korvani::Plinthra
