// Pictures of the level screen for a look by eye beside the level mock-up: at the start of a level, mid-level
// with the combo banner out, with every skill button beside the counter, and at the win banner.
#include "board/BoardEvents.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "levelscreens/GameBottomUI.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/GameSkillBtn.h"
#include "platform/framework/GameEvent.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::BoardHarnessOptions;

TEST(GameFormScreenshot, TheLevelAtItsStartMidLevelWithAComboAndAtTheWinBanner) {
    struct Case {
        const char* file;
        std::function<void(BoardHarness&)> play;
        std::function<bool(const GameForm&)> shows;
    };
    const Case cases[] = {
        {"screenshots/level_start.png", [](BoardHarness&) {},
         [](const GameForm& f) { return f.BottomUI()->CounterLabel()->activeInHierarchy(); }},
        {"screenshots/level_combo.png",
         [](BoardHarness& b) {
             b.logic().AddScore(2300);
             b.logic().Combo(4);
             Framework::Events()->Fire(nullptr, GameFormShowComboEventArgs::Acquire());
             b.game().StepSeconds(1.0f);
         },
         [](const GameForm& f) { return f.BottomUI()->ComboBanner()->activeInHierarchy(); }},
        {"screenshots/level_skills.png",
         [](BoardHarness& b) {
             // Every skill and the counter at once: the bottom panel at its fullest.
             LevelData level = b.logic().GetLevelData();
             level.Skill = {1, 1, 1, 1};
             level.SkillChargeNum = {5, 5, 5, 5};
             ASSERT_TRUE(b.EnterBoard(level) && b.Settle());
             b.logic().FillSkill(1);
             b.game().StepSeconds(1.0f);
         },
         [](const GameForm& f) { return f.SkillBtn(3)->gameObject()->activeInHierarchy(); }},
        {"screenshots/level_win.png",
         [](BoardHarness& b) {
             // The last pair: matching it clears the board and wins.
             ASSERT_TRUE(b.EnterBoard(BoardHarness::Fixture({{1, 1}}, {1, 2}, "Star", 0, 5)) && b.Settle());
             ASSERT_TRUE(b.form()->ShootBubble(0, 2));
             b.game().StepUntil([&b] { return b.form()->LevelWinBanner()->activeInHierarchy(); }, 600);
             b.game().StepSeconds(0.3f);
         },
         [](const GameForm& f) { return f.LevelWinBanner()->activeInHierarchy(); }},
    };
    std::filesystem::create_directories("screenshots");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        BoardHarnessOptions options;
        options.render = true;
        BoardHarness board(options);
        ASSERT_TRUE(board.ready() && board.EnterLevel(12) && board.Settle());
        board.game().StepSeconds(1.0f);
        c.play(board);
        EXPECT_TRUE(c.shows(*board.form()));
        EXPECT_TRUE(board.Screenshot(c.file));
    }
}

} // namespace
} // namespace Korvani::Plinthra
