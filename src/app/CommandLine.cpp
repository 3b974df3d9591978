/*
 * Builds a CLI11 parser whose options write straight into the caller's CommandLine, runs it on
 * argv and turns the outcome into an optional exit code. An empty result means the program goes
 * on. A number means it stops there, with the help or the error text already on the stream passed
 * in.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <ostream>

namespace Korvani::Plinthra {
namespace {
// NaN passes a "positive" check, and a step too small or too large never advances or tears the game.
CLI::Validator FrameTimeCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            float value = 0.0f;
            // The text "nan" converts to a float and compares false with both bounds, so only
            // isfinite turns it away. The bounds themselves, 0.0001 and 1, are accepted.
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value < kMinFrameTime ||
                value > kMaxFrameTime) {
                return "frame time must be a number of seconds from 0.0001 to 1: " + text;
            }
            // CLI11 takes an empty string from a validator as success.
            return {};
        },
        "SECONDS");
}
} // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& flags, std::ostream& out,
                                    std::ostream& err) {
    CLI::App app{"Plinthra, a portrait bubble shooter"};
    app.add_flag("--headless", flags.headless, "Run without a window (software rendering, no sound)");
    // The check runs on a given value only, so the default of -1 still tells that the flag was
    // left out.
    app.add_option("--frames", flags.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", flags.fixedDt, "Advance every frame by this many seconds")->check(FrameTimeCheck());
    app.add_option("--data-dir", flags.dataDir, "Folder for the save and the other files the game writes");
    app.add_option("--config", flags.config, "Configuration file to read instead of the shipped one");
    app.add_option("--screenshot", flags.screenshot, "Write the last frame to this PNG file");
    app.add_flag("--verbose", flags.verbose, "Also print the debug lines of the log");
    app.add_flag("--to-map", flags.toMap,
                 "Press Play on the login screen and end the run once the map is open (for timing launches)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would
        // end with 2.
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        err << "plinthra: " << e.what() << "\nRun 'plinthra --help' for the flags.\n";
        return 2;
    }
    return std::nullopt;
}

} // namespace Korvani::Plinthra
