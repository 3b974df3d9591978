/*
 * Turns a table name known only at run time into a typed data table and starts reading its asset.
 * LoadDataTable splits the name at "_", GetOrCreateTable looks the first part up in a fixed list
 * of row types, and the matching entry calls the component's template for that type. Bad names end
 * the path early without a message. A new row type must be added to the list before it can be
 * loaded by name.
 */
#include "frame/datatable/DataTableExtension.h"

#include "frame/datatable/DRAchievement.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRGuide.h"
#include "frame/datatable/DRLanguageconfig.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DRLock.h"
#include "frame/datatable/DRLottery.h"
#include "frame/datatable/DRMusic.h"
#include "frame/datatable/DRScene.h"
#include "frame/datatable/DRStartBoosterGuide.h"
#include "frame/datatable/DRStory.h"
#include "frame/datatable/DRUIForm.h"
#include "frame/datatable/DRUISound.h"
#include "frame/datatable/DataTableSchemas.h"

#include <vector>

namespace Korvani::Plinthra {
namespace {
using Maker = Framework::DataTableBase* (*)(Framework::DataTableComponent&, const std::string&);

// Each instantiation fixes one row type behind the common Maker signature, which lets a plain
// array choose the template argument at run time.
template <class T> Framework::DataTableBase* Make(Framework::DataTableComponent& component, const std::string& name) {
    return component.CreateDataTable<T>(name);
}

struct RowType {
    std::string_view name;
    Maker make;
};

// The names come from the row classes themselves, so lookup and class cannot drift apart. They
// should also equal the names in TableSchemas::kAll, which are written there as literals.
constexpr RowType kRowTypes[] = {
    {DRLanguageconfig::TableName, Make<DRLanguageconfig>},
    {DRUIForm::TableName, Make<DRUIForm>},
    {DRScene::TableName, Make<DRScene>},
    {DRMusic::TableName, Make<DRMusic>},
    {DRUISound::TableName, Make<DRUISound>},
    {DRLevel::TableName, Make<DRLevel>},
    {DRLock::TableName, Make<DRLock>},
    {DRBooster::TableName, Make<DRBooster>},
    {DRGuide::TableName, Make<DRGuide>},
    {DRStory::TableName, Make<DRStory>},
    {DRStartBoosterGuide::TableName, Make<DRStartBoosterGuide>},
    {DRLottery::TableName, Make<DRLottery>},
    {DRAchievement::TableName, Make<DRAchievement>},
};

// Keeps empty parts and returns at least one: "Level" gives {"Level"}, and "Level_" gives
// {"Level", ""}.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto at = text.find(separator, start);
        // Without a further separator, `at` is npos and the oversized count is cut to the end of
        // the text by substr.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}
} // namespace

Framework::DataTableBase* DataTableExtension::GetOrCreateTable(Framework::DataTableComponent& component,
                                                               std::string_view rowName, const std::string& tableName) {
    // The match is exact and case-sensitive.
    for (const RowType& type : kRowTypes) {
        if (type.name == rowName) {
            return type.make(component, tableName);
        }
    }
    return nullptr;
}

void DataTableExtension::LoadDataTable(Framework::DataTableComponent* dataTableComponent,
                                       const std::string& dataTableName, const std::string& dataTableAssetName,
                                       void* userData) {
    if (dataTableComponent == nullptr || dataTableName.empty()) {
        return;
    }
    const std::vector<std::string> parts = Split(dataTableName, '_');
    if (parts.size() > 2) {
        return;
    }
    // "Level_2" looks up row type "Level" and names the table "Level2"; plain "Level" passes an
    // empty table name.
    const std::string tableName = parts.size() > 1 ? parts[0] + parts[1] : std::string();
    Framework::DataTableBase* table = GetOrCreateTable(*dataTableComponent, parts[0], tableName);
    if (table == nullptr) {
        return;
    }
    table->ReadData(dataTableAssetName, 100, userData);
}

} // namespace Korvani::Plinthra
