#include "FuzzSupport.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/scene/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace Plinthra::Fuzz {
namespace fs = std::filesystem;

void QuietLog() {
    Engine::Log::SetConsoleEnabled(false);
}

namespace {
struct Scratch {
    fs::path path;
    Scratch() {
        path = fs::temp_directory_path() / ("plinthra-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
} // namespace

const fs::path& ScratchFolder() {
    static const Scratch scratch;
    return scratch.path;
}

void UseScratchDataFolder() {
    static const bool ready = [] {
        std::string error;
        Check(Engine::DataFolder::Init(ScratchFolder() / "data", &error), "the data folder is made");
        return true;
    }();
    (void)ready;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    // The input is the only copy: no previous one to fall back to, and files an earlier input had set aside
    // (each under a new name) do not pile up over a long run.
    std::error_code ec;
    const std::string name = file.filename().string();
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string other = entry.path().filename().string();
        if (other.size() > name.size() && other.starts_with(name + ".")) {
            fs::remove(entry.path(), ec);
        }
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(out), "cannot write a scratch file");
}

void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

Engine::Runtime& HeadlessEngine() {
    // Kept to the end of the process: readers under test may hold objects of it until then.
    static Engine::Runtime* runtime = [] {
        (void)ScratchFolder();
        Engine::RuntimeOptions options;
        options.headless = true;
        options.render = false;
        options.audio = false;
        options.fixedDelta = 0.02f;
        options.dataDir = ScratchFolder() / "data";
        auto* r = new Engine::Runtime(options);
        std::string error;
        if (!r->Init(&error)) {
            Fail("the headless engine did not start: " + error);
        }
        return r;
    }();
    return *runtime;
}

} // namespace Plinthra::Fuzz
