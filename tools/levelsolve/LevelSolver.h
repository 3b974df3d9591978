// Plays levels headless with the real board on the real engine loop, as a simple greedy player would: each
// turn it looks at the cells a shot can reach (straight or off one wall), scores what landing there would pop,
// drop and free, and shoots the best (swapping first when the next bubble does better). Over a few seeds it
// gives the win rate within the level's shots, the scores and the stars, and star thresholds from the scores.
#pragma once

#include "board/BoardGrid.h"
#include "board/LevelData.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Plinthra::Test {
class BoardHarness;
}

namespace Korvani::Plinthra {

struct SolveOptions {
    int seeds = 4;
    std::uint64_t firstSeed = 1;
    float frameTime = 0.1f;        // large: nothing is drawn and the board's delays need few frames
    double explore = 0.2;          // chance of taking one of the next-best shots instead of the best
    bool waitForRewards = true;    // play the reward shots of a win out (the final score); off: stop at the win
    std::ostream* trace = nullptr; // each turn's board and chosen cell, for a designer's look
};

struct SolveRun {
    std::uint64_t seed = 0;
    bool won = false;
    int score = 0;
    int scoreAtWin = 0; // before the reward shots of a win add theirs
    int stars = 0;
    int shotsUsed = 0;
};

struct SolveReport {
    int level = 0;
    std::vector<SolveRun> runs;
    [[nodiscard]] int Wins() const;
    [[nodiscard]] double WinRate() const;
    [[nodiscard]] std::vector<int> WinScores() const;
    [[nodiscard]] int LowestScoreAtWin() const;
    [[nodiscard]] int BestStars() const;
};

// One cell of the board as the greedy rule sees it.
struct CellView {
    bool occupied = false;
    int color = -1;
    std::string type;
    bool removable = false;
    bool star = false; // a star behind it (top row of a star level)
};

struct BoardView {
    std::vector<std::array<CellView, 12>> cells; // [row][col]
    float rowHeight = 0.9f;                      // distance between rows in cell diameters
    [[nodiscard]] int Rows() const { return static_cast<int>(cells.size()); }
    [[nodiscard]] const CellView* At(int row, int col) const;
};

class LevelSolver {
public:
    explicit LevelSolver(SolveOptions options = {});
    ~LevelSolver();
    LevelSolver(const LevelSolver&) = delete;
    LevelSolver& operator=(const LevelSolver&) = delete;

    // False when the game did not start (its tables did not load).
    [[nodiscard]] bool ready() const;
    // Plays the level once per seed.
    [[nodiscard]] SolveReport Solve(const LevelData& level, int levelNumber);

    // Empty cells a shot can come to rest in (next to the top or to a bubble) with a clear straight or
    // one-bounce line from the launcher below the board.
    [[nodiscard]] static std::vector<GridPos> ReachableCells(const BoardView& board);
    // Star thresholds from the winning scores: one star for any win (below the lowest score a win had before
    // its reward shots, `lowestAtWin`), two at the median win, three a little above the best one. Rounded to
    // tens and rising.
    [[nodiscard]] static std::array<int, 3> StarThresholds(std::vector<int> winScores, int lowestAtWin);
    [[nodiscard]] static int StarsFor(int score, const LevelData& level);

    // The command line: levelsolve [--levels A-B] [--dir FOLDER] [--seeds N] [--first-seed S] [--set-stars]
    // [--table FILE] [--plenty] [--trace]. --set-stars writes thresholds from this run's wins into the files;
    // --plenty gives every level 99 shots and stops at the win, to see how many shots a win takes. Exit code
    // 0 when every level was won at least once, 1 otherwise, 2 for bad usage.
    [[nodiscard]] static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    [[nodiscard]] BoardView Snapshot() const;
    [[nodiscard]] SolveRun PlayOnce(const LevelData& level, std::uint64_t seed);
    bool SettleTurn();

    SolveOptions m_options;
    std::unique_ptr<::Plinthra::Test::BoardHarness> m_board;
    bool m_ready = false;
};

} // namespace Korvani::Plinthra
