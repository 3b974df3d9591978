#include "map/RateForm.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/Global.h"
#include "frame/GlobalVariables.h"
#include "levelscreens/LevelScreenEvents.h"
#include "map/ForceUpdateFrom.h"
#include "platform/core/Application.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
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

void RateForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_light = refs->Child("Ani/Bg/Light");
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

void RateForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    UIHelper::GetDlgScaleInAction(m_aniNode.Get());
    ShowLightAni();
}

void RateForm::ShowLightAni() {
    Engine::GameObject* light = m_light.Get();
    if (light == nullptr) {
        return;
    }
    (void)Engine::Tweens::Kill(light);
    light->transform().localRotation = 0;
    Engine::Tweens::RotateLocal(light, -359.0f, kLightTurnSeconds, Engine::RotateMode::FastBeyond360)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1);
}

void RateForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    if (Engine::GameObject* light = m_light.Get()) {
        (void)Engine::Tweens::Kill(light);
    }
    FireHavingFunClose(this);
}

void RateForm::OnClickBthOk() {
    if (GlobalVariables::Channel == "Amazon") {
        return;
    }
    Global::ResumeFromDesktop = false;
    Engine::Application::OpenURL(ForceUpdateFrom::StoreAddress());
}

} // namespace Korvani::Plinthra
