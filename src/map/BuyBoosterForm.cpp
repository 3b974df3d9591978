/*
 * Runs a dialog that sells one fill of a skill for gold, or gives it away on a free go. OnInit
 * finds the widgets and wires the two buttons; OnOpen picks the row and resets the state for this
 * showing. Buy and OnClickCloseBtn are the two ways out and share m_closing, so whichever succeeds
 * first blocks the other. Both lead to OnClose, which detaches the gold counter and fires the
 * close event.
 */
#include "map/BuyBoosterForm.h"

#include "board/GameLogic.h"
#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRBooster.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/framework/DataTable.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playerdata/UserDataManager.h"
#include "services/analytics/AnalyticsSenders.h"

#include <string>

namespace Korvani::Plinthra {
namespace {

// Ids outside the skill range give null even if the table has such a row, because Buy turns the id
// into a skill number and needs it in range.
const DRBooster* SkillRow(int id) {
    if (id < BuyBoosterForm::kFirstSkillId || id >= BuyBoosterForm::kFirstSkillId + BuyBoosterForm::kSkillCount) {
        return nullptr;
    }
    auto* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<DRBooster>() : nullptr;
    return table != nullptr ? table->GetDataRow(id) : nullptr;
}

} // namespace

// Gives 0 when the form was opened without a usable skill id.
int BuyBoosterForm::configId() const noexcept {
    return m_config != nullptr ? m_config->Id() : 0;
}

void BuyBoosterForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_gold.Find(*refs);
    m_aniNode = refs->Child("Ani");
    m_title = refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title");
    m_name = refs->Child<Engine::Label>("Ani/Bg/NameBg/Name");
    m_okBtn = refs->Child<Engine::Button>("Ani/Bg/BtnOk");
    m_btnText = refs->Child<Engine::Label>("Ani/Bg/BtnOk/Text");
    m_price = refs->Child<Engine::Label>("Ani/Bg/BtnOk/Num");
    m_booster = refs->Child<Engine::Image>("Ani/Bg/Booster");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    m_line = refs->Child("Ani/Bg/BtnOk/Line");
    UIHelper::AddButtonListener(m_okBtn.Get(), [this] { Buy(); });
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickCloseBtn(); });
    if (m_okBtn.Get() != nullptr) {
        UIHelper::GetButtonStandbyAction(m_okBtn->gameObject());
    }
}

void BuyBoosterForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // Cleared on each opening; left set from the last one, it would make both buttons do nothing.
    m_closing = false;
    // The pointer form of any_cast gives null for other data instead of throwing, but it matches
    // only this exact pair type.
    const auto* data = std::any_cast<OpenData>(&userData);
    m_config = data != nullptr ? SkillRow(data->first) : nullptr;
    m_isFree = data != nullptr && data->second;
    if (m_config == nullptr) {
        DebugUtils::Log(DebugType::UI, "skill shop opened without a skill booster id: it sells nothing");
    }
    UIHelper::GetUpDlgInAction(m_aniNode.Get(), [this] { m_gold.Pop(); });
    if (m_config != nullptr) {
        UIExpand::SetLocalizationText(m_title.Get(), m_config->Name());
        UIExpand::SetLocalizationText(m_name.Get(), m_config->Desc());
        SetText(m_price.Get(), std::to_string(m_config->Price()));
        if (Engine::Image* icon = m_booster.Get(); icon != nullptr && icon->SetSpriteByKey(m_config->Icon())) {
            icon->SetNativeSize();
        }
    }
    UIExpand::SetLocalizationText(m_btnText.Get(), m_isFree ? TextId::kFree : TextId::kBuy);
    // The price label is filled on a free go too; the line marks that it is not charged.
    if (Engine::GameObject* strike = m_line.Get()) {
        strike->SetActive(m_isFree);
    }
    m_gold.Stop();
    m_gold.Listen();
}

bool BuyBoosterForm::Buy() {
    if (m_closing || m_config == nullptr) {
        return false;
    }
    // A negative price in the table would hand diamonds out.
    if (m_config->Price() < 0) {
        DebugUtils::LogError(DebugType::UI, "skill " + std::to_string(m_config->Id()) + " has a negative price");
        return false;
    }
    // A price of 30 is passed as -30 and a free go as 0. On refusal m_closing is still false, so
    // the form stays open and the player can try again.
    if (!UserDataManager::Instance()->AddGold(m_isFree ? 0 : -m_config->Price(), true)) {
        DebugUtils::Log(DebugType::UI, "too few diamonds for skill " + std::to_string(m_config->Id()));
        return false;
    }
    // Set only after payment and before Close, so a further tap cannot pay again.
    m_closing = true;
    // Row and free flag are taken into locals so that the steps after Close do not depend on the
    // form's members.
    const DRBooster* row = m_config;
    const bool free = m_isFree;
    Close(true);
    // Skills count from 1 here: id 1007 gives 1 and id 1010 gives 4.
    GameLogic::Instance()->FillSkill(row->Id() - kFirstSkillId + 1);
    if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::PurchaseSuccessForm)) {
        DebugUtils::Log(DebugType::UI, "the goods-received dialog could not be opened");
    }
    // A free go is not reported as a purchase, since nothing was spent.
    if (!free) {
        AnalyticsSenders::RecBuy(row->ItemName(), 1, row->Price());
    }
    return true;
}

void BuyBoosterForm::OnClickCloseBtn() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    m_gold.Hide();
    m_gold.Stop();
    // The form may be gone by the time the animation calls back, so the callback holds a weak
    // reference and checks it. Buy closes directly, without this animation.
    Engine::WeakRef<BuyBoosterForm> self = this;
    UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [self] {
        if (BuyBoosterForm* form = self.Get()) {
            form->Close();
        }
    });
}

// Runs for a purchase and a plain close alike, so the event says only that the shop has closed,
// not that anything was bought.
void BuyBoosterForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    m_gold.Unlisten();
    m_gold.Stop();
    // The unlock notice that opened this shop waits for it.
    if (auto* events = Framework::Events()) {
        events->Fire(this, BoosterUnlockFormCloseEventArgs::Acquire());
    }
}

} // namespace Korvani::Plinthra
