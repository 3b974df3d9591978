// The table compiler: turns a table source (tab-separated, a header line of column names, one row per line,
// "#" comment lines) into the binary table format, with the column types taken from the game's row types.
// It refuses unknown and missing columns, values of the wrong type and duplicate ids, naming the file, line
// and column of each problem.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Korvani::Plinthra::Tools {

struct TableCompileResult {
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> errors; // "file:line:column: error: ..."
    int rows = 0;
    [[nodiscard]] bool ok() const noexcept { return errors.empty(); }
};

// `tableName` picks the row type; `fileLabel` is what messages call the file.
[[nodiscard]] TableCompileResult CompileTable(std::string_view tableName, std::string_view source,
                                              const std::string& fileLabel);

// Compiles one source file into "<outputFolder>/<name>.bytes", the name being the file's stem. Nothing is
// written when the source has errors; they are appended to `errors`.
[[nodiscard]] bool CompileTableFile(const std::filesystem::path& source, const std::filesystem::path& outputFolder,
                                    std::vector<std::string>& errors);

} // namespace Korvani::Plinthra::Tools
