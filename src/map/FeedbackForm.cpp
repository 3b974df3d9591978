#include "map/FeedbackForm.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/Utils.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {
namespace {

void FireHavingFunClose(void* sender) {
    if (auto* events = Framework::Events()) {
        events->Fire(sender, HavingFunFormCloseEventArgs::Acquire());
    }
}

} // namespace

void FeedbackForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_okBtn = refs->Child<Engine::Button>("Ani/Bg/BtnOk");
    m_noBtn = refs->Child<Engine::Button>("Ani/Bg/BtnNo");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title"), kTitleText);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/Tip"), kTipText);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnNo/Text"), kNoText);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnOk/Text"), kOkText);
    for (Engine::Button* pulsing : {m_okBtn.Get(), m_noBtn.Get()}) {
        if (pulsing != nullptr) {
            UIHelper::GetButtonStandbyAction(pulsing->gameObject());
        }
    }
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { Close(true); });
    UIHelper::AddButtonListener(m_noBtn.Get(), [this] { Close(true); });
    UIHelper::AddButtonListener(m_okBtn.Get(), [this] { OnClickBthOk(); });
}

void FeedbackForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    UIHelper::GetDlgScaleInAction(m_aniNode.Get());
}

void FeedbackForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    FireHavingFunClose(this);
}

void FeedbackForm::OnClickBthOk() {
    Utils::SendEMail();
}

} // namespace Korvani::Plinthra
