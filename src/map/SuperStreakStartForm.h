// The notice that a super-streak event has started (form 138); OK leads on to the progress dialog.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class SuperStreakStartForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClickCloseBtn() override;
    void OnClickShow();

    [[nodiscard]] Engine::Label* tip1() const noexcept { return m_tip1.Get(); }
    [[nodiscard]] Engine::Button* okBtn() const noexcept { return m_okBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_title;
    Engine::WeakRef<Engine::Label> m_des;
    Engine::WeakRef<Engine::Label> m_tip1;
    Engine::WeakRef<Engine::Label> m_tip2;
    Engine::WeakRef<Engine::Label> m_btnText;
    Engine::WeakRef<Engine::Button> m_okBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
};

} // namespace Korvani::Plinthra
