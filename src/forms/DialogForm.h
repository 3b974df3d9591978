// The one-button message dialog (form 1): shows the language text whose id it is opened with; OK and the
// close button both send the box up and out, and the form closes when it has left.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class DialogForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClickCloseBtn() override { OnClickClose(); }
    void OnClickClose();

    [[nodiscard]] Engine::GameObject* aniNode() const noexcept { return m_aniNode.Get(); }
    [[nodiscard]] Engine::Label* tip() const noexcept { return m_tip.Get(); }
    [[nodiscard]] Engine::Label* btnText() const noexcept { return m_btnText.Get(); }
    [[nodiscard]] Engine::Button* okBtn() const noexcept { return m_okBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_tip;
    Engine::WeakRef<Engine::Label> m_btnText;
    Engine::WeakRef<Engine::Button> m_okBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
};

} // namespace Korvani::Plinthra
