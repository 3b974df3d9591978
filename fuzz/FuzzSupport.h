// What the fuzz targets share: a quiet log, a scratch folder for the run, invariant checks that stop the run
// as a finding, and one headless engine for the readers that build scene objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Engine {
class Runtime;
}

namespace Plinthra::Fuzz {

// The console log off: every bad input is logged, and millions of lines would drown a finding.
void QuietLog();

[[nodiscard]] inline std::string_view Text(const std::uint8_t* data, std::size_t size) noexcept {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process, made on first use and removed at a normal exit.
[[nodiscard]] const std::filesystem::path& ScratchFolder();
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
// The game's data folder set to "data" inside the scratch folder, once per process.
void UseScratchDataFolder();

// A broken invariant: prints what and aborts, which the fuzzer and the replay report as a crash.
[[noreturn]] void Fail(std::string_view what);
inline void Check(bool ok, std::string_view what) {
    if (!ok) {
        Fail(what);
    }
}

// Started on first use, headless, without drawing or sound, its data folder in the scratch folder.
[[nodiscard]] Engine::Runtime& HeadlessEngine();

} // namespace Plinthra::Fuzz
