// The one-time take-over of the previous version's database "Plinhtra.db": its values become the current
// save, which is written before the old file is deleted.
#pragma once

#include "frame/SceneSingleton.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class SqliteReader;
}

namespace Korvani::Plinthra {

class UserData;

class UserDataRecover : public SceneSingleton<UserDataRecover> {
public:
    static constexpr const char* kDatabaseName = "Plinhtra.db";
    // Set once the migrated save is on disk, so an old file that could not be deleted is never read again.
    static constexpr const char* kMigratedKey = "OldDatabaseMigrated";

    // Finds the old file and, when it exists, migrates it.
    void Recover();
    [[nodiscard]] static std::filesystem::path DatabasePath();

    // A save filled from the old database (defaults of a new save where the database has nothing).
    [[nodiscard]] static std::shared_ptr<UserData> ReadOldData(Engine::SqliteReader& db);
    // Copies the migrated values into `current` and applies the daily rules; false on any error.
    static bool TryRecoverOldData(UserData& current, const UserData& migrated);
};

} // namespace Korvani::Plinthra
