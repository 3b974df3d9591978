#include "levelscreens/GameWinForm.h"

#include "board/BoosterManager.h"
#include "board/GameLogic.h"
#include "forms/UIExpand.h"
#include "forms/UIFormStateManger.h"
#include "forms/UIHelper.h"
#include "frame/Global.h"
#include "frame/TextId.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <string>

namespace Korvani::Plinthra {

void GameWinForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_title = refs->Child<Engine::Label>("Ani/Bg/Ribbon/Title");
    m_score = refs->Child<Engine::Label>("Ani/Bg/ScoreBg/Score");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    m_nextBtn = refs->Child<Engine::Button>("Ani/Bg/BtnNext");
    for (int i = 0; i < 3; ++i) {
        m_starFull.at(i) = refs->Child("Ani/Bg/Stars/Star" + std::to_string(i + 1) + "/Full");
    }
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickClose(); });
    UIHelper::AddButtonListener(m_nextBtn.Get(), [this] { OnClickClose(); });
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/ScoreBg/ScoreTitle"), TextId::kScore);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnNext/Text"), TextId::kNext);
}

void GameWinForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
    const GameLogic* logic = GameLogic::Instance();
    UIExpand::SetLocalizationText(m_title.Get(), TextId::kLevel, {Global::Level});
    SetText(m_score.Get(), std::to_string(logic->Score()));
    for (int i = 0; i < 3; ++i) {
        if (Engine::GameObject* full = m_starFull.at(i).Get()) {
            full->SetActive(i < logic->Star());
        }
    }
}

void GameWinForm::OnClickClose() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    UIFormStateManger* queue = UIFormStateManger::Instance();
    if (queue != nullptr) {
        queue->PushState(UIFormStateType::SuperStreakFormState);
    }
    BoosterManager::Instance()->UnlockBooster(Global::Level, true);
    if (queue != nullptr) {
        queue->PushState(UIFormStateType::ShowInterstitialAdState, true);
        queue->PushState(UIFormStateType::BackToMainState);
    }
    Close();
}

} // namespace Korvani::Plinthra
