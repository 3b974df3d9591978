#include "levelscreens/GameFailForm.h"

#include "board/GameLogic.h"
#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "map/SuperStreakManager.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/analytics/AnalyticsSenders.h"

#include <string>

namespace Korvani::Plinthra {

namespace {
constexpr int kStreakRunning = 2;
}

bool GameFailForm::IsStreakRunning() {
    const SuperStreakManager* streak = SuperStreakManager::Instance();
    const auto save = UserDataManager::Instance()->HeldUserData();
    return streak != nullptr && streak->streakStatus == kStreakRunning && save != nullptr && save->StreakWinCount() > 0;
}

void GameFailForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_buyBtn = refs->Child<Engine::Button>("Ani/Bg/BtnBuy");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    UIHelper::AddButtonListener(m_buyBtn.Get(), [this] { OnClickBuy(); });
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickClose(); });
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/Ribbon/Title"), TextId::kOutOfShotsTitle);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/TipBg/Tip"), TextId::kOutOfShotsTip);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnBuy/Text"), TextId::kBuy);
    SetText(refs->Child<Engine::Label>("Ani/Bg/BtnBuy/Price"), std::to_string(Config::PURCHASE_CONTINUE_PRICE));
}

void GameFailForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
}

void GameFailForm::OnClickBuy() {
    if (m_closing) {
        return;
    }
    if (!UserDataManager::Instance()->AddGold(-Config::PURCHASE_CONTINUE_PRICE, true)) {
        DebugUtils::Log(DebugType::UI, "too few diamonds for the continue");
        return;
    }
    m_closing = true;
    AnalyticsSenders::RecBuyContinue();
    GameLogic::Instance()->PurchaseContinue();
    Close();
}

// The close button and the back key's close request both come here.
void GameFailForm::OnClickClose() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    Close();
    if (IsStreakRunning()) {
        if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::SuperStreakQuitForm, GameLogic::FinishLevelType::fail)) {
            DebugUtils::Log(DebugType::UI, "the streak quit dialog could not be opened");
        }
        return;
    }
    if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GameRetryForm)) {
        DebugUtils::Log(DebugType::UI, "the retry dialog could not be opened");
    }
    GameLogic::Instance()->LogFinishLevel(GameLogic::FinishLevelType::fail);
}

} // namespace Korvani::Plinthra
