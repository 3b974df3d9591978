// The level generator: recipes it refuses, levels that pass the level check for every goal and shape, the
// same level from the same recipe, boards that hang from the top, and the plan run writing files.
#include "LevelGen.h"

#include "board/BoardGrid.h"
#include "board/BubbleCode.h"
#include "board/BubbleTypes.h"
#include "board/LevelCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Korvani::Plinthra {
namespace {
namespace fs = std::filesystem;

// Every line but the last three holds one word the parser must turn down, and the reason has to
// quote it back. The Pet line is well formed word by word and fails only because its goal calls
// for animals. The reason is looked for inside the message, so text around it may change without
// breaking the test.
TEST(LevelGen, BadRecipesAreRefusedWithTheReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"level=3 goal=Pet animals=2 colour=3", "unknown key \"colour\""},
        {"level=3 goal=Fish", "bad value in \"goal=Fish\""},
        {"level=3 goal=Star colors=6", "bad value in \"colors=6\""},
        {"level=3 goal=Star rows=0", "bad value in \"rows=0\""},
        {"level=3 goal=Star stars=10,20", "bad value in \"stars=10,20\""},
        {"level=3 goal=Star shots=many", "bad value in \"shots=many\""},
        {"level=3 goal=Pet", "a Pet level needs animals"},
        {"goal=Star rows=4", "the recipe names no level"},
        {"level=3 goal=Star 7", "\"7\" is not key=value"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelGen::ParseRecipe(c.line, &error)) << c.line;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
    }
}

TEST(LevelGen, GeneratedLevelsPassTheCheckAndHangFromTheTop) {
    const char* recipes[] = {
        "level=11 goal=Pet rows=8 colors=3 shots=20 animals=3 shape=full seed=1",
        "level=12 goal=Star rows=9 colors=4 shots=25 shape=holes seed=2",
        "level=13 goal=Pet rows=12 colors=5 shots=30 animals=5 shape=pyramid seed=3 skills=1,3",
        "level=14 goal=Star rows=14 colors=5 shots=30 shape=zigzag seed=4 goalnum=4",
        "level=15 goal=Pet rows=10 colors=4 shots=30 animals=4 shape=pillars seed=5 ice=3 iron=2 chain=2 lock=1",
    };
    for (const char* line : recipes) {
        SCOPED_TRACE(line);
        auto recipe = LevelGen::ParseRecipe(line);
        ASSERT_TRUE(recipe);
        const LevelData level = LevelGen::Generate(*recipe);
        const std::string json = LevelGen::ToJson(level);
        EXPECT_TRUE(LevelCheck::CheckText(json).empty()) << json;
        // The recipe is generated a second time and the two JSON texts are compared, so a
        // difference in whatever ToJson writes shows up, not just one in the bubbles.
        EXPECT_EQ(json, LevelGen::ToJson(LevelGen::Generate(*recipe))) << "a recipe always gives the same level";
        EXPECT_EQ(level.TotalRow, recipe->rows);
        EXPECT_EQ(level.BallNum, recipe->shots);

        // Every bubble reaches the top row through its neighbours.
        const int rows = BoardGrid::GetLevelTotalRowNum(level.BubbleMap.size());
        std::vector<std::vector<bool>> held(static_cast<std::size_t>(rows), std::vector<bool>(12, false));
        std::vector<GridPos> queue;
        // A position whose offset falls outside the map reads as 0, the code of an empty cell, so
        // the search below cannot index past the map.
        auto code = [&](int r, int c) {
            const int at = BoardGrid::GetMapOffset(r, c);
            return at >= 0 && at < static_cast<int>(level.BubbleMap.size()) ? level.BubbleMap[at] : 0;
        };
        for (int c = 0; c < 12; ++c) {
            if (code(0, c) != 0) {
                held[0][c] = true;
                queue.push_back({0, c});
            }
        }
        // The loop goes by index because the body appends to the queue: push_back may move the
        // storage, which would leave an iterator or a reference into it dangling.
        for (std::size_t i = 0; i < queue.size(); ++i) {
            for (const Neighbour n : kAllNeighbours) {
                const GridPos p = BoardGrid::NeighbourOf(queue[i].row, queue[i].col, n);
                // The row range and IsPlayable come before held, which is indexed without a check
                // of its own.
                if (p.row >= 0 && p.row < rows && BoardGrid::IsPlayable(p.row, p.col) && code(p.row, p.col) != 0 &&
                    !held[p.row][p.col]) {
                    // Marking a cell when it is queued, not when it is visited, keeps it from
                    // entering twice through two neighbours. The size of the queue is thus the
                    // number of bubbles reached.
                    held[p.row][p.col] = true;
                    queue.push_back(p);
                }
            }
        }
        int bubbles = 0;
        int animals = 0;
        for (const int c : level.BubbleMap) {
            bubbles += c != 0 ? 1 : 0;
            animals += DecodeBubbleCode(c).baseType == BubbleTypes::ANIMAL_BUBBLE ? 1 : 0;
        }
        // With 40 bubbles in the map and two of them cut off from the top row, the queue ends at
        // 38 and the comparison fails.
        EXPECT_EQ(static_cast<int>(queue.size()), bubbles) << "a bubble hangs in the air";
        // The Star recipes name no animals, so for them the map is held against the recipe's
        // default count.
        EXPECT_EQ(animals, recipe->animals);
        for (const auto& [name, count] : recipe->extras) {
            EXPECT_GT(count, 0) << name;
        }
    }
}

TEST(LevelGen, SpecialBubblesAreCountedIn) {
    auto recipe = LevelGen::ParseRecipe("level=20 goal=Star rows=10 colors=4 shots=30 seed=9 ice=4 iron=3 lock=1 "
                                        "chain=3");
    ASSERT_TRUE(recipe);
    const LevelData level = LevelGen::Generate(*recipe);
    // Reading a missing key gives 0, so a type the generator left out fails its comparison below
    // instead of throwing.
    std::map<std::string, int> types;
    for (const int c : level.BubbleMap) {
        if (c != 0) {
            ++types[std::string(DecodeBubbleCode(c).type)];
        }
    }
    EXPECT_EQ(types["ICE_BUBBLE"], 4);
    EXPECT_EQ(types["IRON_BUBBLE"], 3);
    EXPECT_EQ(types["LOCK_BUBBLE"], 1);
    EXPECT_EQ(types["CHAIN_BUBBLE"], 3);
    // Irons never take a top-row cell: a star behind one could not be collected.
    for (int c = 0; c < 12; ++c) {
        // The column serves as the map offset here, since the top row lies at the start of
        // BubbleMap.
        EXPECT_NE(DecodeBubbleCode(level.BubbleMap[c]).type, BubbleTypes::IRON_BUBBLE);
    }
}

TEST(LevelGen, PlanRunWritesTheLevelsInRange) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("levelgen-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The inner block closes the stream at its end, so the whole plan is on disk before Run
        // opens it.
        std::ofstream plan(dir / "plan.txt");
        // The plan also carries a comment line, a blank line and a comment behind a recipe, which
        // the reader has to pass over.
        plan << "# two levels\n"
             << "level=1 goal=Pet rows=6 colors=3 shots=20 animals=2 seed=1\n\n"
             << "level=2 goal=Star rows=6 colors=3 shots=20 seed=2  # a star level\n"
             << "level=3 goal=Star rows=6 colors=3 shots=20 seed=3\n";
    }
    std::ostringstream out;
    std::ostringstream err;
    // The range takes in both ends: levels 1 and 2 are written, while level 3 stands in the plan
    // and must leave no file.
    EXPECT_EQ(LevelGen::Run({"--plan", (dir / "plan.txt").string(), "--out", dir.string(), "--only", "1-2"}, out, err),
              0)
        << err.str();
    EXPECT_TRUE(fs::exists(dir / "Level_1.json"));
    EXPECT_TRUE(fs::exists(dir / "Level_2.json"));
    EXPECT_FALSE(fs::exists(dir / "Level_3.json"));
    EXPECT_TRUE(LevelCheck::CheckFile(dir / "Level_2.json").empty());

    std::ostringstream err2;
    // A recipe can also be given directly as an argument. One that is refused returns 1, whereas a
    // call with no arguments or with a plan that does not exist returns 2.
    EXPECT_EQ(LevelGen::Run({"level=4 goal=Pet"}, out, err2), 1);
    EXPECT_NE(err2.str().find("needs animals"), std::string::npos);
    EXPECT_EQ(LevelGen::Run({}, out, err2), 2);
    EXPECT_EQ(LevelGen::Run({"--plan", (dir / "none.txt").string()}, out, err2), 2);
    // The checks above are EXPECTs, so a failed one still lets the test get here and remove its
    // folder.
    fs::remove_all(dir);
}

} // namespace
} // namespace Korvani::Plinthra
