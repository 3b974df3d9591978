// One frame of the level screen mid-level: level 30 of the map with its top panel, skill buttons, boosters
// and shooter, after five shots aimed and released through the interface, the board at rest between shots.
// Without drawing (logic and layout) and drawn in the software renderer.
#include "board/GameLogic.h"
#include "levelscreens/GameForm.h"
#include "support/BoardHarness.h"

#include <benchmark/benchmark.h>

namespace {
using Plinthra::Test::BoardHarness;
using Plinthra::Test::BoardHarnessOptions;

constexpr int kLevel = 30;

void BM_LevelScreenFrame(benchmark::State& state) {
    BoardHarnessOptions options;
    options.render = state.range(0) != 0;
    BoardHarness board(options);
    if (!board.ready() || !board.EnterLevel(kLevel) || !board.Settle()) {
        state.SkipWithError("the level did not open");
        return;
    }
    const int shotsAtStart = board.logic().BallNum();
    for (const float degrees : {-30.0f, 15.0f, -10.0f, 25.0f, 5.0f}) {
        if (!board.AimAndRelease({board.LauncherScreenPoint(), board.AimPoint(degrees)})) {
            state.SkipWithError("a shot did not leave or settle");
            return;
        }
    }
    board.game().StepSeconds(1.0f); // the score's count-up and the combo texts come to rest
    const Korvani::Plinthra::GameForm* form = board.form();
    if (form == nullptr || form->TopUI() == nullptr || form->BottomUI() == nullptr || board.logic().LevelComplete() ||
        board.logic().BallNum() >= shotsAtStart) {
        state.SkipWithError("the level is not mid-level with its panels");
        return;
    }
    for (auto _ : state) {
        board.game().Step(1);
    }
    state.counters["shots_left"] = board.logic().BallNum();
}
BENCHMARK(BM_LevelScreenFrame)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
