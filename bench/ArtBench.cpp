// How long drawing every generated sprite takes at start-up, at the window's usual scales, and how long
// reading them takes instead: from the build's drawn folder, and from PNG files (the format not chosen).
#include "platform/art/ArtLibrary.h"
#include "platform/art/ArtPng.h"
#include "platform/codec/PngEncode.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The shipped art with the build's drawn folder, drawn (or read) on demand at `scale`; false and skipped when
// the catalogue does not load.
bool LoadOnDemand(benchmark::State& state, Engine::ArtLibrary& library, float scale) {
    const auto assets = std::filesystem::current_path() / "assets";
    if (!library.Load(assets / "art", assets / "fonts")) {
        state.SkipWithError("art catalogue not loaded");
        return false;
    }
    library.UseDrawn(assets / "art-drawn");
    library.DrawOnDemand(scale);
    return true;
}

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

// Every sprite read as a launch reads it, from assets/art-drawn (argument: the scale in hundredths).
void BM_ReadDrawnSprites(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        Engine::ArtLibrary library;
        if (!LoadOnDemand(state, library, scale)) {
            return;
        }
        bytes = 0;
        for (const auto& entry : library.Entries()) {
            bytes += static_cast<std::int64_t>(library.Image(entry.key)->rgba.size() * 4);
        }
        if (library.DrawnFilesRead() != static_cast<int>(library.Entries().size())) {
            state.SkipWithError("not every sprite was read from the drawn folder (build the art first)");
            return;
        }
    }
    state.SetBytesProcessed(bytes * state.iterations());
}
BENCHMARK(BM_ReadDrawnSprites)->Arg(100)->Unit(benchmark::kMillisecond);

// The same sprites written as PNG at zlib's fastest level and decoded, for the choice of the drawn format.
void BM_ReadSpritesAsPng(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    Engine::ArtLibrary library;
    if (!LoadOnDemand(state, library, scale)) {
        return;
    }
    const auto folder = std::filesystem::temp_directory_path() / ("plinthra-png-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> files;
    std::int64_t onDisk = 0;
    for (std::size_t i = 0; i < library.Entries().size(); ++i) {
        const Engine::ArtImage* image = library.Image(library.Entries()[i].key);
        files.push_back(folder / (std::to_string(i) + ".png"));
        if (!Engine::WritePngFile(files.back(), reinterpret_cast<const std::uint8_t*>(image->rgba.data()), image->width,
                                  image->height, image->width * 4)) {
            state.SkipWithError("a PNG could not be written");
            std::filesystem::remove_all(folder);
            return;
        }
        onDisk += static_cast<std::int64_t>(std::filesystem::file_size(files.back()));
    }
    for (auto _ : state) {
        for (const auto& file : files) {
            benchmark::DoNotOptimize(Engine::ReadPng(file));
        }
    }
    state.counters["MB_on_disk"] = static_cast<double>(onDisk) / 1e6;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadSpritesAsPng)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
