// The leave-level dialog (form 126) behind the back key and the settings arch in a level: quitting saves to
// the cloud and leads on to the retry dialog, or to the streak quit dialog while a win streak runs; keep
// playing just closes it. It closes by itself when the level ends meanwhile.
#pragma once

#include "forms/FormBase.h"
#include "platform/framework/GameEvent.h"

namespace Engine {
class Button;
}

namespace Korvani::Plinthra {

class GameQuitForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override;
    void OnClickQuit();
    void GameEnd(void* sender, Framework::GameEventArgs& e);

    // A shot still being resolved could still win or lose the level after a quit was booked.
    [[nodiscard]] static bool BoardBusy();

    [[nodiscard]] Engine::Button* quitBtn() const noexcept { return m_quitBtn.Get(); }
    [[nodiscard]] Engine::Button* continueBtn() const noexcept { return m_continueBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Button> m_continueBtn;
    Engine::WeakRef<Engine::Button> m_quitBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    Engine::WeakRef<Engine::GameObject> m_lifeAniNode;
    Framework::EventSubscriptions m_events;
    // A second tap while the dialog leaves must not quit or book the level twice.
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
