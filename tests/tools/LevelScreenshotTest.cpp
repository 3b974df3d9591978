// Boards of three map sections drawn with the game's sprites and written into the build folder, for a look
// at how the shipped levels read on the screen; each picture shows the board's bubbles in their colours.
#include "board/GameLogic.h"
#include "support/BoardHarness.h"
#include "support/BoardPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {

TEST(LevelScreenshot, BoardsOfThreeSectionsShowTheirBubblesInTheirColours) {
    ::Plinthra::Test::BoardHarnessOptions o;
    o.render = true;
    ::Plinthra::Test::BoardHarness board(o);
    ASSERT_TRUE(board.ready());
    for (const int level : {7, 80, 113}) {
        ASSERT_TRUE(board.EnterLevel(level)) << level;
        // Past the opening fade and the entry mask: three frames in, the board is still dark.
        board.game().StepSeconds(0.35f);
        const auto file = std::filesystem::current_path() / ("board_section_level_" + std::to_string(level) + ".png");
        ASSERT_TRUE(board.Screenshot(file)) << level;
        const ::Plinthra::Test::BoardPicture picture = ::Plinthra::Test::ReadBoardPicture(board, file);
        ASSERT_TRUE(picture.readable) << level;
        EXPECT_EQ(picture.width, 540) << level;
        EXPECT_EQ(picture.height, 960) << level;
        EXPECT_GE(picture.distinctColours, 12) << level << ": more than a flat fill";
        EXPECT_GE(picture.bubblesSeen, 10) << level << ": the board's bubbles lie on the screen";
        EXPECT_EQ(picture.mismatches, std::vector<std::string>{}) << level << ": each bubble in its colour";
    }
}

} // namespace
} // namespace Korvani::Plinthra
