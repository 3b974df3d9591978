/*
 * Opens or creates a database file, runs a whole SQL script on it and closes it again, passing on
 * SQLite's message on failure.
 */
#include "platform/storage/SqliteScript.h"

#include <sqlite3.h>

namespace Engine {

bool SqliteScript::Run(const std::filesystem::path& path, const std::string& sql, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.string().c_str(), &db) != SQLITE_OK) {
        if (error != nullptr) {
            *error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        }
        sqlite3_close(db);
        return false;
    }
    char* message = nullptr;
    // Execution stops at the first error; statements before it keep their effect unless the script
    // put them in a transaction.
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok && error != nullptr) {
        *error = message != nullptr ? message : "unknown error";
    }
    // Freed only after its text was copied into error; freeing null does nothing.
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

} // namespace Engine
