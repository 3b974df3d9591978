#include "map/BuyBoosterForm.h"

#include "board/GameLogic.h"
#include "forms/UIExpand.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/datatable/DRBooster.h"
#include "platform/framework/DataTable.h"
#include "platform/ui/Label.h"
#include "playerdata/UserDataManager.h"
#include "services/analytics/AnalyticsSenders.h"

namespace Korvani::Plinthra {
namespace {

const DRBooster* SkillRow(int id) {
    if (id < BuyBoosterForm::kFirstSkillId || id >= BuyBoosterForm::kFirstSkillId + BuyBoosterForm::kSkillCount) {
        return nullptr;
    }
    auto* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<DRBooster>() : nullptr;
    return table != nullptr ? table->GetDataRow(id) : nullptr;
}

} // namespace

void BuyBoosterForm::OnOpen(const std::any& userData) {
    CommonTipsForm::OnOpen(userData);
    m_bought = false;
    m_configId = 0;
    m_isTeachGo = false;
    const auto* data = std::any_cast<OpenData>(&userData);
    const DRBooster* row = data != nullptr ? SkillRow(data->first) : nullptr;
    if (row == nullptr) {
        DebugUtils::Log(DebugType::UI, "skill shop opened without a skill booster id: it sells nothing");
        return;
    }
    m_configId = data->first;
    m_isTeachGo = data->second;
    UIExpand::SetLocalizationText(titleText(), row->Name());
    UIExpand::SetLocalizationText(subtitleText(), row->Desc());
    if (Engine::Label* content = contentText()) {
        content->SetText(std::to_string(row->Price()));
    }
}

bool BuyBoosterForm::Buy() {
    const DRBooster* row = m_bought ? nullptr : SkillRow(m_configId);
    if (row == nullptr) {
        return false;
    }
    auto* manager = UserDataManager::Instance();
    if (row->Price() < 0 || manager == nullptr || !manager->AddGold(-row->Price(), true)) {
        DebugUtils::Log(DebugType::UI, "too few diamonds for skill " + std::to_string(m_configId));
        return false;
    }
    m_bought = true;
    AnalyticsSenders::RecBuyBooster(m_configId, 1, row->Price());
    GameLogic::Instance()->FillSkill(m_configId - kFirstSkillId + 1);
    Close();
    return true;
}

} // namespace Korvani::Plinthra
