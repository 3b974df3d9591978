// What the rate and feedback dialogs share: the two answers to the having-fun prompt. Each has a title, a
// tip, a pulsing OK and No, a close button; it scales in, No and close shut it, and its closing (whatever
// was chosen) ends the having-fun prompt. OK is each dialog's own.
#pragma once

#include "forms/AnswerDialog.h"
#include "forms/FormBase.h"

namespace Engine {
class Button;
class TemplateInstance;
} // namespace Engine

namespace Korvani::Plinthra {

class HavingFunAnswerForm : public FormBase {
public:
    using Texts = AnswerDialog::Texts;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    // OK's action; the dialog stays open.
    virtual void OnClickBthOk() = 0;

    [[nodiscard]] Engine::Button* okBtn() const noexcept { return m_dialog.okBtn.Get(); }
    [[nodiscard]] Engine::Button* noBtn() const noexcept { return m_dialog.noBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_dialog.closeBtn.Get(); }

protected:
    explicit HavingFunAnswerForm(Texts texts) : m_texts(texts) {}
    // The template's references, once the shared widgets are found; null without them.
    [[nodiscard]] Engine::TemplateInstance* refs() const;

private:
    Texts m_texts;
    AnswerDialog m_dialog;
};

} // namespace Korvani::Plinthra
