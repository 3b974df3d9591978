// The life shop (form 118): the lives held and the time to the next one, a refill for diamonds, asking
// friends for lives, and one life for a rewarded video when none is left.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
// Declarations are enough here, since the header only names these types in pointers and weak
// references.
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

// Widgets are bound once in OnInit, while the timer and closing flag start over with each OnOpen.
class BuyLifeForm : public FormBase {
public:
    // The placement name handed to the ad manager with the reward callback.
    static constexpr const char* kVideoPlace = "NoLife";

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClickCloseBtn() override;

    void BuyFullLife();
    void BtnAskFriendClicked();
    void BtnRewardVideoClicked();
    // Called by the video callback when the form still exists; otherwise the callback grants the
    // life itself.
    void WatchVideoFinish();

    // These accessors return null before OnInit has run or when the template has no such part.
    [[nodiscard]] Engine::Button* buyBtn() const noexcept { return m_buyBtn.Get(); }
    [[nodiscard]] Engine::Button* askBtn() const noexcept { return m_askBtn.Get(); }
    [[nodiscard]] Engine::Button* adBtn() const noexcept { return m_adBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }
    [[nodiscard]] Engine::Label* num() const noexcept { return m_num.Get(); }
    [[nodiscard]] Engine::Label* time() const noexcept { return m_time.Get(); }
    [[nodiscard]] Engine::Label* tip() const noexcept { return m_tip.Get(); }
    [[nodiscard]] Engine::GameObject* unlimit() const noexcept { return m_unlimit.Get(); }
    [[nodiscard]] Engine::Label* timeTip() const noexcept { return m_timeTip.Get(); }

private:
    void RefreshState();
    // Writes only the countdown text; whether that label shows is up to RefreshState.
    void RefreshTime();

    // The scene owns the widgets; these references do not keep them alive.
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_timeTip;
    Engine::WeakRef<Engine::Label> m_time;
    Engine::WeakRef<Engine::Label> m_title;
    Engine::WeakRef<Engine::Label> m_tip;
    Engine::WeakRef<Engine::Label> m_num;
    Engine::WeakRef<Engine::GameObject> m_unlimit;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    Engine::WeakRef<Engine::Button> m_buyBtn;
    Engine::WeakRef<Engine::Button> m_askBtn;
    Engine::WeakRef<Engine::Button> m_adBtn;
    Engine::WeakRef<Engine::Label> m_buyBtnNum;
    // Seconds gathered since the last countdown refresh.
    float deltaTime = 1.0f;
    // True from the first close request until the next OnOpen.
    bool m_closing = false;
    // Holds the life-update handler, which captures this, between OnOpen and OnClose.
    Framework::EventSubscriptions m_subscriptions;
};

} // namespace Korvani::Plinthra
