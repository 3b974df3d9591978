// The headless game from launch to the map, end to end: engine start, every start-up procedure with the
// tables, the save and the scenes, the play button on the login form, and the main scene with its map.
// No game server is configured, so the version check fails at once as it does offline.
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/UIFormId.h"
#include "frame/procedure/ProcedureMain.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

namespace {
using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;

void BM_LaunchToMain(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        GameHarness game;
        const auto loginShown = [] { return UIExtension::GetUIForm(GameEntry::UI, UIFormId::LoginForm) != nullptr; };
        int n = 0;
        for (; n < 3000 && !loginShown(); ++n) {
            game.Step(1);
        }
        game.Step(30); // the login form's fade-in
        game.Tap(270, 648);
        for (; n < 6000 && !ProcedureMain::IsInMain(); ++n) {
            game.Step(1);
        }
        if (!ProcedureMain::IsInMain()) {
            state.SkipWithError("start-up did not reach the map");
            return;
        }
        frames += n + 32;
        state.PauseTiming();
        game.Shutdown();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LaunchToMain)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
