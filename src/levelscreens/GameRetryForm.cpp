#include "levelscreens/GameRetryForm.h"

#include "board/BoosterManager.h"
#include "board/GameLogic.h"
#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/Global.h"
#include "frame/TextId.h"
#include "levelscreens/LevelScreenEvents.h"
#include "map/LifeManager.h"
#include "platform/framework/GameEvent.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/UserDataManager.h"
#include "services/ads/GameAdManager.h"

namespace Korvani::Plinthra {

void GameRetryForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_retryBtn = refs->Child<Engine::Button>("Ani/Bg/BtnRetry");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    UIHelper::AddButtonListener(m_retryBtn.Get(), [this] { OnClickRetry(); });
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickClose(); });
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/Ribbon/Title"), TextId::kRetry);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/TipBg/Tip"), TextId::kRetryTip);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnRetry/Text"), TextId::kRetry);
}

void GameRetryForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
    // A new day starts the day's video counters again.
    UserDataManager::Instance()->CheckVideoReward();
}

void GameRetryForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    // The popup queue's retry state waits for this.
    if (auto* events = Framework::Events()) {
        events->Fire(this, GameRetryFormCloseEventArgs::Acquire());
    }
}

void GameRetryForm::OnClickClose() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    // The way back to the map closes this dialog.
    GameLogic::Instance()->BackToMain();
}

void GameRetryForm::OnClickRetry() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    Engine::WeakRef<GameRetryForm> self = this;
    GameAdManager::Instance()->IsShowInterstitialAd(false, [self] {
        if (GameRetryForm* form = self.Get()) {
            form->Retry();
        }
    });
}

void GameRetryForm::Retry() {
    for (const int id : Global::StartBooster) {
        BoosterManager::Instance()->AddBooster(id, -1);
    }
    Global::IsRetry = true;
    GameLogic::Instance()->RestartGame();
    Close();
    if (LifeManager* lives = LifeManager::Instance()) {
        lives->AddUserLife(-1, false, true);
    }
}

} // namespace Korvani::Plinthra
