// The previous version's database "Plinhtra.db": the bytes as the file, opened and read the way the one-time
// migration reads it. Any file opens or is refused, and what it yields stays within the save's ranges.
#include "FuzzSupport.h"

#include "platform/core/DataFolder.h"
#include "platform/storage/SqliteReader.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataRecover.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvani::Plinthra;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    Plinthra::Fuzz::UseScratchDataFolder();
    const std::filesystem::path file = Engine::DataFolder::Path() / UserDataRecover::kDatabaseName;
    Plinthra::Fuzz::WriteFile(file, Plinthra::Fuzz::Text(data, size));
    std::string error;
    auto db = Engine::SqliteReader::Open(file, &error);
    if (!db) {
        return 0;
    }
    (void)db->HasTable("UserData");
    if (!db->FirstRow("UserData", &error)) {
        return 0;
    }
    auto migrated = UserDataRecover::ReadOldData(*db);
    Check(migrated != nullptr, "a database with a player row yields a save");
    Check(migrated->Level() >= 0 && migrated->Level() <= UserData::kMaxLevel, "the migrated level is in range");
    return 0;
}
