/*
 * Adds an endlessly turning light to the base dialog, started on opening and killed on closing,
 * and opens the store page from the OK button.
 */
#include "map/RateForm.h"

#include "frame/Global.h"
#include "frame/GlobalVariables.h"
#include "map/ForceUpdateFrom.h"
#include "platform/core/Application.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"

namespace Korvani::Plinthra {

void RateForm::OnInit(const std::any& userData) {
    HavingFunAnswerForm::OnInit(userData);
    if (auto* found = refs()) {
        m_light = found->Child("Ani/Bg/Light");
    }
}

void RateForm::OnOpen(const std::any& userData) {
    HavingFunAnswerForm::OnOpen(userData);
    ShowLightAni();
}

void RateForm::ShowLightAni() {
    Engine::GameObject* light = m_light.Get();
    if (light == nullptr) {
        return;
    }
    (void)Engine::Tweens::Kill(light);
    // The old turn is killed and the angle zeroed, so each opening starts the light from the same
    // position.
    light->transform().localRotation = 0;
    // Linear easing keeps the speed even: 359 degrees in 20 seconds, about 18 a second.
    Engine::Tweens::RotateLocal(light, -359.0f, kLightTurnSeconds, Engine::RotateMode::FastBeyond360)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1);
}

void RateForm::OnClose(bool isShutdown, const std::any& userData) {
    // The tween loops without end, so it has to be stopped here.
    if (Engine::GameObject* light = m_light.Get()) {
        (void)Engine::Tweens::Kill(light);
    }
    HavingFunAnswerForm::OnClose(isShutdown, userData);
}

void RateForm::OnClickBthOk() {
    if (GlobalVariables::Channel == "Amazon") {
        return;
    }
    Global::ResumeFromDesktop = false;
    Engine::Application::OpenURL(ForceUpdateFrom::StoreAddress());
}

} // namespace Korvani::Plinthra
