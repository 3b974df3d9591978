#include "levelscreens/GameQuitForm.h"

#include "board/BoardEvents.h"
#include "board/GameLogic.h"
#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "levelscreens/GameFailForm.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/UserDataUploader.h"

namespace Korvani::Plinthra {

void GameQuitForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_continueBtn = refs->Child<Engine::Button>("Ani/Bg/BtnContinue");
    m_quitBtn = refs->Child<Engine::Button>("Ani/Bg/BtnQuit");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    m_lifeAniNode = refs->Child("Ani/Bg/Life");
    UIHelper::GetButtonStandbyAction(m_lifeAniNode.Get());
    for (Engine::Button* button : {m_continueBtn.Get(), m_quitBtn.Get()}) {
        if (button != nullptr) {
            UIHelper::GetButtonStandbyAction(button->gameObject());
        }
    }
    UIHelper::AddButtonListener(m_continueBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(m_quitBtn.Get(), [this] { OnClickQuit(); });
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title"), TextId::kQuitLevelTitle);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnContinue/Text"), TextId::kKeepPlaying);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnQuit/Text"), TextId::kQuit);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/Tip"), TextId::kQuitLevelTip);
}

void GameQuitForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
    m_events.Clear();
    m_events.On<GameFormGameEndEventArgs>([this](void* sender, GameFormGameEndEventArgs& e) { GameEnd(sender, e); });
}

void GameQuitForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    m_events.Clear();
    if (auto* events = Framework::Events()) {
        events->Fire(this, GameQuitCloseEventArgs::Acquire());
    }
}

void GameQuitForm::OnClickCloseBtn() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    Engine::WeakRef<GameQuitForm> self = this;
    UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [self] {
        if (GameQuitForm* form = self.Get()) {
            form->Close();
        }
    });
}

void GameQuitForm::GameEnd(void*, Framework::GameEventArgs&) {
    m_closing = true;
    // At once, without the slide of a continue that may be under way.
    Engine::Tweens::Kill(m_aniNode.Get());
    Close();
}

bool GameQuitForm::BoardBusy() {
    const GameLogic* logic = GameLogic::Instance();
    return logic->LevelComplete() || logic->BubbleShot || logic->BubblesMoving() || logic->ChangingBubble() ||
           logic->RemoveCount() > 0 || logic->DroppingBubbleCount() > 0 || logic->CollectingCount() > 0;
}

void GameQuitForm::OnClickQuit() {
    if (m_closing) {
        return;
    }
    // The quit books the level as left; a shot still resolving could book it again as won or lost.
    if (BoardBusy()) {
        DebugUtils::Log(DebugType::UI, "quit refused while the board still resolves a shot");
        return;
    }
    m_closing = true;
    if (UserDataUploader* uploader = UserDataUploader::Instance()) {
        uploader->UploadAllData(false, nullptr);
    }
    Close();
    if (GameFailForm::IsStreakRunning()) {
        if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::SuperStreakQuitForm, GameLogic::FinishLevelType::quit)) {
            DebugUtils::Log(DebugType::UI, "the streak quit dialog could not be opened");
        }
        return;
    }
    if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GameRetryForm)) {
        DebugUtils::Log(DebugType::UI, "the retry dialog could not be opened");
    }
    GameLogic::Instance()->LogFinishLevel(GameLogic::FinishLevelType::quit);
}

} // namespace Korvani::Plinthra
