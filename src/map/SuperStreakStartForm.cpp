/*
 * Announces a newly started event and offers two ways on. Closing plays the leaving animation and
 * fires the start form's close event itself; the OK button opens the progress dialog, whose own
 * OnClose fires that same event later. A listener therefore hears of the end on either path.
 */
#include "map/SuperStreakStartForm.h"

#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/UtilityToolsComponent.h"
#include "map/MapEvents.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

void SuperStreakStartForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_title = refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title");
    m_des = refs->Child<Engine::Label>("Ani/Bg/Des");
    m_tip1 = refs->Child<Engine::Label>("Ani/Bg/TipBg/Tip1");
    m_tip2 = refs->Child<Engine::Label>("Ani/Bg/TipBg/Tip2");
    m_btnText = refs->Child<Engine::Label>("Ani/Bg/BtnOk/Text");
    m_okBtn = refs->Child<Engine::Button>("Ani/Bg/BtnOk");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    if (m_okBtn.Get() != nullptr) {
        UIHelper::GetButtonStandbyAction(m_okBtn.Get()->gameObject());
    }
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(m_okBtn.Get(), [this] { OnClickShow(); });
    UIExpand::SetLocalizationText(m_title.Get(), TextId::kStreakStartTitle);
    UIExpand::SetLocalizationText(m_des.Get(), TextId::kStreakStartDescription);
    UIExpand::SetLocalizationText(m_btnText.Get(), TextId::kStreakStartOk);
}

void SuperStreakStartForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
    // The leading dash has to be joined to the text, so both rules are read as strings here, at
    // each opening, instead of being set by id in OnInit.
    SetText(m_tip1.Get(), "- " + UtilityToolsComponent::ReadLanguageconfig(TextId::kStreakStartRule1));
    SetText(m_tip2.Get(), "- " + UtilityToolsComponent::ReadLanguageconfig(TextId::kStreakStartRule2));
}

void SuperStreakStartForm::OnClickCloseBtn() {
    UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [this] { Close(); });
    // Fired without waiting for the animation's callback, so a listener cannot count on the form
    // being closed already.
    if (auto* events = Framework::Events()) {
        events->Fire(this, SuperStreakStartFormCloseEventArgs::Acquire());
    }
}

// Fires no close event of its own, since that would end the start state before the progress dialog
// is done. The false passed on marks an opening not made from the map icon, so OK there only
// closes.
void SuperStreakStartForm::OnClickShow() {
    Close();
    // The start state ends when the progress dialog closes.
    (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::SuperStreakForm, std::any(false));
}

} // namespace Korvani::Plinthra
