/*
 * Loads a data table from a binary asset. ReadData requests the asset, its callbacks pass the
 * bytes to ParseData, and Finish turns the outcome into an event, with a log line on failure. Rows
 * are made by NewRow and handed over through TakeRows once the whole input has been accepted.
 */
#include "platform/framework/DataTable.h"

#include "platform/assets/Asset.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/DataTableFormat.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/ResourceManager.h"

#include <unordered_set>

namespace Framework {
namespace {
constexpr std::string_view kCategory = "DataTable";
constexpr std::string_view kBinarySuffix = ".bytes";
} // namespace

DataTableBase::DataTableBase(std::string rowTypeName, std::string name)
    : m_rowTypeName(std::move(rowTypeName)), m_name(std::move(name)) {}

DataTableBase::~DataTableBase() {
    *m_alive = false;
}

std::string DataTableBase::fullName() const {
    // Row type "Item" with name "Hard" gives "Item.Hard"; without a name it is just "Item".
    return m_name.empty() ? m_rowTypeName : m_rowTypeName + "." + m_name;
}

// The input is a run of records, each a length followed by that many bytes. Rows gather in a local
// list, so a failure at any record leaves the table's earlier rows and m_loaded untouched. Input
// without records loads as an empty table.
bool DataTableBase::ParseData(std::span<const std::uint8_t> bytes, std::string* error) {
    TableFormat::ByteReader file(bytes);
    std::vector<std::unique_ptr<DataRowBase>> rows;
    std::unordered_set<int> ids;
    auto fail = [&](std::string why) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return false;
    };
    while (!file.AtEnd()) {
        // Taken before the length is read, so that an error points at the start of the record.
        const std::size_t at = file.position();
        const std::int32_t length = file.ReadInt();
        std::span<const std::uint8_t> record = file.ReadBytes(length);
        // The one check for both reads, made before the record is used.
        if (!file.ok()) {
            return fail("record " + std::to_string(rows.size() + 1) + " at offset " + std::to_string(at) + ": " +
                        file.error());
        }
        auto row = NewRow();
        if (!row->ParseDataRow(record)) {
            // Counted from 1: after two good rows, a bad one is reported as row 3.
            return fail("row " + std::to_string(rows.size() + 1) + " at offset " + std::to_string(at) +
                        " does not match the columns of " + m_rowTypeName);
        }
        // insert reports false in second when the id is already there, and one repeat rejects the
        // whole input.
        if (!ids.insert(row->Id()).second) {
            return fail("row " + std::to_string(rows.size() + 1) + " repeats the id " + std::to_string(row->Id()));
        }
        rows.push_back(std::move(row));
    }
    TakeRows(std::move(rows));
    m_loaded = true;
    return true;
}

void DataTableBase::ReadData(const std::string& dataTableAssetName, int priority, void* userData) {
    IResourceManager* resources = EditorResource::Helper();
    if (resources == nullptr) {
        // This failure is reported before ReadData returns, so listeners must be ready before the
        // call.
        Finish(dataTableAssetName, false, "no resource manager is registered", userData);
        return;
    }
    auto callbacks = std::make_shared<LoadAssetCallbacks>();
    // The callbacks capture a raw this and may run after the table is gone. They hold m_alive only
    // weakly, so once it has been destroyed with the table, expired() is true and they return
    // before touching this.
    std::weak_ptr<bool> alive = m_alive;
    callbacks->success = [this, alive](const std::string& name, std::shared_ptr<Engine::Asset> asset, float,
                                       void* data) {
        if (alive.expired()) {
            return;
        }
        auto* text = dynamic_cast<Engine::TextAsset*>(asset.get());
        // The cast gives null for a missing asset as well as for one of another type, so both are
        // refused here.
        if (!name.ends_with(kBinarySuffix) || text == nullptr) {
            Finish(name, false, "only the binary form (\".bytes\") of a table is read", data);
            return;
        }
        std::string error;
        const bool ok = ParseData(text->bytes(), &error);
        Finish(name, ok, error, data);
    };
    callbacks->failure = [this, alive](const std::string& name, LoadResourceStatus status, const std::string& message,
                                       void* data) {
        if (alive.expired()) {
            return;
        }
        Finish(name, false, "status " + std::to_string(static_cast<int>(status)) + ", " + message, data);
    };
    resources->LoadAsset(dataTableAssetName, nullptr, priority, std::move(callbacks), userData);
}

void DataTableBase::Finish(const std::string& assetName, bool ok, const std::string& error, void* userData) {
    // Events may be absent: success then passes silently, while failure is still logged.
    EventComponent* events = Events();
    if (ok) {
        if (events != nullptr) {
            auto* e = LoadDataTableSuccessEventArgs::Acquire();
            e->DataRowType = m_rowTypeName;
            e->DataTableAssetName = assetName;
            e->UserData = userData;
            // The fields must be filled before Fire, and the event is not used here after it.
            events->Fire(this, e);
        }
        return;
    }
    Engine::Log::Error(kCategory, "data table " + fullName() + " failed to load from '" + assetName + "': " + error);
    if (events != nullptr) {
        auto* e = LoadDataTableFailureEventArgs::Acquire();
        e->DataRowType = m_rowTypeName;
        e->DataTableAssetName = assetName;
        e->ErrorMessage = error;
        e->UserData = userData;
        events->Fire(this, e);
    }
}

std::vector<DataTableBase*> DataTableComponent::GetAllDataTables() const {
    std::vector<DataTableBase*> all;
    for (const auto& [key, table] : m_tables) {
        // The table map keeps ownership; callers must not delete these pointers.
        all.push_back(table.get());
    }
    return all;
}

} // namespace Framework
