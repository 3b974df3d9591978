// Loads one of the game's tables that the board harness leaves out, on the harness's own loop.
#pragma once

#include "support/BoardHarness.h"

#include "frame/GameEntry.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DataTableExtension.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"

namespace Plinthra::Test {

// True at once when the table of `Row` has rows already; otherwise loads the asset `name` and steps until it
// has loaded or failed.
template <class Row> [[nodiscard]] bool LoadTable(BoardHarness& board, const char* name) {
    namespace KP = Korvani::Plinthra;
    auto* tables = KP::GameEntry::DataTable;
    if (const auto* table = tables->GetDataTable<Row>(); table != nullptr && table->Count() > 0) {
        return true;
    }
    bool done = false;
    ::Framework::EventSubscriptions loads;
    loads.On<::Framework::LoadDataTableSuccessEventArgs>([&](void*, auto&) { done = true; });
    loads.On<::Framework::LoadDataTableFailureEventArgs>([&](void*, auto&) { done = true; });
    KP::DataTableExtension::LoadDataTable(tables, name, KP::AssetUtility::GetDataTableAsset(name, true), &board);
    return board.game().StepUntil([&] { return done; }, 120) && tables->GetDataTable<Row>() != nullptr;
}

} // namespace Plinthra::Test
