// How the board's frame and its rebuild grow with the board: an idle frame (nothing moves, nothing is
// drawn) and a restart (every object of the board destroyed and made again) on full boards of 10, 25, 50
// and 100 rows, on the real engine loop.
#include "board/GameLogic.h"
#include "frame/Config.h"
#include "platform/scene/World.h"
#include "support/BoardHarness.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Korvani::Plinthra::GameLogic;
using Plinthra::Test::BoardHarness;
using Rows = std::vector<std::vector<int>>;

// Full rows in colours 2 and 3 side by side, so nothing matches and nothing drops.
Rows FullBoard(int rowCount) {
    Rows rows;
    for (int r = 0; r < rowCount; ++r) {
        std::vector<int> row;
        for (int c = 0; c < GameLogic::GetColNum(r); ++c) {
            row.push_back(2 + (r + c) % 2);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool EnterFullBoard(BoardHarness& board, benchmark::State& state) {
    const auto level = BoardHarness::Fixture(FullBoard(static_cast<int>(state.range(0))), {1, 1, 1, 1}, "Pet", 99, 50);
    if (!board.ready() || !board.EnterBoard(level)) {
        state.SkipWithError("the board was not built");
        return false;
    }
    // Past the entry's tweens and smoke, so the board is at rest.
    board.game().StepSeconds(3.0f);
    return true;
}

// One frame of a board at rest: input, behaviours, layout, routines and timers, without drawing.
void BM_IdleBoardFrame(benchmark::State& state) {
    BoardHarness board;
    if (!EnterFullBoard(board, state)) {
        return;
    }
    for (auto _ : state) {
        board.game().Step(1);
    }
    state.counters["objects"] = static_cast<double>(Engine::World::Get().ObjectCount());
}
BENCHMARK(BM_IdleBoardFrame)->Arg(10)->Arg(25)->Arg(50)->Arg(Config::MAX_ROW)->Unit(benchmark::kMicrosecond);

// The restart button's work: the board's objects destroyed at the end of the frame, and the board rebuilt
// from its codes on the frames after.
void BM_RestartBoard(benchmark::State& state) {
    BoardHarness board;
    if (!EnterFullBoard(board, state)) {
        return;
    }
    const auto objects = static_cast<double>(Engine::World::Get().ObjectCount());
    for (auto _ : state) {
        if (!board.Restart()) {
            state.SkipWithError("the board was not rebuilt");
            return;
        }
        state.PauseTiming();
        board.game().StepSeconds(0.5f);
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_RestartBoard)->Arg(10)->Arg(25)->Arg(50)->Arg(Config::MAX_ROW)->Unit(benchmark::kMillisecond);

} // namespace
