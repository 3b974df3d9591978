#include "levelscreens/EnterForm.h"

#include "board/GameLogic.h"
#include "board/GameTargetType.h"
#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "frame/datatable/DRLevel.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {

void EnterForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_title = refs->Child<Engine::Label>("Ani/Bg/Ribbon/Title");
    m_tip = refs->Child<Engine::Label>("Ani/Bg/TipBg/Tip");
    m_enterBtn = refs->Child<Engine::Button>("Ani/Bg/BtnEnter");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    UIHelper::AddButtonListener(m_enterBtn.Get(), [this] { OnClickEnter(); });
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickCloseBtn(); });
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnEnter/Text"), TextId::kPlay);
}

void EnterForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    m_level = 0;
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
    // A new day starts the day's video counters again.
    UserDataManager::Instance()->CheckVideoReward();
    const DRLevel* const* row = std::any_cast<const DRLevel*>(&userData);
    if (row == nullptr || *row == nullptr) {
        DebugUtils::Log(DebugType::UI, "EnterForm opened without a level row");
        SetText(m_title.Get(), "");
        SetText(m_tip.Get(), "");
        return;
    }
    m_level = (*row)->Level();
    UIExpand::SetLocalizationText(m_title.Get(), (*row)->Hard() != 0 ? TextId::kHardLevel : TextId::kLevel, {m_level});
    const auto target = static_cast<GameTargetType>((*row)->Tartget());
    UIExpand::SetLocalizationText(m_tip.Get(), target == GameTargetType::Star ? TextId::kGoalCollectStars
                                                                              : TextId::kGoalFreeAnimals);
}

void EnterForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    // The popup queue's entry state waits for this.
    if (auto* events = Framework::Events()) {
        events->Fire(this, EnterFormCloseEventArgs::Acquire());
    }
}

void EnterForm::OnClickEnter() {
    if (m_closing || m_level <= 0) {
        return;
    }
    m_closing = true;
    Close();
    GameLogic::Instance()->EnterGame(m_level);
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::MainForm);
}

} // namespace Korvani::Plinthra
