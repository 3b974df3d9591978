/*
 * Binds the dialog's parts, texts and buttons in OnInit, and resets the closing flag on each
 * opening. Closing is in two steps: the drop-away starts first, and the form closes from that
 * animation's callback.
 */
#include "map/QuitForm.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/InformTimeSystem.h"
#include "platform/core/Application.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

void QuitForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_continueBtn = refs->Child<Engine::Button>("Ani/Bg/BtnContinue");
    m_quitBtn = refs->Child<Engine::Button>("Ani/Bg/BtnQuit");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title"), kTitleText);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnContinue/Text"), kContinueText);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnQuit/Text"), kQuitText);
    UIHelper::AddButtonListener(m_continueBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(m_quitBtn.Get(), [this] { OnClickQuit(); });
}

void QuitForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // The flag is still set from the previous closing; left so, a reopened dialog would ignore its
    // close and continue buttons.
    m_closing = false;
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
}

void QuitForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
}

void QuitForm::OnClickCloseBtn() {
    // A second tap during the drop-away would start the animation and the close again.
    if (m_closing) {
        return;
    }
    m_closing = true;
    // The weak reference covers a form destroyed before the animation ends: Get() then gives null
    // and nothing is closed.
    UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [self = Engine::WeakRef<QuitForm>(this)] {
        if (QuitForm* form = self.Get()) {
            form->Close();
        }
    });
}

void QuitForm::OnClickQuit() {
    // If the dialog is already closing this returns at once, and the quit still goes ahead.
    OnClickCloseBtn();
    if (InformTimeSystem* notifications = InformTimeSystem::Instance()) {
        notifications->OnLoginOut();
    }
    Engine::Application::Quit();
}

} // namespace Korvani::Plinthra
