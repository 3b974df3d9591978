/*
 * Opens the prompt on entry if the cleared level's row asks for it, then stays until the close
 * event calls Exit. If a condition fails or the form does not open, Exit runs immediately.
 */
#include "levelscreens/HavingFunFormState.h"

#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRLevel.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/framework/DataTable.h"
#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {

void HavingFunFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<HavingFunFormCloseEventArgs>([this](void*, HavingFunFormCloseEventArgs&) { Exit(); });
    // The save's level has already risen past the level just cleared.
    auto save = UserDataManager::Instance()->GetUserData();
    const auto* table = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRLevel>() : nullptr;
    // With the save at level 8, the level just cleared is 7, so row 7 is read.
    const DRLevel* row = table != nullptr && save != nullptr ? table->GetDataRow(save->Level() - 1) : nullptr;
    // OpenForm stands last because the chain stops at the first true test: the form is opened only
    // once the other conditions hold.
    if (Global::GameType != ::GameType::Play || row == nullptr || row->Rate() != 1 ||
        !OpenForm(UIFormId::HavingFunForm)) {
        Exit();
    }
}

void HavingFunFormState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
