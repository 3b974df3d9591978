/*
 * Holds the level checker to its two entry points: CheckFile takes one file and returns its
 * problem lines, while Run takes command-line arguments and answers with an exit code and an error
 * stream. The shipped levels must give no problem, and each fixture must give the message paired
 * with it. Both folders are found through PLINTHRA_SOURCE_DIR, so the tests read the source tree
 * itself.
 */
#include "board/LevelCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace Korvani::Plinthra {
namespace {
namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(PLINTHRA_SOURCE_DIR) / "tests" / "board" / "fixtures";
const fs::path kShippedLevels = fs::path(PLINTHRA_SOURCE_DIR) / "content" / "levels";

// Ends each line with a newline, so an empty list gives "" and a failed comparison prints all the
// problems at once.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) {
        all += l + "\n";
    }
    return all;
}

TEST(LevelCheck, EveryShippedLevelPasses) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(kShippedLevels)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++count;
        EXPECT_EQ(Joined(LevelCheck::CheckFile(entry.path())), "") << entry.path();
    }
    // The loop compares nothing when the folder has no .json file; this lower bound keeps such a
    // run from passing.
    EXPECT_GE(count, 10);
}

TEST(LevelCheck, BrokenLevelsFailWithAClearMessage) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"missing_bubble_order.json", "the key BubbleOrder is missing"},
        {"bad_goal_kind.json", "GameMode \"Fish\" names no goal"},
        {"code_out_of_range.json", "BubbleMap[5] = 1350 is not a bubble code"},
        {"not_json.json", "not JSON"},
        {"colour_over_count.json", "has colour 3 but ColorNum is 2"},
        {"unreachable_pet_goal.json", "GoalNum 3 cannot be reached: the board has 1 animal bubbles"},
        {"unreachable_star_goal.json", "GoalNum 5 cannot be reached: the board has 2 bubbles in the top row"},
        {"zero_shots.json", "BallNum 0 is below 1"},
        {"star_scores_falling.json", "are not positive and rising"},
        {"colour_num_six.json", "ColorNum 6 is outside 1..5"},
        {"skill_without_charge.json", "skill 1 is available but has no charge"},
        {"empty_board.json", "BubbleMap holds no bubble"},
    };
    for (const Case& c : cases) {
        const std::string problems = Joined(LevelCheck::CheckFile(kFixtures / c.file));
        // Searches for part of the text, so a fixture may report other problems beside the one
        // named.
        EXPECT_NE(problems.find(c.message), std::string::npos) << c.file << ":\n" << problems;
    }
}

TEST(LevelCheck, CommandLineExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string inErr;
    };
    // Expects 0 when no level has a problem, 1 when some level has one, and 2 when there is no
    // argument or the path does not exist. One bad file beside the good folder is enough for 1.
    const Case cases[] = {
        {{kShippedLevels.string()}, 0, ""},
        {{(kShippedLevels / "Level_1.json").string(), (kShippedLevels / "Level_2.json").string()}, 0, ""},
        {{kShippedLevels.string(), (kFixtures / "zero_shots.json").string()}, 1, "zero_shots.json: BallNum 0"},
        {{kFixtures.string()}, 1, "not_json.json: "},
        {{}, 2, "usage: levelcheck"},
        {{(kFixtures / "no_such_level.json").string()}, 2, "no such file or folder"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(LevelCheck::Run(c.args, out, err), c.exitCode) << err.str();
        // An empty inErr is found at position 0 of any text, so for the successful cases only the
        // check below demands silence.
        EXPECT_NE(err.str().find(c.inErr), std::string::npos) << err.str();
        if (c.exitCode == 0) {
            EXPECT_EQ(err.str(), "");
        }
    }
}

} // namespace
} // namespace Korvani::Plinthra
