// The executable's flags, read apart from main() so that they can be fed any argument list.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace Korvani::Plinthra {

struct CommandLine {
    bool headless = false;
    int frames = -1;
    float fixedDt = 0.0f;
    std::string dataDir;
    std::string config;
    std::string screenshot;
    bool verbose = false;
    bool toMap = false; // a tool's launch: plays itself to the map and ends there
};

constexpr float kMinFrameTime = 0.0001f;
constexpr float kMaxFrameTime = 1.0f;

// Reads argv into `flags`. An exit code when the program stops here: 0 after the help text went to `out`,
// 2 after a bad flag was explained on `err`.
[[nodiscard]] std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& flags,
                                                  std::ostream& out, std::ostream& err);

} // namespace Korvani::Plinthra
