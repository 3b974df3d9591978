// Aiming on the level screen of the largest shipped board (level 119): one guide-line update (the path traced
// with its bounces and the dots placed), and one whole flight of a released shot on the engine loop.
#include "board/GameLogic.h"
#include "levelscreens/GameForm.h"
#include "support/BoardHarness.h"

#include <benchmark/benchmark.h>

namespace {

using Korvani::Plinthra::GameForm;
using Plinthra::Test::BoardHarness;

constexpr int kLargestLevel = 119;

bool EnterLargest(BoardHarness& board) {
    if (!board.ready() || !board.EnterLevel(kLargestLevel)) {
        return false;
    }
    board.game().StepSeconds(0.5f);
    return board.Settle() && board.form() != nullptr;
}

// Aims that bounce once to the right and once to the left, in turn, as a drag would.
void BM_GuideLineUpdateLargestBoard(benchmark::State& state) {
    BoardHarness board;
    if (!EnterLargest(board)) {
        state.SkipWithError("the level was not entered");
        return;
    }
    GameForm* form = board.form();
    const Engine::Vec2 aims[] = {board.AimPoint(50.0f), board.AimPoint(-35.0f)};
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(form->SimGuideLine(aims[i]));
        i ^= 1;
    }
    state.counters["dots"] = form->ShownDotCount();
}
BENCHMARK(BM_GuideLineUpdateLargestBoard)->Unit(benchmark::kMicrosecond);

// From the release to the shot's rest in its cell, frame by frame; the level is restarted and settled
// outside the timing.
void BM_ShotFlightLargestBoard(benchmark::State& state) {
    BoardHarness board;
    if (!EnterLargest(board)) {
        state.SkipWithError("the level was not entered");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!board.Restart()) {
            state.SkipWithError("the level did not restart");
            break;
        }
        board.game().StepSeconds(0.5f);
        (void)board.Settle();
        const Engine::Vec2 at = board.AimPoint(40.0f);
        board.game().PointerDown(at.x, at.y);
        board.game().Step(1);
        state.ResumeTiming();
        board.game().PointerUp(at.x, at.y);
        do {
            board.game().Step(1);
            ++frames;
        } while (board.form()->ShotFlying());
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShotFlightLargestBoard)->Unit(benchmark::kMillisecond);

} // namespace
