// The executable: reads the flags, opens a window or runs headless, and drives the engine loop.
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/PlayToTheMap.h"
#include "platform/core/Log.h"
#include "platform/scene/Runtime.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    Korvani::Plinthra::CommandLine flags;
    // A value means the parser has already settled the run, so the program ends with that code
    // before any engine object exists.
    if (const auto code = Korvani::Plinthra::ParseCommandLine(argc, argv, flags, std::cout, std::cerr)) {
        return *code;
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
    // The scenes have to be registered before the start scene is loaded by name.
    Korvani::Plinthra::RegisterGameScenes();
    if (!runtime.LoadStartScene(Korvani::Plinthra::kLauncherScene)) {
        std::fprintf(stderr, "plinthra: the start scene could not be loaded\n");
        return 1;
    }
    // Happens before Run, so the frame limit given to Run applies only to what follows the map
    // walk.
    if (flags.toMap) {
        Korvani::Plinthra::PlayToTheMap(runtime);
    }
    int code = runtime.Run(flags.frames);
    // Taken after the last frame and before Shutdown, while the runtime still has something to
    // draw. A failed write turns the exit code into 1, even when Run itself succeeded.
    if (!flags.screenshot.empty() && !runtime.SaveScreenshot(flags.screenshot)) {
        std::fprintf(stderr, "plinthra: could not write the screenshot %s\n", flags.screenshot.c_str());
        code = 1;
    }
    runtime.Shutdown();
    return code;
}
