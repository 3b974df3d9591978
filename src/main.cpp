// The executable: reads the flags, opens a window or runs headless, and drives the engine loop.
#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/scene/Runtime.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace {
struct Flags {
    bool headless = false;
    int frames = -1;
    float fixedDt = 0.0f;
    std::string dataDir;
    std::string config;
    std::string screenshot;
    bool verbose = false;
};

constexpr float kMinFrameTime = 0.0001f;
constexpr float kMaxFrameTime = 1.0f;
// NaN passes a "positive" check, and a step too small or too large never advances or tears the game.
CLI::Validator FrameTimeCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            float value = 0.0f;
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value < kMinFrameTime ||
                value > kMaxFrameTime) {
                return "frame time must be a number of seconds from 0.0001 to 1: " + text;
            }
            return {};
        },
        "SECONDS");
}
} // namespace

int main(int argc, char** argv) {
    Flags flags;
    CLI::App app{"Plinthra, a portrait bubble shooter"};
    app.add_flag("--headless", flags.headless, "Run without a window (software rendering, no sound)");
    app.add_option("--frames", flags.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", flags.fixedDt, "Advance every frame by this many seconds")->check(FrameTimeCheck());
    app.add_option("--data-dir", flags.dataDir, "Folder for the save and the other files the game writes");
    app.add_option("--config", flags.config, "Configuration file to read instead of the shipped one");
    app.add_option("--screenshot", flags.screenshot, "Write the last frame to this PNG file");
    app.add_flag("--verbose", flags.verbose, "Also print the debug lines of the log");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "plinthra: %s\nRun 'plinthra --help' for the flags.\n", e.what());
        return 2;
    }

    if (flags.verbose) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Debug);
    }
    Engine::RuntimeOptions options;
    options.headless = flags.headless;
    options.fixedDelta = flags.fixedDt;
    options.dataDir = flags.dataDir;
    options.audio = !flags.headless;
    options.configFile = flags.config;
    // Nobody sees a headless frame: only the one a screenshot writes is drawn.
    options.drawEveryFrame = !flags.headless;

    Engine::Runtime runtime(options);
    std::string error;
    if (!runtime.Init(&error)) {
        std::fprintf(stderr, "plinthra: %s\n", error.c_str());
        return 1;
    }
    Korvani::Plinthra::RegisterGameScenes();
    if (!runtime.LoadStartScene(Korvani::Plinthra::kLauncherScene)) {
        std::fprintf(stderr, "plinthra: the start scene could not be loaded\n");
        return 1;
    }
    int code = runtime.Run(flags.frames);
    if (!flags.screenshot.empty() && !runtime.SaveScreenshot(flags.screenshot)) {
        std::fprintf(stderr, "plinthra: could not write the screenshot %s\n", flags.screenshot.c_str());
        code = 1;
    }
    runtime.Shutdown();
    return code;
}
