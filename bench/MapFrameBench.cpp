// One frame of the map as a player sees it after the first-run story: every level's button, the locks, the
// marker, the top bar and the side menu's tab column. Reached through the real screens (Play, the story's
// taps). At rest, without drawing (logic and layout) and drawn in the software renderer; and held under a
// finger that drags it up and down, so that every frame moves the map and lays it out again.
#include "map/MainForm.h"
#include "platform/ui/ScrollView.h"
#include "support/MapPlayer.h"

#include <benchmark/benchmark.h>

namespace {
using namespace Plinthra::Test;

// Plays to the map and lets its tweens and the pop-up queue come to rest; false when it is not on top then.
bool ReachTheMap(GameHarness& game) {
    if (!PlayFromTheLoginScreen(game) || !ReadTheStory(game)) {
        return false;
    }
    game.Step(180);
    return Map() != nullptr && OnTop("MainForm");
}

void BM_MapFrame(benchmark::State& state) {
    HarnessOptions options;
    options.render = state.range(0) != 0;
    GameHarness game(options);
    if (!ReachTheMap(game)) {
        state.SkipWithError("the map was not reached");
        return;
    }
    const Korvani::Plinthra::MainForm* map = Map();
    for (auto _ : state) {
        game.Step(1);
    }
    if (!OnTop("MainForm")) {
        state.SkipWithError("something opened over the map while it was measured");
    }
    state.counters["level_buttons"] = static_cast<double>(map->LevelButtons().size());
}
BENCHMARK(BM_MapFrame)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MapFrameDragged(benchmark::State& state) {
    GameHarness game;
    if (!ReachTheMap(game)) {
        state.SkipWithError("the map was not reached");
        return;
    }
    // Held left of the side menu's tabs, between the level buttons, pulling the map down from its foot: 24 px a
    // frame, 20 frames each way, so the map never reaches an edge that would stop it.
    constexpr float kX = 60.0f;
    constexpr float kStep = 24.0f;
    Engine::ScrollView* scroll = Map()->ScrollView();
    const float before = scroll != nullptr ? scroll->normalizedPosition().y : 0.0f;
    float y = 300.0f;
    float direction = 1.0f;
    int frame = 0;
    game.PointerDown(kX, y);
    game.Step(1);
    const auto move = [&] {
        if (++frame > 1 && frame % 20 == 1) {
            direction = -direction;
        }
        y += direction * kStep;
        game.PointerMove(kX, y);
        game.Step(1);
    };
    for (int i = 0; i < 10; ++i) {
        move();
    }
    if (scroll == nullptr || scroll->normalizedPosition().y == before) {
        state.SkipWithError("the drag does not move the map");
        return;
    }
    for (auto _ : state) {
        move();
    }
    game.PointerUp(kX, y);
    game.Step(1);
    if (!OnTop("MainForm")) {
        state.SkipWithError("something opened over the map while it was dragged");
    }
}
BENCHMARK(BM_MapFrameDragged)->Unit(benchmark::kMicrosecond);

} // namespace
