// One frame of the map at rest, as a player sees it after the first-run story: every level's button, the
// locks, the marker, the top bar and the side menu's tab column. Reached through the real screens (Play, the
// story's taps); without drawing (logic and layout) and drawn in the software renderer.
#include "MapPlayer.h"
#include "map/MainForm.h"

#include <benchmark/benchmark.h>

namespace {
using namespace Plinthra::Test;

void BM_MapFrame(benchmark::State& state) {
    HarnessOptions options;
    options.render = state.range(0) != 0;
    GameHarness game(options);
    if (!PlayFromTheLoginScreen(game) || !ReadTheStory(game)) {
        state.SkipWithError("the map was not reached");
        return;
    }
    game.Step(180); // the map's tweens and the pop-up queue come to rest
    const Korvani::Plinthra::MainForm* map = Map();
    if (map == nullptr || !OnTop("MainForm")) {
        state.SkipWithError("the map is not on top");
        return;
    }
    for (auto _ : state) {
        game.Step(1);
    }
    if (!OnTop("MainForm")) {
        state.SkipWithError("something opened over the map while it was measured");
    }
    state.counters["level_buttons"] = static_cast<double>(map->LevelButtons().size());
}
BENCHMARK(BM_MapFrame)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
