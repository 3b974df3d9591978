// The board of a level drawn with the game's sprites, written into the build folder for a look beside the
// reference picture of a level.
#include "board/GameLogic.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Korvani::Plinthra {
namespace {

TEST(BoardScreenshot, ALevelsBoardIsDrawnAndWritten) {
    ::Plinthra::Test::BoardHarnessOptions o;
    o.render = true;
    ::Plinthra::Test::BoardHarness board(o);
    ASSERT_TRUE(board.ready() && board.EnterLevel(1));
    // Past the opening fade and the entry mask, so the picture shows the board as the player sees it.
    board.game().StepSeconds(0.35f);
    const std::filesystem::path file = std::filesystem::current_path() / "board_level_1.png";
    ASSERT_TRUE(board.Screenshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
}

} // namespace
} // namespace Korvani::Plinthra
