/*
 * Opens an SQLite database read-only and returns single rows as maps from column name to text.
 * Open makes sure the file really is a database before it hands out a reader, which then owns the
 * connection until it is destroyed. FirstRow and FirstRowWhere ask HasTable first, build a SELECT
 * with quoted names and leave binding, stepping and conversion to Query. Each query has a
 * statement of its own that ends with the call, so none is left when the connection closes.
 */
#include "platform/storage/SqliteReader.h"

#include <sqlite3.h>

namespace Engine {
namespace {

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

// Finalises the statement on every way out.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    // Finalising null does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt); }
};

} // namespace

std::unique_ptr<SqliteReader> SqliteReader::Open(const std::filesystem::path& path, std::string* error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open normally still yields a handle, which carries the message and has to be
        // closed; it is null only when there was no memory for it.
        SetError(error, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    // Opening is lazy: reading the schema tells whether the file is a database at all.
    Statement check;
    rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &check.stmt, nullptr);
    if (rc != SQLITE_OK || sqlite3_step(check.stmt) != SQLITE_ROW) {
        SetError(error, sqlite3_errmsg(db));
        // Finalised by hand because sqlite3_close refuses while a statement is open, and the
        // destructor runs too late for that. Clearing the pointer keeps the destructor from
        // finalising it twice.
        sqlite3_finalize(check.stmt);
        check.stmt = nullptr;
        sqlite3_close(db);
        return nullptr;
    }
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<SqliteReader>(new SqliteReader(db));
}

SqliteReader::~SqliteReader() {
    sqlite3_close(m_db);
}

// Turns a"b into "a""b", so a quote inside the name cannot end the identifier.
std::string SqliteReader::QuoteIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

bool SqliteReader::HasTable(const std::string& table) {
    Statement s;
    // The name is compared as a bound value, so it is not quoted here and must match in case.
    // Views do not count as tables.
    if (sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &s.stmt,
                           nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_text(s.stmt, 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    return sqlite3_step(s.stmt) == SQLITE_ROW;
}

std::optional<SqliteReader::Row> SqliteReader::FirstRow(const std::string& table, std::string* error) {
    if (!HasTable(table)) {
        SetError(error, "no table " + table);
        return std::nullopt;
    }
    return Query("SELECT * FROM " + QuoteIdentifier(table) + " LIMIT 1", std::nullopt, error);
}

std::optional<SqliteReader::Row> SqliteReader::FirstRowWhere(const std::string& table, const std::string& column,
                                                             std::int64_t value, std::string* error) {
    if (!HasTable(table)) {
        SetError(error, "no table " + table);
        return std::nullopt;
    }
    // A placeholder can stand only for a value, so the names are quoted into the text and just the
    // number is bound.
    return Query("SELECT * FROM " + QuoteIdentifier(table) + " WHERE " + QuoteIdentifier(column) + " = ?1 LIMIT 1",
                 value, error);
}

std::optional<SqliteReader::Row> SqliteReader::Query(const std::string& sql, const std::optional<std::int64_t>& bound,
                                                     std::string* error) {
    Statement s;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s.stmt, nullptr) != SQLITE_OK) {
        SetError(error, sqlite3_errmsg(m_db));
        return std::nullopt;
    }
    if (bound) {
        sqlite3_bind_int64(s.stmt, 1, *bound);
    }
    int rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) {
        // SQLITE_DONE means the query ran and matched nothing; SQLite has no error message for
        // that.
        SetError(error, rc == SQLITE_DONE ? "no row" : sqlite3_errmsg(m_db));
        return std::nullopt;
    }
    Row row;
    const int columns = sqlite3_column_count(s.stmt);
    for (int c = 0; c < columns; ++c) {
        const char* name = sqlite3_column_name(s.stmt, c);
        if (name == nullptr) {
            continue;
        }
        if (sqlite3_column_type(s.stmt, c) == SQLITE_NULL) {
            row[name] = std::nullopt;
            continue;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, c));
        // The length is asked for after the conversion to text, so it counts the bytes of that
        // text and keeps embedded zeros. The number 42 becomes "42"; an empty blob gives a null
        // pointer and length 0, hence an empty string.
        row[name] = std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s.stmt, c)));
    }
    return row;
}

} // namespace Engine
