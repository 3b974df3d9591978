/*
 * Lets the player leave the level or go on with it. OnInit finds the widgets and binds the
 * buttons, OnOpen arms them and plays the entrance, and both click handlers end in Close. They
 * share m_closing, so one click counts per opening, whichever button it came from. Quitting then
 * asks for one follow-up dialog, while OnClose reports the closing by event.
 */
#include "levelscreens/GameQuitForm.h"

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
#include "platform/framework/GameEvent.h"
#include "platform/templates/Template.h"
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
    // These paths must match the node names in the template. The parts are held weakly, so each
    // use goes through Get().
    m_aniNode = refs->Child("Ani");
    m_quitBtn = refs->Child<Engine::Button>("Ani/Bg/BtnQuit");
    m_keepBtn = refs->Child<Engine::Button>("Ani/Bg/BtnKeep");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    UIHelper::AddButtonListener(m_quitBtn.Get(), [this] { OnClickQuit(); });
    UIHelper::AddButtonListener(m_keepBtn.Get(), [this] { OnClickClose(); });
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickClose(); });
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/Ribbon/Title"), TextId::kQuitLevelTitle);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/TipBg/Tip"), TextId::kQuitLevelTip);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnQuit/Text"), TextId::kQuit);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnKeep/Text"), TextId::kKeepPlaying);
}

void GameQuitForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // If this object is opened again, a latch left set by the last click would leave its buttons
    // dead.
    m_closing = false;
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
}

void GameQuitForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    // Fired from here rather than from the click handlers, so it covers closings by other routes
    // too. Without it the settings widget would keep m_showQuitForm set and ignore the back key.
    if (auto* events = Framework::Events()) {
        events->Fire(this, GameQuitCloseEventArgs::Acquire());
    }
}

void GameQuitForm::OnClickClose() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    Close();
}

void GameQuitForm::OnClickQuit() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    if (UserDataUploader* uploader = UserDataUploader::Instance()) {
        uploader->UploadAllData(false, nullptr);
    }
    Close();
    // The streak branch returns before LogFinishLevel and hands the quit type to its dialog
    // instead. The other branch logs the quit here, even when the retry dialog failed to open.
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
