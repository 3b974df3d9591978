/*
 * Decides on entry whether the current level has a picture tutorial that the save does not list
 * yet, opens it and then waits for its close event to call Exit. Each path on which nothing is
 * shown calls Exit at once, since no close event would follow to end the state.
 */
#include "levelscreens/GraphTeachFormState.h"

#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRLevel.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/framework/DataTable.h"
#include "playerdata/UserDataManager.h"

#include <algorithm>

namespace Korvani::Plinthra {

void GraphTeachFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<GraphTeachFormCloseEventArgs>([this](void*, GraphTeachFormCloseEventArgs&) { Exit(); });
    const auto* table = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRLevel>() : nullptr;
    const DRLevel* row = table != nullptr ? table->GetDataRow(Global::Level) : nullptr;
    auto save = UserDataManager::Instance()->GetUserData();
    if (row == nullptr || row->GraphTeachImg().empty() || save == nullptr) {
        Exit();
        return;
    }
    // A reference, not a copy: the push_back below has to reach the save's own list, which is
    // keyed by row id.
    UserData::IntList& seen = save->UserFinishedGraphTeach();
    if (std::find(seen.begin(), seen.end(), row->Id()) != seen.end()) {
        Exit();
        return;
    }
    // Marked as seen only once it is really shown, so a tutorial that could not open comes again.
    if (!OpenForm(UIFormId::GraphTeachForm)) {
        Exit();
        return;
    }
    seen.push_back(row->Id());
}

void GraphTeachFormState::Exit() {
    // Drops the close subscription before releasing, so a later close event cannot end this state
    // a second time.
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
