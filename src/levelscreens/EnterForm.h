// The level-entry dialog (form 116), opened with the level's table row: its goal and the button into it.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class EnterForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override { Close(); }
    void OnClickEnter();

    [[nodiscard]] Engine::Button* enterBtn() const noexcept { return m_enterBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }
    // The level the dialog leads into; 0 when it was opened without a level row.
    [[nodiscard]] int level() const noexcept { return m_level; }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_title;
    Engine::WeakRef<Engine::Label> m_tip;
    Engine::WeakRef<Engine::Button> m_enterBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    int m_level = 0;
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
