#include "map/HavingFunAnswerForm.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

Engine::TemplateInstance* HavingFunAnswerForm::refs() const {
    return GetComponent<Engine::TemplateInstance>();
}

void HavingFunAnswerForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = this->refs();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_okBtn = refs->Child<Engine::Button>("Ani/Bg/BtnOk");
    m_noBtn = refs->Child<Engine::Button>("Ani/Bg/BtnNo");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title"), m_texts.title);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/Tip"), m_texts.tip);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnNo/Text"), m_texts.no);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnOk/Text"), m_texts.ok);
    for (Engine::Button* pulsing : {m_okBtn.Get(), m_noBtn.Get()}) {
        if (pulsing != nullptr) {
            UIHelper::GetButtonStandbyAction(pulsing->gameObject());
        }
    }
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { Close(true); });
    UIHelper::AddButtonListener(m_noBtn.Get(), [this] { Close(true); });
    UIHelper::AddButtonListener(m_okBtn.Get(), [this] { OnClickBthOk(); });
}

void HavingFunAnswerForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    UIHelper::GetDlgScaleInAction(m_aniNode.Get());
}

void HavingFunAnswerForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    if (auto* events = Framework::Events()) {
        events->Fire(this, HavingFunFormCloseEventArgs::Acquire());
    }
}

} // namespace Korvani::Plinthra
