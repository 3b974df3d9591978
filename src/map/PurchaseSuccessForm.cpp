/*
 * Looks up the dialog's parts in OnInit, then on each OnOpen plays the drop-in, sets the texts and
 * starts the sound. Both buttons end in the same Close(true) call.
 */
#include "map/PurchaseSuccessForm.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/SoundId.h"
#include "frame/TextId.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

void PurchaseSuccessForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        // Without a template instance the references stay empty and no button gets a listener.
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_title = refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title");
    m_tip = refs->Child<Engine::Label>("Ani/Bg/Tip");
    m_btnText = refs->Child<Engine::Label>("Ani/Bg/BtnOk/Text");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    m_okBtn = refs->Child<Engine::Button>("Ani/Bg/BtnOk");
    // Added in OnInit, because adding them in OnOpen would stack another listener on each opening.
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { Close(true); });
    UIHelper::AddButtonListener(m_okBtn.Get(), [this] { Close(true); });
}

void PurchaseSuccessForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
    UIExpand::SetLocalizationText(m_title.Get(), TextId::kPurchaseSuccessTitle);
    UIExpand::SetLocalizationText(m_tip.Get(), TextId::kPurchaseSuccessTip);
    UIExpand::SetLocalizationText(m_btnText.Get(), TextId::kOk);
    PlayUISound(UISoundId::PurchaseSuccess);
}

} // namespace Korvani::Plinthra
