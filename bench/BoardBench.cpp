// The board under load on the real engine loop: one shot resolved and settled on the tallest board a level
// may have, the drop pass over that board, and frames of a board whose bubbles are falling into the buckets.
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "frame/Config.h"
#include "support/BoardHarness.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using Korvani::Plinthra::GameLogic;
using Plinthra::Test::BoardHarness;
using Rows = std::vector<std::vector<int>>;

// Every row of the tallest board full in colours 2 and 3, except that the last-but-one row is all colour 1
// and the last row misses its first cell: a colour-1 shot there pops that row (13 with the shot) and cuts off
// the 10 bubbles beside it, while the drop pass walks the whole board.
Rows TallestFullBoard() {
    Rows rows;
    for (int r = 0; r < Config::MAX_ROW; ++r) {
        const int width = GameLogic::GetColNum(r);
        std::vector<int> row;
        for (int c = 0; c < width; ++c) {
            row.push_back(r == Config::MAX_ROW - 2 ? 1 : 2 + (r + c) % 2);
        }
        if (r == Config::MAX_ROW - 1) {
            row[0] = 0;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int CountBubbles(const GameLogic& logic) {
    int n = 0;
    for (int r = 0; r < static_cast<int>(logic.BubbleInfo().size()); ++r) {
        for (int c = 0; c < GameLogic::GetColNum(r); ++c) {
            n += logic.GetBubble(r, c) != nullptr ? 1 : 0;
        }
    }
    return n;
}

// Attach, match, the pops after their delays and the drop pass, stepping the fixed-step loop as fast as it
// goes; the board is rebuilt outside the timing.
void BM_ShotSettleTallestBoard(benchmark::State& state) {
    BoardHarness board;
    const auto level = BoardHarness::Fixture(TallestFullBoard(), {1, 1, 1, 1}, "Pet", 99, 50);
    if (!board.ready() || !board.EnterBoard(level)) {
        state.SkipWithError("the board was not built");
        return;
    }
    GameLogic& logic = board.logic();
    state.counters["bubbles"] = CountBubbles(logic);
    int frames = 0;
    for (auto _ : state) {
        if (!board.Fire()) {
            state.SkipWithError("the board refused the shot");
            return;
        }
        board.AttachShot(Config::MAX_ROW - 1, 0);
        for (int n = 0; logic.RemoveCount() > 0 && n < 2000; ++n) {
            board.game().Step(1);
            ++frames;
        }
        state.PauseTiming();
        if (logic.RemoveCount() > 0) {
            state.SkipWithError("the shot did not settle");
            return;
        }
        if (logic.DroppingBubbleCount() != 10) {
            state.SkipWithError("the shot did not cut off the last row");
            return;
        }
        if (!board.Restart() || !board.game().StepUntil([&] { return logic.ReadyBubble() != nullptr; }, 60)) {
            state.SkipWithError("the board was not rebuilt");
            return;
        }
        board.game().StepSeconds(0.3f);
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShotSettleTallestBoard)->Unit(benchmark::kMillisecond);

// The drop pass alone over the tallest full board: nothing is cut off, every cell is visited.
void BM_DropPassTallestBoard(benchmark::State& state) {
    BoardHarness board;
    const auto level = BoardHarness::Fixture(TallestFullBoard(), {1, 1, 1, 1}, "Pet", 99, 50);
    if (!board.ready() || !board.EnterBoard(level)) {
        state.SkipWithError("the board was not built");
        return;
    }
    GameLogic& logic = board.logic();
    const int before = CountBubbles(logic);
    for (auto _ : state) {
        logic.DropUnconnectedBubbles();
        state.PauseTiming();
        logic.ResetBubbleStatus();
        board.game().Step(1); // the board-move notice the pass asks for
        state.ResumeTiming();
    }
    if (CountBubbles(logic) != before) {
        state.SkipWithError("the pass dropped bubbles of a connected board");
    }
    state.counters["bubbles"] = before;
}
BENCHMARK(BM_DropPassTallestBoard)->Unit(benchmark::kMicrosecond);

// The reference for the drop pass: a plain breadth-first fill from the top row over the same grid, on a copy
// of the board's occupancy taken outside the timing (one byte a cell, neighbours by offset).
void BM_ReferenceFillTallestBoard(benchmark::State& state) {
    BoardHarness board;
    const auto level = BoardHarness::Fixture(TallestFullBoard(), {1, 1, 1, 1}, "Pet", 99, 50);
    if (!board.ready() || !board.EnterBoard(level)) {
        state.SkipWithError("the board was not built");
        return;
    }
    const GameLogic& logic = board.logic();
    const int rows = static_cast<int>(logic.BubbleInfo().size());
    constexpr int kWidth = 12;
    std::vector<std::uint8_t> occupied(static_cast<std::size_t>(rows * kWidth), 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < GameLogic::GetColNum(r); ++c) {
            occupied[static_cast<std::size_t>(r * kWidth + c)] = logic.GetBubble(r, c) != nullptr ? 1 : 0;
        }
    }
    std::vector<std::uint8_t> seen(occupied.size());
    std::vector<int> queue;
    queue.reserve(occupied.size());
    int reached = 0;
    for (auto _ : state) {
        std::fill(seen.begin(), seen.end(), 0);
        queue.clear();
        for (int c = 0; c < GameLogic::GetColNum(0); ++c) {
            if (occupied[static_cast<std::size_t>(c)] != 0) {
                seen[static_cast<std::size_t>(c)] = 1;
                queue.push_back(c);
            }
        }
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int r = queue[head] / kWidth;
            const int c = queue[head] % kWidth;
            // Odd rows sit half a cell to the right.
            const int shift = r % 2 == 0 ? 0 : 1;
            const int around[6][2] = {
                {r, c - 1},        {r, c + 1}, {r - 1, c - 1 + shift}, {r - 1, c + shift}, {r + 1, c - 1 + shift},
                {r + 1, c + shift}};
            for (const auto& [nr, nc] : around) {
                if (nr < 0 || nr >= rows || nc < 0 || nc >= GameLogic::GetColNum(nr)) {
                    continue;
                }
                const auto at = static_cast<std::size_t>(nr * kWidth + nc);
                if (occupied[at] != 0 && seen[at] == 0) {
                    seen[at] = 1;
                    queue.push_back(static_cast<int>(at));
                }
            }
        }
        reached = static_cast<int>(queue.size());
        benchmark::DoNotOptimize(queue.data());
    }
    if (reached != CountBubbles(logic)) {
        state.SkipWithError("the fill did not reach every bubble of a connected board");
    }
    state.counters["bubbles"] = reached;
}
BENCHMARK(BM_ReferenceFillTallestBoard)->Unit(benchmark::kMicrosecond);

// One frame while at least 200 cut-off bubbles are in the air over the buckets (physics, trigger entries,
// the landing check and scoring). Row 0 holds the board, so the level plays on; 264 bubbles are dropped and
// dropped again, outside the timing, as soon as fewer than 200 are still falling. Argument 1 draws each
// frame in the software renderer with the game's sprites.
void BM_FrameWithFallingBubbles(benchmark::State& state) {
    constexpr int kInFlight = 200;
    Rows rows;
    for (int r = 0; r < 23; ++r) {
        rows.emplace_back(static_cast<std::size_t>(GameLogic::GetColNum(r)), 2 + r % 2);
    }
    Plinthra::Test::BoardHarnessOptions options;
    options.render = state.range(0) != 0;
    BoardHarness board(options);
    if (!board.ready() || !board.EnterBoard(BoardHarness::Fixture(rows, {1, 1, 1}, "Pet", 99, 50))) {
        state.SkipWithError("the board was not built");
        return;
    }
    GameLogic& logic = board.logic();
    const auto dropBelowRowZero = [&] {
        for (int r = 1; r < static_cast<int>(logic.BubbleInfo().size()); ++r) {
            for (int c = 0; c < GameLogic::GetColNum(r); ++c) {
                if (auto* b = logic.GetBubble(r, c)) {
                    logic.DropBubble(b);
                }
            }
        }
    };
    dropBelowRowZero();
    const int falling = logic.DroppingBubbleCount();
    if (falling < kInFlight) {
        state.SkipWithError("too few bubbles dropped");
        return;
    }
    std::int64_t inFlight = 0;
    for (auto _ : state) {
        inFlight += logic.DroppingBubbleCount();
        board.game().Step(1);
        if (logic.DroppingBubbleCount() < kInFlight) {
            state.PauseTiming();
            if (!board.Settle(6000) || !board.Restart() ||
                !board.game().StepUntil([&] { return logic.ReadyBubble() != nullptr; }, 60)) {
                state.SkipWithError("the board was not rebuilt");
                return;
            }
            board.game().StepSeconds(0.3f);
            dropBelowRowZero();
            state.ResumeTiming();
        }
    }
    state.counters["dropped"] = falling;
    state.counters["in_flight"] = benchmark::Counter(static_cast<double>(inFlight), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWithFallingBubbles)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
