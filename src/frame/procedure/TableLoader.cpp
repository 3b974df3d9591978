/*
 * Tracks a batch of table loads through framework events. Start subscribes, marks each path as not
 * loaded and requests it; a success event sets its flag, and the caller polls AllLoaded. The owner
 * pointer travels with each request and is what ties an event to this batch.
 */
#include "frame/procedure/TableLoader.h"

#include "frame/GameEntry.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DataTableExtension.h"
#include "frame/procedure/StartupFailure.h"
#include "platform/framework/DataTableEvents.h"

namespace Korvani::Plinthra {

void TableLoader::Start(void* owner, std::span<const std::string_view> names, OnLoaded onLoaded) {
    // Drops the handlers of an earlier batch, which would otherwise run a second time for each
    // event.
    Stop();
    m_owner = owner;
    m_LoadedFlag.clear();
    m_names.clear();
    m_subscriptions.On<Framework::LoadDataTableSuccessEventArgs>(
        [this, onLoaded](void*, Framework::LoadDataTableSuccessEventArgs& e) {
            // Other loads raise the same event, so both the owner and the path must match.
            if (e.UserData != m_owner || !m_LoadedFlag.contains(e.DataTableAssetName)) {
                return;
            }
            m_LoadedFlag[e.DataTableAssetName] = true;
            if (onLoaded) {
                onLoaded(e.DataTableAssetName);
            }
        });
    m_subscriptions.On<Framework::LoadDataTableFailureEventArgs>(
        [this](void*, Framework::LoadDataTableFailureEventArgs& e) {
            if (e.UserData != m_owner) {
                return;
            }
            auto it = m_names.find(e.DataTableAssetName);
            std::string name = it != m_names.end() ? it->second : e.DataTableAssetName;
            // Without the form or language table the game cannot show its own dialog.
            bool native = name == "UIForm" || name == "Languageconfig";
            StartupFailure::Report("table " + name + " (" + e.ErrorMessage + ")", native);
        });
    // Requests come after the subscriptions, so an event raised during the call is still heard.
    for (std::string_view name : names) {
        std::string path = AssetUtility::GetDataTableAsset(name, true);
        m_LoadedFlag[path] = false;
        m_names[path] = std::string(name);
        DataTableExtension::LoadDataTable(GameEntry::DataTable, std::string(name), path, owner);
    }
}

void TableLoader::Stop() {
    m_subscriptions.Clear();
}

// An empty batch counts as loaded; a failed table keeps its flag false and holds the result at
// false.
bool TableLoader::AllLoaded() const {
    for (const auto& [path, loaded] : m_LoadedFlag) {
        if (!loaded) {
            return false;
        }
    }
    return true;
}

} // namespace Korvani::Plinthra
