// Checks level files before they ship: the thirteen keys and their types, every code a known bubble code, the
// map within the board's rows, colours within the level's colour count, sensible shots and thresholds, and a
// goal the bubbles on the board can reach. The levelcheck tool and the test suite run it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Korvani::Plinthra {

class LevelCheck {
public:
    // Every problem of one level file's text; empty when the level is fine.
    [[nodiscard]] static std::vector<std::string> CheckText(std::string_view text);
    [[nodiscard]] static std::vector<std::string> CheckFile(const std::filesystem::path& file);

    // The command line: level files, or folders whose "*.json" files are all checked. Problems go to `err`
    // as "file: problem", one summary line to `out`. Exit code 0 when all pass, 1 when any fails, 2 for
    // no arguments or a path that does not exist.
    [[nodiscard]] static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace Korvani::Plinthra
