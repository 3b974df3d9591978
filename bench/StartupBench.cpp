// The headless game from launch to the map, end to end: engine start, every start-up procedure with the
// tables, the save and the scenes, the play button on the login form, and the main scene with its map.
// No game server is configured, so the version check fails at once as it does offline. Every frame is drawn
// in the software renderer with the game's sprites, as a window shows them.
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/UIFormId.h"
#include "frame/procedure/ProcedureMain.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

namespace {
using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

void BM_LaunchToMain(benchmark::State& state) {
    int frames = 0;
    int toLogin = 0;
    HarnessOptions options;
    options.render = true;
    for (auto _ : state) {
        GameHarness game(options);
        const auto loginShown = [] { return UIExtension::GetUIForm(GameEntry::UI, UIFormId::LoginForm) != nullptr; };
        int n = 0;
        for (; n < 3000 && !loginShown(); ++n) {
            game.Step(1);
        }
        toLogin = n;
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
    state.counters["login_frame"] = toLogin;
}
BENCHMARK(BM_LaunchToMain)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
