// The board of a level drawn with the game's sprites, written into the build folder for a look beside the
// reference picture of a level, and read back: the whole frame, not a flat fill, each bubble in its colour
// at its place.
#include "board/GameLogic.h"
#include "platform/art/ArtPng.h"
#include "support/BoardHarness.h"
#include "support/BoardPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {

using ::Plinthra::Test::BoardPicture;
using ::Plinthra::Test::ReadBoardPicture;

TEST(BoardScreenshot, ALevelsBoardShowsEachBubbleInItsColourAtItsCell) {
    ::Plinthra::Test::BoardHarnessOptions o;
    o.render = true;
    ::Plinthra::Test::BoardHarness board(o);
    ASSERT_TRUE(board.ready() && board.EnterLevel(1));
    // Past the opening fade and the entry mask, so the picture shows the board as the player sees it.
    board.game().StepSeconds(0.35f);
    const std::filesystem::path file = std::filesystem::current_path() / "board_level_1.png";
    ASSERT_TRUE(board.Screenshot(file));
    const BoardPicture picture = ReadBoardPicture(board, file);
    ASSERT_TRUE(picture.readable);
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);
    EXPECT_GE(picture.distinctColours, 12) << "more than a flat fill";
    EXPECT_GE(picture.bubblesSeen, 10) << "the board's bubbles lie on the screen";
    EXPECT_EQ(picture.mismatches, std::vector<std::string>{});

    // The same board over a picture that shows no bubbles: every one is missed.
    Engine::ArtImage blank;
    blank.width = 540;
    blank.height = 960;
    blank.rgba.assign(static_cast<std::size_t>(blank.width) * blank.height, 0xFF402018u);
    const std::filesystem::path blankFile = std::filesystem::current_path() / "board_level_1_blank.png";
    ASSERT_TRUE(Engine::WritePng(blank, blankFile));
    const BoardPicture empty = ReadBoardPicture(board, blankFile);
    ASSERT_TRUE(empty.readable);
    EXPECT_EQ(empty.distinctColours, 1);
    EXPECT_EQ(static_cast<int>(empty.mismatches.size()), empty.bubblesSeen);
    EXPECT_EQ(empty.bubblesSeen, picture.bubblesSeen);
    std::filesystem::remove(blankFile);
}

} // namespace
} // namespace Korvani::Plinthra
