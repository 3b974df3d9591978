#include "frame/UtilityToolsComponent.h"

#include "frame/GameEntry.h"
#include "frame/LanguageManager.h"
#include "frame/datatable/DRLanguageconfig.h"

namespace Korvani::Plinthra {
namespace {

const std::string& Column(const DRLanguageconfig& row, LanguageColumn column) {
    switch (column) {
    case LanguageColumn::De:
        return row.De();
    case LanguageColumn::Fr:
        return row.Fr();
    case LanguageColumn::Es:
        return row.Es();
    case LanguageColumn::Pt:
        return row.Pt();
    case LanguageColumn::Jp:
        return row.Jp();
    case LanguageColumn::Kr:
        return row.Kr();
    case LanguageColumn::Ru:
        return row.Ru();
    case LanguageColumn::Ar:
        return row.Ar();
    case LanguageColumn::Cn:
        return row.Cn();
    case LanguageColumn::Tw:
        return row.Tw();
    case LanguageColumn::It:
        return row.It();
    case LanguageColumn::En:
        break;
    }
    return row.En();
}

} // namespace

std::string UtilityToolsComponent::ReadLanguageconfig(int id, Engine::SystemLanguage language) {
    Framework::DataTableComponent* tables = GameEntry::DataTable != nullptr
                                                ? GameEntry::DataTable
                                                : Framework::Components::Get<Framework::DataTableComponent>();
    if (tables == nullptr) {
        return {};
    }
    const auto* table = tables->GetDataTable<DRLanguageconfig>();
    const DRLanguageconfig* row = table != nullptr ? table->GetDataRow(id) : nullptr;
    if (row == nullptr) {
        return {};
    }
    if (language == Engine::SystemLanguage::Unknown) {
        language = LanguageManager::Instance()->CurLanguage();
    }
    const std::string& raw = Column(*row, LanguageManager::ColumnOf(language));
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
            text.push_back('\n');
            ++i;
        } else {
            text.push_back(raw[i]);
        }
    }
    return text;
}

} // namespace Korvani::Plinthra
