/*
 * Reads and changes the booster counts and the unlock list held in the player's save, keeping no
 * copy here. Each call fetches the save again, and a missing one means locked, a count of zero or
 * no change. UnlockBooster walks the booster table, records what the level has reached and hands
 * the first stock to AddBooster.
 */
#include "board/BoosterManager.h"

#include "forms/UIFormStateManger.h"
#include "forms/UIFormStateType.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/datatable/DRBooster.h"
#include "platform/framework/DataTable.h"
#include "playerdata/UserDataManager.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Korvani::Plinthra {

namespace {

std::shared_ptr<UserData> Save() {
    UserDataManager* manager = UserDataManager::Instance();
    return manager != nullptr ? manager->GetUserData() : nullptr;
}

} // namespace

bool BoosterManager::IsBoosterUnlock(int id) const {
    const auto save = Save();
    if (!save) {
        return false;
    }
    const auto& unlocked = save->UnlockBooster();
    return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
}

void BoosterManager::UnlockBooster(int level, bool showForm) {
    auto* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<DRBooster>() : nullptr;
    const auto save = Save();
    if (table == nullptr || !save) {
        DebugUtils::LogError(DebugType::Battle, "boosters cannot unlock: no booster table or no save");
        return;
    }
    for (const DRBooster* row : table->GetAllDataRows()) {
        // Skipping boosters already in the list keeps their first stock from being given again on
        // later calls.
        if (level < row->UnlockLevel() || IsBoosterUnlock(row->Id())) {
            continue;
        }
        save->UnlockBooster().push_back(row->Id());
        AddBooster(row->Id(), row->InitNum());
        // Boosters caught up from earlier levels unlock without a notice, since their unlock level
        // differs from Global::Level.
        if (showForm && row->UnlockLevel() == Global::Level) {
            if (UIFormStateManger* queue = UIFormStateManger::Instance()) {
                queue->PushState(UIFormStateType::BoosterUnlockFormState, row->Id());
            }
        }
    }
}

void BoosterManager::AddBooster(int id, int num) {
    const auto save = Save();
    if (!save) {
        return;
    }
    std::int32_t& count = save->Booster()[std::to_string(id)];
    // Counted in 64 bits so a large gift cannot wrap the stock around.
    const std::int64_t sum = static_cast<std::int64_t>(count) + num;
    // A stock of 3 with num -5 sums to -2 and is stored as 0.
    count = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

int BoosterManager::GetBoosterCount(int id) const {
    const auto save = Save();
    if (!save) {
        return 0;
    }
    const auto& stock = save->Booster();
    // A lookup with find leaves the stock as it is; an id without an entry counts as 0.
    const auto it = stock.find(std::to_string(id));
    return it != stock.end() ? it->second : 0;
}

} // namespace Korvani::Plinthra
