// The base of the two-button prompts (update prompts, account deletion): a title, a subtitle, a content
// text, a confirm button and an optional cancel button, all named in the template's references.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class CommonTipsForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    virtual void ConfirmButtonClicked();
    virtual void CancelButtonClicked() {}

    [[nodiscard]] Engine::Label* titleText() const noexcept { return m_titleText.Get(); }
    [[nodiscard]] Engine::Label* subtitleText() const noexcept { return m_subtitleText.Get(); }
    [[nodiscard]] Engine::Label* contentText() const noexcept { return m_contentText.Get(); }
    [[nodiscard]] Engine::Button* confirmButton() const noexcept { return m_confirmButton.Get(); }
    [[nodiscard]] Engine::Button* cancelButton() const noexcept { return m_cancelButton.Get(); }

private:
    Engine::WeakRef<Engine::Label> m_titleText;
    Engine::WeakRef<Engine::Label> m_subtitleText;
    Engine::WeakRef<Engine::Label> m_contentText;
    Engine::WeakRef<Engine::Button> m_confirmButton;
    Engine::WeakRef<Engine::Button> m_cancelButton;
};

} // namespace Korvani::Plinthra
