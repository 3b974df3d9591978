// Boards of three map sections drawn with the game's sprites and written into the build folder, for a look
// at how the shipped levels read on the screen.
#include "board/GameLogic.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Korvani::Plinthra {
namespace {

TEST(LevelScreenshot, BoardsOfThreeSectionsAreWritten) {
    ::Plinthra::Test::BoardHarnessOptions o;
    o.render = true;
    ::Plinthra::Test::BoardHarness board(o);
    ASSERT_TRUE(board.ready());
    for (const int level : {7, 80, 113}) {
        ASSERT_TRUE(board.EnterLevel(level)) << level;
        board.game().Step(3);
        const auto file = std::filesystem::current_path() / ("board_section_level_" + std::to_string(level) + ".png");
        ASSERT_TRUE(board.Screenshot(file)) << level;
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }
}

} // namespace
} // namespace Korvani::Plinthra
