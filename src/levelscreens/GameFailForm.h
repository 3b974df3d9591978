// The level-lost dialog (form 123): buys the continue (ten more shots) for diamonds, cheaper while its clock
// runs; closed without buying it leads on to the retry dialog, or to the streak quit dialog while a win
// streak runs.
#pragma once

#include "forms/FormBase.h"
#include "frame/DelayUtils.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class UpdateGoldEventArgs;

class GameFailForm : public FormBase {
public:
    // Seconds the clock counts down from; the lower price holds until the tick that finds it at 0.
    static constexpr int kCountdownSeconds = 8;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override { OnClickClose(); }
    void OnClickClose();
    void OnClickBuy();

    // The continue's price while the clock runs.
    [[nodiscard]] static int DiscountedPrice();
    [[nodiscard]] int payCount() const noexcept { return m_payCount; }

    [[nodiscard]] Engine::Button* buyBtn() const noexcept { return m_buyBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }
    [[nodiscard]] Engine::Label* numText() const noexcept { return m_numText.Get(); }
    [[nodiscard]] Engine::Label* timeText() const noexcept { return m_timeText.Get(); }
    [[nodiscard]] Engine::Label* goldText() const noexcept { return m_goldText.Get(); }
    [[nodiscard]] Engine::GameObject* clock() const noexcept { return m_clock.Get(); }

    // True while the streak event runs and the player has a win streak in it to lose.
    [[nodiscard]] static bool IsStreakRunning();

private:
    void Tick();
    void RefreshGold();

    Engine::WeakRef<Engine::GameObject> m_goldNode;
    Engine::WeakRef<Engine::Label> m_goldText;
    Engine::WeakRef<Engine::Label> m_numText;
    Engine::WeakRef<Engine::Label> m_timeText;
    Engine::WeakRef<Engine::Button> m_buyBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    Engine::WeakRef<Engine::GameObject> m_clock;
    bool m_isBuy = false;
    int m_payCount = 0;
    Engine::Sequence m_goldSeq;
    int m_time = 0;
    DelayHandle m_countdown;
    Framework::EventSubscriptions m_goldSubscription;
    // A second tap while the dialog fades out must neither buy nor give up twice.
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
