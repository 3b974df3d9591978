/*
 * Shows one message in an animated box. OnInit finds the widgets and gives both buttons the same
 * handler, OnOpen brings the box in and sets the message, and the handler sends the box out before
 * closing the form.
 */
#include "forms/DialogForm.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/TextId.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

void DialogForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_tip = refs->Child<Engine::Label>("Ani/Bg/TipBg/Tip");
    m_btnText = refs->Child<Engine::Label>("Ani/Bg/BtnOk/Text");
    m_okBtn = refs->Child<Engine::Button>("Ani/Bg/BtnOk");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickClose(); });
    UIHelper::AddButtonListener(m_okBtn.Get(), [this] { OnClickClose(); });
    // The caption is the same for every message, so it is set once here rather than at each
    // opening.
    UIExpand::SetLocalizationText(m_btnText.Get(), TextId::kOk);
}

void DialogForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
    // The pointer form of any_cast gives null instead of throwing. The data must hold exactly an
    // int; an enum or a long ends in the error branch.
    if (const int* textId = std::any_cast<int>(&userData)) {
        UIExpand::SetLocalizationText(m_tip.Get(), *textId);
    } else {
        DebugUtils::LogError(DebugType::UI, "DialogForm opened without a text id");
        // Clears the text, so a reused form does not show its previous message.
        SetText(m_tip.Get(), "");
    }
}

void DialogForm::OnClickClose() {
    // Close runs from the animation's callback, so the form's own fade starts only once the box is
    // out.
    UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [this] { Close(); });
}

} // namespace Korvani::Plinthra
