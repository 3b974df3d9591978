// Makes an SQLite database file from an SQL script, for test fixtures and tools; the game only reads.
#pragma once

#include <filesystem>
#include <string>

namespace Engine {

class SqliteScript {
public:
    // Runs `sql` on the file (created when absent); false with `error` filled on the first failing statement.
    [[nodiscard]] static bool Run(const std::filesystem::path& path, const std::string& sql, std::string* error);
};

} // namespace Engine
