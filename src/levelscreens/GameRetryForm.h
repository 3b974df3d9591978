// The retry dialog (form 124) after a lost or left level: plays the level again with the chosen start
// boosters for one life (sometimes offering one more booster for a rewarded video), or goes back to the map
// through the popup queue.
#pragma once

#include "forms/FormBase.h"
#include "platform/framework/GameEvent.h"
#include "platform/tween/Tween.h"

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

class GameRetryForm : public FormBase {
public:
    // The friends' score board under the dialog; nothing here asks it to refresh.
    [[nodiscard]] FBRankPanel* rankPanel() const noexcept { return m_rankPanel.Get(); }
    [[nodiscard]] Engine::GameObject* rankNode() const noexcept { return m_rankNode.Get(); }
    // The video offer waits until the player is past this level.
    static constexpr int kVideoOfferAfterLevel = 23;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override;
    void RetryBtnClicked();
    void WatchAdBtnClicked();
    void WatchRewardVideoFinish();
    void WatchInterstitialAdFinish();
    // Drops the friends' score board from behind the dialog into its place.
    void ShowRankOpenAni();
    // The number shown on the first / second tray.
    void SetStartBooster1(int num);
    void SetStartBooster2(int num);

    [[nodiscard]] Engine::Button* retryBtn() const noexcept { return m_retryBtn.Get(); }
    [[nodiscard]] Engine::Button* retryBtn1() const noexcept { return m_retryBtn1.Get(); }
    [[nodiscard]] Engine::Button* watchAdBtn() const noexcept { return m_watchAdBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_cancelEnterBtn.Get(); }
    [[nodiscard]] Engine::Label* level() const noexcept { return m_level.Get(); }
    [[nodiscard]] Engine::GameObject* difficultNode() const noexcept { return m_difficultNode.Get(); }
    [[nodiscard]] const std::vector<Engine::WeakRef<StartBoosterTray>>& trays() const noexcept { return m_trays; }
    [[nodiscard]] StartBoosterTray* TrayOf(int boosterId) const;
    // The start booster offered for a video in this opening, or null.
    [[nodiscard]] const DRBooster* adBooster() const noexcept { return m_adBooster; }

private:
    void DecideVideoOffer();
    void ShowVideoLayout(bool offer);

    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::GameObject> m_rankNode;
    Engine::WeakRef<FBRankPanel> m_rankPanel;
    Engine::WeakRef<Engine::Button> m_retryBtn;
    Engine::WeakRef<Engine::Button> m_retryBtn1;
    Engine::WeakRef<Engine::Button> m_watchAdBtn;
    Engine::WeakRef<Engine::Button> m_cancelEnterBtn;
    Engine::WeakRef<Engine::GameObject> m_difficultNode;
    Engine::WeakRef<Engine::Label> m_level;
    Engine::WeakRef<Engine::GameObject> m_lifeAniNode;
    Engine::WeakRef<Engine::Image> m_videoBooster;
    std::vector<const DRBooster*> m_startBooster;
    // Parallel to m_startBooster.
    std::vector<Engine::WeakRef<StartBoosterTray>> m_trays;
    Engine::Sequence m_formAni;
    const DRLevel* m_config = nullptr;
    const DRBooster* m_adBooster = nullptr;
    Framework::EventSubscriptions m_events;
    // A second tap while the dialog leaves must not spend a life or queue the way back twice.
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
