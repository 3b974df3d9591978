// The level solver: which cells a shot can reach, the star thresholds from its scores, and real plays of a
// few shipped levels (the whole set is solved by the tool, not here: it takes minutes).
#include "LevelSolver.h"

#include "board/LevelData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Korvani::Plinthra {
namespace {
namespace fs = std::filesystem;

const fs::path kShippedLevels = fs::path(PLINTHRA_SOURCE_DIR) / "content" / "levels";

BoardView Board(const std::vector<std::string>& rows) {
    BoardView view;
    for (const std::string& text : rows) {
        auto& line = view.cells.emplace_back();
        for (std::size_t c = 0; c < text.size() && c < 12; ++c) {
            if (text[c] != '.') {
                line[c].occupied = true;
                line[c].color = text[c] - '0';
                line[c].type = "BUBBLE";
                line[c].removable = true;
            }
        }
    }
    return view;
}

bool Has(const std::vector<GridPos>& cells, int row, int col) {
    return std::find(cells.begin(), cells.end(), GridPos{row, col}) != cells.end();
}

TEST(LevelSolver, ReachableCellsTouchTheBoardAndHaveAClearLine) {
    // A wall across row 2 with one gap leaves the cells behind it out of reach, except the gap's own cells.
    const BoardView walled = Board({"1...........", "1..........", "111111.11111", "...........", "............"});
    const auto cells = LevelSolver::ReachableCells(walled);
    EXPECT_TRUE(Has(cells, 2, 6)) << "the gap in the wall";
    EXPECT_TRUE(Has(cells, 3, 0)) << "below the wall";
    EXPECT_FALSE(Has(cells, 0, 10)) << "behind the wall";
    EXPECT_FALSE(Has(cells, 4, 0)) << "touches nothing";
    EXPECT_FALSE(Has(cells, 0, 0)) << "taken";
    for (const GridPos& p : cells) {
        EXPECT_FALSE(walled.At(p.row, p.col)->occupied);
    }

    // An open board: every empty top-row cell is a target, straight or off a wall.
    const BoardView open = Board({"1.........1."});
    const auto top = LevelSolver::ReachableCells(open);
    for (int c = 1; c < 12; ++c) {
        EXPECT_EQ(Has(top, 0, c), c != 10) << "column " << c;
    }
    // A column hanging in the middle shadows the top cell right above the launcher for a straight shot,
    // which a bounce off the wall still reaches.
    const BoardView pillar = Board({"............", ".....1.....", ".....1......", ".....1.....", ".....1......"});
    const auto around = LevelSolver::ReachableCells(pillar);
    EXPECT_TRUE(Has(around, 0, 5)) << "off a wall";
    EXPECT_TRUE(Has(around, 0, 0));
}

TEST(LevelSolver, StarThresholdsRiseFromTheWinningScores) {
    struct Case {
        std::vector<int> scores;
        int lowestAtWin;
        std::array<int, 3> stars;
    };
    const Case cases[] = {
        {{10000}, 10000, {7000, 10000, 11500}},
        {{20000, 10000, 30000}, 4000, {2800, 20000, 34500}},
        {{5}, 5, {10, 20, 30}},
        {{}, 0, {1000, 2000, 3000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelSolver::StarThresholds(c.scores, c.lowestAtWin), c.stars);
    }
    LevelData level;
    level.Star1Score = 100;
    level.Star2Score = 200;
    level.Star3Score = 300;
    EXPECT_EQ(LevelSolver::StarsFor(99, level), 0);
    EXPECT_EQ(LevelSolver::StarsFor(100, level), 1);
    EXPECT_EQ(LevelSolver::StarsFor(299, level), 2);
    EXPECT_EQ(LevelSolver::StarsFor(300, level), 3);
}

TEST(LevelSolver, WinsShippedLevelsOfBothGoalsAndTheSameSeedPlaysTheSame) {
    SolveOptions options;
    options.seeds = 2;
    LevelSolver solver(options);
    ASSERT_TRUE(solver.ready());
    for (const int n : {1, 2, 47}) {
        SCOPED_TRACE("level " + std::to_string(n));
        std::ifstream in(kShippedLevels / ("Level_" + std::to_string(n) + ".json"));
        std::ostringstream text;
        text << in.rdbuf();
        auto level = LevelData::Parse(text.str());
        ASSERT_TRUE(level);
        const SolveReport report = solver.Solve(*level, n);
        ASSERT_EQ(report.runs.size(), 2u);
        EXPECT_GE(report.Wins(), 1);
        for (const SolveRun& run : report.runs) {
            EXPECT_GT(run.shotsUsed, 0);
            EXPECT_LE(run.shotsUsed, level->BallNum);
            if (run.won) {
                EXPECT_GE(run.stars, 1) << "a win the solver plays reaches the first star";
            }
        }
        if (n == 1) {
            const SolveReport again = solver.Solve(*level, n);
            // The same choices; the buckets' scores may differ with where the falling bubbles bounce.
            EXPECT_EQ(again.runs[0].won, report.runs[0].won);
            EXPECT_EQ(again.runs[0].shotsUsed, report.runs[0].shotsUsed);
        }
    }
}

} // namespace
} // namespace Korvani::Plinthra
