/*
 * Compiles tab-separated text into packed records, for a caller holding the text in memory or for
 * a file on disk. The schema found by table name drives a one-shot Compiler: its header pass maps
 * schema columns to cell positions, and the row pass reads cells through that map, so the source
 * may order its columns freely. Problems are collected as messages instead of thrown. A bad header
 * ends the run at once, while a bad row lets later rows be checked too, and an error of either
 * kind leaves the result without bytes. The file path adds reading, then writing through a
 * temporary file.
 */
#include "tablec/TableCompiler.h"

#include "frame/datatable/DataTableSchemas.h"
#include "platform/framework/DataTableFormat.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace Korvani::Plinthra::Tools {
namespace {
namespace fs = std::filesystem;
using Framework::TableFormat::ColumnSpec;
using Framework::TableFormat::ColumnType;

// The text is a view into the source, so a cell must not outlive the string being compiled.
struct Cell {
    std::string_view text;
    int column; // 1-based character position of the cell in its line
};

// Empty cells are kept: "a\t" gives two cells, the second empty, and an empty line gives one. For
// "id\tname" the cells start at columns 1 and 4.
std::vector<Cell> SplitCells(std::string_view line) {
    std::vector<Cell> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        const std::size_t end = tab == std::string_view::npos ? line.size() : tab;
        cells.push_back({line.substr(start, end - start), static_cast<int>(start) + 1});
        if (tab == std::string_view::npos) {
            return cells;
        }
        start = tab + 1;
    }
}

// The whole text must be a number that fits 32 bits: "12a", "3000000000", "+" and an empty cell
// give nullopt. std::from_chars takes no leading plus, so it is stepped over first and "+7" reads
// as 7.
std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && text.front() == '+') {
        ++first;
    }
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last) {
        return std::nullopt;
    }
    return value;
}

// std::from_chars accepts "inf" and "nan", so the finite check is what refuses them. A leading
// plus is refused here, unlike in ParseInt.
std::optional<float> ParseFloat(std::string_view text) {
    float value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    if (text == "1" || text == "true" || text == "TRUE" || text == "True") {
        return true;
    }
    if (text == "0" || text == "false" || text == "FALSE" || text == "False") {
        return false;
    }
    return std::nullopt;
}

// Good for one Run only, since the result is moved out at the end and the id map is not reset.
class Compiler {
public:
    Compiler(const TableSchemas::TableSchema& schema, std::string label)
        : m_schema(schema), m_label(std::move(label)) {}

    TableCompileResult Run(std::string_view source) {
        // A UTF-8 byte order mark would otherwise become part of the first column's name and make
        // it unknown.
        if (source.starts_with("\xEF\xBB\xBF")) {
            source.remove_prefix(3);
        }
        int lineNumber = 0;
        bool haveHeader = false;
        std::size_t pos = 0;
        while (pos < source.size()) {
            std::size_t end = source.find('\n', pos);
            if (end == std::string_view::npos) {
                end = source.size();
            }
            std::string_view line = source.substr(pos, end - pos);
            // A last line without a newline puts pos past the end and stops the loop; a final
            // newline adds no extra line.
            pos = end + 1;
            // Counted before blank and comment lines are skipped, so messages match the line
            // numbers an editor shows.
            ++lineNumber;
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            if (line.empty() || line.starts_with('#')) {
                continue;
            }
            if (haveHeader) {
                ReadRow(line, lineNumber);
                continue;
            }
            haveHeader = true;
            ReadHeader(line, lineNumber);
            // Rows must not be read after a bad header: a missing column leaves -1 in m_order,
            // which ReadRow would use as an index.
            if (!m_result.ok()) {
                return std::move(m_result);
            }
        }
        if (!haveHeader) {
            Error(1, 1, "the table has no header line of column names");
        }
        // Good rows may already be packed when a later one fails; dropping them keeps a partial
        // table from reaching the caller.
        if (!m_result.ok()) {
            m_result.bytes.clear();
            m_result.rows = 0;
        }
        return std::move(m_result);
    }

private:
    void Error(int line, int column, const std::string& what) {
        m_result.errors.push_back(m_label + ":" + std::to_string(line) + ":" + std::to_string(column) +
                                  ": error: " + what);
    }

    // Fills m_order by exact name match. With schema columns id, name and the header "name\tid" it
    // becomes {1, 0}.
    void ReadHeader(std::string_view line, int lineNumber) {
        const std::vector<Cell> cells = SplitCells(line);
        m_order.assign(m_schema.columns.size(), -1);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Cell& cell = cells[i];
            bool known = false;
            for (std::size_t c = 0; c < m_schema.columns.size(); ++c) {
                if (m_schema.columns[c].name != cell.text) {
                    continue;
                }
                known = true;
                if (m_order[c] >= 0) {
                    Error(lineNumber, cell.column, "the column \"" + std::string(cell.text) + "\" appears twice");
                } else {
                    m_order[c] = static_cast<int>(i);
                }
            }
            if (!known) {
                Error(lineNumber, cell.column,
                      "the table " + std::string(m_schema.name) + " has no column \"" + std::string(cell.text) + "\"");
            }
        }
        // A missing column has no cell to point at, so the message points just past the end of the
        // header.
        const int after = static_cast<int>(line.size()) + 1;
        for (std::size_t c = 0; c < m_schema.columns.size(); ++c) {
            if (m_order[c] < 0) {
                Error(lineNumber, after,
                      "the column \"" + std::string(m_schema.columns[c].name) + "\" (" +
                          std::string(ColumnTypeName(m_schema.columns[c].type)) + ") is missing");
            }
        }
        m_cellCount = cells.size();
    }

    void ReadRow(std::string_view line, int lineNumber) {
        const std::vector<Cell> cells = SplitCells(line);
        // This equality keeps the m_order lookups below within the row's cells.
        if (cells.size() != m_cellCount) {
            Error(lineNumber, 1,
                  std::to_string(cells.size()) + " cells for " + std::to_string(m_cellCount) + " columns");
            return;
        }
        std::vector<std::uint8_t> row;
        bool rowOk = true;
        for (std::size_t c = 0; c < m_schema.columns.size(); ++c) {
            const ColumnSpec& columnSpec = m_schema.columns[c];
            const Cell& cell = cells[static_cast<std::size_t>(m_order[c])];
            // WriteCell stands before the && so that it still runs after a failure, and one pass
            // reports all the bad cells in the row.
            rowOk = WriteCell(columnSpec, cell, lineNumber, row) && rowOk;
            // The first schema column is the id and must be of type Int, because CheckId parses it
            // again without checking the outcome.
            if (c == 0 && rowOk) {
                CheckId(cell, lineNumber);
            }
        }
        // The record is built in its own buffer, so a row with a bad cell adds nothing to the
        // table.
        if (rowOk) {
            Framework::TableFormat::WriteRecord(m_result.bytes, row);
            ++m_result.rows;
        }
    }

    bool WriteCell(const ColumnSpec& columnSpec, const Cell& cell, int lineNumber, std::vector<std::uint8_t>& row) {
        namespace F = Framework::TableFormat;
        auto wrong = [&] {
            Error(lineNumber, cell.column,
                  "the column \"" + std::string(columnSpec.name) + "\" wants " +
                      std::string(ColumnTypeName(columnSpec.type)) + ", got \"" + std::string(cell.text) + "\"");
            return false;
        };
        switch (columnSpec.type) {
        case ColumnType::Int: {
            auto v = ParseInt(cell.text);
            if (!v) {
                return wrong();
            }
            F::WriteInt(row, *v);
            return true;
        }
        case ColumnType::Float: {
            auto v = ParseFloat(cell.text);
            if (!v) {
                return wrong();
            }
            F::WriteFloat(row, *v);
            return true;
        }
        case ColumnType::Bool: {
            auto v = ParseBool(cell.text);
            if (!v) {
                return wrong();
            }
            F::WriteBool(row, *v);
            return true;
        }
        // Any text is accepted, empty included, and passed on as it stands. There is no quoting,
        // so a string cannot hold a tab or a line break.
        case ColumnType::String:
            F::WriteString(row, cell.text);
            return true;
        }
        return wrong();
    }

    void CheckId(const Cell& cell, int lineNumber) {
        const std::int32_t id = *ParseInt(cell.text);
        // emplace keeps the first entry, so a third use of an id still names the line of the
        // first. Ids compare as numbers: "7" and "+7" clash.
        auto [it, fresh] = m_idLines.emplace(id, lineNumber);
        if (!fresh) {
            Error(lineNumber, cell.column,
                  "the id " + std::to_string(id) + " is already used on line " + std::to_string(it->second));
        }
    }

    const TableSchemas::TableSchema& m_schema;
    std::string m_label;
    std::vector<int> m_order; // schema column -> cell index
    std::size_t m_cellCount = 0;
    std::map<std::int32_t, int> m_idLines;
    TableCompileResult m_result;
};
} // namespace

TableCompileResult CompileTable(std::string_view tableName, std::string_view source, const std::string& fileLabel) {
    const TableSchemas::TableSchema* schema = TableSchemas::Find(tableName);
    if (schema == nullptr) {
        TableCompileResult result;
        result.errors.push_back(fileLabel + ":1:1: error: no row type reads a table named \"" + std::string(tableName) +
                                "\"");
        return result;
    }
    return Compiler(*schema, fileLabel).Run(source);
}

bool CompileTableFile(const fs::path& source, const fs::path& outputFolder, std::vector<std::string>& errors) {
    const std::string label = source.string();
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        errors.push_back(label + ":1:1: error: cannot read the file");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The file's stem selects the schema: "items.tsv" is compiled as the table "items".
    TableCompileResult result = CompileTable(source.stem().string(), text.str(), label);
    if (!result.ok()) {
        errors.insert(errors.end(), result.errors.begin(), result.errors.end());
        return false;
    }
    std::error_code ec;
    // A failure here is not reported by itself; it shows up below when the temporary file cannot
    // be written.
    fs::create_directories(outputFolder, ec);
    const fs::path target = outputFolder / (source.stem().string() + ".bytes");
    fs::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(result.bytes.data()),
                  static_cast<std::streamsize>(result.bytes.size()));
        if (!out.flush()) {
            errors.push_back(target.string() + ":1:1: error: cannot write the table");
            fs::remove(temporary, ec);
            return false;
        }
    }
    // The rename replaces an earlier table in one step, so until then the old one stays whole
    // under the target name.
    fs::rename(temporary, target, ec);
    if (ec) {
        // The message is taken before the remove call, which overwrites ec.
        errors.push_back(target.string() + ":1:1: error: cannot write the table: " + ec.message());
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace Korvani::Plinthra::Tools
