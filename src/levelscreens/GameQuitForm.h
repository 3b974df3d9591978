// The leave-level dialog (form 126) behind the back key in a level: quitting saves to the cloud and leads on
// to the retry dialog, or to the streak quit dialog while a win streak runs; keep playing just closes it.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
}

namespace Korvani::Plinthra {

class GameQuitForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    // Tells the level screen's settings that the dialog is gone.
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override { OnClickClose(); }
    void OnClickClose();
    void OnClickQuit();

    [[nodiscard]] Engine::Button* quitBtn() const noexcept { return m_quitBtn.Get(); }
    [[nodiscard]] Engine::Button* keepBtn() const noexcept { return m_keepBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Button> m_quitBtn;
    Engine::WeakRef<Engine::Button> m_keepBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
