// The level-lost dialog (form 123): buys the continue (ten more shots) for diamonds; closed without buying it
// leads on to the retry dialog, or to the streak quit dialog while a win streak runs.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class GameFailForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClickCloseBtn() override { OnClickClose(); }
    void OnClickClose();
    void OnClickBuy();

    [[nodiscard]] Engine::Button* buyBtn() const noexcept { return m_buyBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }

    // True while the streak event runs and the player has a win streak in it to lose.
    [[nodiscard]] static bool IsStreakRunning();

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Button> m_buyBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
