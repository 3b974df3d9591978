/*
 * Picks the first guide row for the current level and trigger that the save does not list as seen,
 * shows it, and waits for the tutorial's end event. Whenever there is nothing to show, the state
 * ends at once so the flow goes on.
 */
#include "levelscreens/TextTeachFormState.h"

#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRGuide.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/framework/DataTable.h"
#include "playerdata/UserDataManager.h"

#include <algorithm>

namespace Korvani::Plinthra {

void TextTeachFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<TextTeachEndEventArgs>([this](void*, TextTeachEndEventArgs&) { Exit(); });
    // User data that is not a bool gives null here and counts as the ordinary case, trigger 1.
    const bool* firstCharge = std::any_cast<bool>(&UserData());
    const int trigger = firstCharge != nullptr && *firstCharge ? 2 : 1;
    const auto* table = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRGuide>() : nullptr;
    auto save = UserDataManager::Instance()->GetUserData();
    if (table == nullptr || save == nullptr) {
        Exit();
        return;
    }
    // A reference into the player's data: the push_back at the end records the step there
    // directly, not in a copy.
    UserData::IntList& seen = save->UserFinishedTextTeach();
    const DRGuide* next = nullptr;
    for (const DRGuide* row : table->GetAllDataRows()) {
        if (row->Level() == Global::Level && row->Trigger() == trigger &&
            std::find(seen.begin(), seen.end(), row->Id()) == seen.end()) {
            next = row;
            break;
        }
    }
    // Recorded only once it is really shown, so a tutorial that could not open comes again.
    if (next == nullptr || !OpenForm(UIFormId::TextTeachForm, next)) {
        Exit();
        return;
    }
    seen.push_back(next->Id());
}

void TextTeachFormState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
