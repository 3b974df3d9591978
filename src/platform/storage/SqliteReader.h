// Read-only access to an SQLite database file: rows of a table as decimal or text values by column name.
// Values are bound as parameters and names quoted as identifiers, so no value read or asked for changes
// what a query does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace Engine {

class SqliteReader {
public:
    // Column name -> the value as text (none for SQL NULL).
    using Row = std::map<std::string, std::optional<std::string>>;

    // Opens an existing file read-only; null and `error` filled when it cannot be opened as a database.
    [[nodiscard]] static std::unique_ptr<SqliteReader> Open(const std::filesystem::path& path, std::string* error);
    ~SqliteReader();
    SqliteReader(const SqliteReader&) = delete;
    SqliteReader& operator=(const SqliteReader&) = delete;

    [[nodiscard]] bool HasTable(const std::string& table);
    // The first row of `table`, or none when the table is missing or empty (`error` says which).
    [[nodiscard]] std::optional<Row> FirstRow(const std::string& table, std::string* error);
    // The first row whose `column` equals `value`.
    [[nodiscard]] std::optional<Row> FirstRowWhere(const std::string& table, const std::string& column,
                                                   std::int64_t value, std::string* error);

    // "name" with inner quotes doubled.
    [[nodiscard]] static std::string QuoteIdentifier(const std::string& name);

private:
    explicit SqliteReader(sqlite3* db) : m_db(db) {}
    std::optional<Row> Query(const std::string& sql, const std::optional<std::int64_t>& bound, std::string* error);

    sqlite3* m_db = nullptr;
};

} // namespace Engine
