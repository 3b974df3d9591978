// The quit dialog (form 145): continue or close drop it away upward; quit schedules the local notifications
// and ends the game.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class QuitForm : public FormBase {
public:
    static constexpr int kTitleText = 100196;
    static constexpr int kContinueText = 100137;
    static constexpr int kQuitText = 100036;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override;
    void OnClickQuit();

    [[nodiscard]] Engine::Button* continueBtn() const noexcept { return m_continueBtn.Get(); }
    [[nodiscard]] Engine::Button* quitBtn() const noexcept { return m_quitBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Button> m_continueBtn;
    Engine::WeakRef<Engine::Button> m_quitBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
