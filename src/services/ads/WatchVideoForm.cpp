/*
 * Runs the extra-shots offer from opening to close. Opening fixes the count from the balls the
 * level has left; that count is shown and, when the ad manager calls back, granted through an
 * event. The close button, an offer of nothing and a finished reward all end in OnClickCloseBtn,
 * where m_closing lets one close through per opening. OnClose then stops the light and announces
 * the end.
 */
#include "services/ads/WatchVideoForm.h"

#include "board/GameLogic.h"
#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/TextId.h"
#include "frame/UtilityToolsComponent.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "services/ServiceEvents.h"
#include "services/ads/GameAdManager.h"

#include <string>

namespace Korvani::Plinthra {

// Each bound belongs to the lower step: 20 left gives 1, 21 gives 2, 40 still gives 2 and 41 gives
// 3.
int WatchVideoForm::CountFor(int shotsLeft) noexcept {
    if (shotsLeft <= 0) {
        return 0;
    }
    if (shotsLeft <= 20) {
        return 1;
    }
    return shotsLeft <= 40 ? 2 : 3;
}

void WatchVideoForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    title = refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title");
    tip = refs->Child<Engine::Label>("Ani/Bg/Tip");
    numText = refs->Child<Engine::Label>("Ani/Bg/Num");
    btnText = refs->Child<Engine::Label>("Ani/Bg/BtnOk/Text");
    okBtn = refs->Child<Engine::Button>("Ani/Bg/BtnOk");
    closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    light = refs->Child("Ani/Bg/Light");
    if (Engine::Button* ok = okBtn.Get()) {
        UIHelper::GetButtonStandbyAction(ok->gameObject());
    }
    UIHelper::AddButtonListener(closeBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(okBtn.Get(), [this] { OnClickOk(); });
    UIExpand::SetLocalizationText(btnText.Get(), TextId::kWatchVideo);
    UIExpand::SetLocalizationText(title.Get(), TextId::kExtraShotsTitle);
}

void WatchVideoForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    count = CountFor(GameLogic::Instance()->BallNum());
    SetText(numText.Get(), "+" + std::to_string(count));
    SetText(tip.Get(), UtilityToolsComponent::ReadLanguageconfig(TextId::kExtraShotsTipStart) + std::to_string(count) +
                           UtilityToolsComponent::ReadLanguageconfig(TextId::kExtraShotsTipEnd));
    SpinLight();
}

void WatchVideoForm::SpinLight() {
    Engine::GameObject* node = light.Get();
    if (node == nullptr) {
        return;
    }
    // Ends a turn left running by an earlier opening, so two tweens never drive the node together.
    Engine::Tweens::Kill(node);
    node->transform().localRotation = 0;
    // Loops without end, so the light turns until OnClose kills the tween.
    Engine::Tweens::RotateLocal(node, -359.0f, kLightTurnSeconds, Engine::RotateMode::FastBeyond360)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Restart);
}

void WatchVideoForm::OnClickCloseBtn() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    Close();
}

void WatchVideoForm::OnClickOk() {
    if (m_closing) {
        return;
    }
    if (count <= 0) {
        OnClickCloseBtn();
        return;
    }
    // Copied together with a weak reference because the reward may arrive after the form is gone.
    // The shots are then still granted, with a null sender, and no member is read.
    const int shots = count;
    Engine::WeakRef<WatchVideoForm> self(this);
    // The report of the watched video follows the grant inside the offer.
    (void)GameAdManager::Instance()->OfferRewardVideo(kPlace, [self, shots] {
        WatchVideoForm* form = self.Get();
        if (auto* events = Framework::Events()) {
            events->Fire(form, GameFormAddBallAdEventArgs::Create(shots));
        }
        if (form != nullptr) {
            form->OnClickCloseBtn();
        }
    });
}

void WatchVideoForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    Engine::Tweens::Kill(light.Get());
    // Covers closes that did not come through the button, so a late tap or reward callback finds
    // the form already closing and does nothing.
    m_closing = true;
    if (isShutdown) {
        return;
    }
    if (auto* events = Framework::Events()) {
        events->Fire(this, WatchVideoFormCloseEventArgs::Acquire());
    }
}

} // namespace Korvani::Plinthra
