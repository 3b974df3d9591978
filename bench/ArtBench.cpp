// How long drawing every generated sprite takes at start-up, at the window's usual scales.
#include "platform/art/ArtLibrary.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

// Argument: output pixels per game pixel, in hundredths (100 is the 540x960 window).
void BM_DrawAllSprites(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    const auto assets = std::filesystem::current_path() / "assets";
    Engine::ArtLibrary library;
    std::string error;
    if (!library.Load(assets / "art", assets / "fonts", &error)) {
        state.SkipWithError(("art catalogue not loaded: " + error).c_str());
        return;
    }
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    for (auto _ : state) {
        const int failed = library.DrawAll(scale);
        if (failed != 0) {
            state.SkipWithError("a sprite failed to draw");
            return;
        }
        benchmark::DoNotOptimize(library.Image("bubble_1"));
    }
    state.counters["sprites"] = static_cast<double>(library.Entries().size());
}
// Several iterations each, so the 2x drawing is a median of runs and not one sample.
BENCHMARK(BM_DrawAllSprites)->Arg(100)->Arg(200)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace
