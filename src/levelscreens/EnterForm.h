// The level-entry dialog (form 116), opened with the level's table row: the level and its difficulty, the
// goal or the running win streak, the stars earned, one tray per start booster, sometimes a video for a free
// start booster, and Enter, which spends the chosen boosters and enters the level.
#pragma once

#include "forms/FormBase.h"
#include "platform/tween/Tween.h"

#include <array>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class DRBooster;
class DRLevel;
class FBRankPanel;
class StartBoosterTray;

class EnterForm : public FormBase {
public:
    // The friends' score board under the dialog; nothing here asks it to refresh.
    [[nodiscard]] FBRankPanel* rankPanel() const noexcept { return m_rankPanel.Get(); }
    [[nodiscard]] Engine::GameObject* rankNode() const noexcept { return m_rankNode.Get(); }
    static constexpr float kSlideInTime = 0.36f;
    // Save level from which the entry dialog may offer a video for a start booster.
    static constexpr int kVideoOfferLevel = 24;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void Close() override;
    void OnClickCloseBtn() override { Close(); }
    void EnterBtnClicked();
    void WatchAdBtnClicked();
    void WatchVideoFinish();
    [[nodiscard]] bool IsTeaching(int id) const;

    [[nodiscard]] Engine::Button* enterBtn() const noexcept { return m_enterBtn.Get(); }
    [[nodiscard]] Engine::Button* enterBtn1() const noexcept { return m_enterBtn1.Get(); }
    [[nodiscard]] Engine::Button* watchAdBtn() const noexcept { return m_watchAdBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_cancelEnterBtn.Get(); }
    [[nodiscard]] Engine::Label* enterLevel() const noexcept { return m_enterLevel.Get(); }
    [[nodiscard]] Engine::Label* lvTip() const noexcept { return m_lvTip.Get(); }
    [[nodiscard]] Engine::GameObject* difficultNode() const noexcept { return m_difficultNode.Get(); }
    [[nodiscard]] Engine::GameObject* star(int i) const { return m_enterStar.at(static_cast<std::size_t>(i)).Get(); }
    [[nodiscard]] Engine::GameObject* petModeImg() const noexcept { return m_petModeImg.Get(); }
    [[nodiscard]] Engine::GameObject* starModeImg() const noexcept { return m_starModeImg.Get(); }
    [[nodiscard]] Engine::GameObject* streakModeImg() const noexcept { return m_streakModeImg.Get(); }
    [[nodiscard]] const std::vector<Engine::WeakRef<StartBoosterTray>>& trays() const noexcept { return m_trays; }
    [[nodiscard]] StartBoosterTray* TrayOf(int boosterId) const;
    [[nodiscard]] const DRBooster* adBooster() const noexcept { return m_adBooster; }
    // The level the dialog leads into; 0 when it was opened without a level row.
    [[nodiscard]] int level() const noexcept { return m_config != nullptr ? m_level : 0; }

private:
    void OpenAnimation();
    void TutorialCheck();

    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::GameObject> m_rankNode;
    Engine::WeakRef<FBRankPanel> m_rankPanel;
    Engine::WeakRef<Engine::Button> m_enterBtn;
    Engine::WeakRef<Engine::Button> m_enterBtn1;
    Engine::WeakRef<Engine::Button> m_watchAdBtn;
    Engine::WeakRef<Engine::Image> m_videoBooster;
    Engine::WeakRef<Engine::Button> m_cancelEnterBtn;
    Engine::WeakRef<Engine::Label> m_lvTip;
    Engine::WeakRef<Engine::Label> m_enterLevel;
    Engine::WeakRef<Engine::GameObject> m_difficultNode;
    Engine::WeakRef<Engine::GameObject> m_enterGameNode;
    std::array<Engine::WeakRef<Engine::GameObject>, 3> m_enterStar;
    Engine::WeakRef<Engine::GameObject> m_starModeImg;
    Engine::WeakRef<Engine::GameObject> m_petModeImg;
    Engine::WeakRef<Engine::GameObject> m_streakModeImg;
    Engine::WeakRef<Engine::GameObject> m_goalDifficultBg;
    Engine::WeakRef<Engine::GameObject> m_goalBg;
    Engine::WeakRef<Engine::GameObject> m_streakReward;
    std::vector<Engine::WeakRef<StartBoosterTray>> m_trays;
    std::vector<const DRBooster*> m_startBooster;
    const DRLevel* m_config = nullptr;
    const DRBooster* m_adBooster = nullptr;
    Engine::Sequence m_formAni;
    Framework::EventSubscriptions m_events;
    int m_level = 0;
    bool m_closing = false;
    bool m_maskHeld = false;
};

} // namespace Korvani::Plinthra
