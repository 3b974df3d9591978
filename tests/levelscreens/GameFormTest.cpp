// The level screen as a form of the form manager: opened by id by the level entry, laid out before the board
// reads its bottom line, answering the board's moves and reward launches, and closed by the way back.
#include "levelscreens/GameForm.h"
#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/UIFormId.h"
#include "platform/core/Screen.h"
#include "platform/framework/UIComponent.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <utility>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;

TEST(GameForm, OpensByIdInTheRootGroupOverTheLoadingScreenAndClosesOnTheWayBack) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterLevel(1));
    GameForm* form = board.form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->AssetName(), "Assets/Plinthra/UI/UIForms/GameForm.json");
    EXPECT_EQ(form->uiForm()->uiGroup()->Name(), "Root");
    EXPECT_NE(form->Slot(0), nullptr);
    EXPECT_EQ(board.logic().ReadyBubble()->gameObject()->parent(), form->Slot(0));
    board.game().StepSeconds(0.3f); // the smoke clouds' delay holds the mask
    EXPECT_EQ(UIExtension::GetUIForm(GameEntry::UI, UIFormId::LoadSceneForm), nullptr)
        << "the level screen closes the loading screen";
    EXPECT_EQ(MaskForm::ShowCount(), 0) << "the mask of the level entry is down";
    EXPECT_FALSE(form->PassButton()->activeSelf()) << "the pass button is for the developer panel only";

    board.logic().BackToMain();
    board.game().Step(2);
    EXPECT_EQ(GameForm::Current(), nullptr);

    // A second level reuses the closed screen and builds its own board on it.
    ASSERT_TRUE(board.EnterLevel(2));
    EXPECT_EQ(board.form(), form);
    EXPECT_EQ(board.logic().GetLevelData().Level, 2);
}

TEST(GameForm, TheBoardsBottomLineIsTheLaidOutBotOfTheSafeArea) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    // The screen changes between two levels: the reused level screen must be laid out anew before the line is
    // read.
    const std::pair<int, int> screens[] = {{540, 960}, {720, 1600}, {1080, 1920}};
    const std::pair<int, int> original{Engine::Screen::width(), Engine::Screen::height()};
    float lastBot = 0;
    for (const auto& [width, height] : screens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Engine::Screen::SetSize(width, height);
        ASSERT_TRUE(board.EnterLevel(1));
        const float viewBot = board.logic().ViewBot;
        board.game().Step(3); // the frames' own layout passes
        const Engine::GameObject* bot = board.form()->Bot();
        ASSERT_NE(bot, nullptr);
        EXPECT_FLOAT_EQ(viewBot, bot->transform().position().y);
        EXPECT_NE(viewBot, lastBot) << "another screen puts the line elsewhere";
        lastBot = viewBot;
        board.logic().BackToMain();
        board.game().Step(2);
    }
    Engine::Screen::SetSize(original.first, original.second);
}

TEST(GameForm, EveryMoveOfTheBoardLowersItsMaskAndRecountsTheRows) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    // Two rows of three colours; the shooter's first bubbles are of two colours the board lacks.
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture(
        {{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}, {2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}}, {4, 5, 4, 5}, "Star", 5)));
    GameLogic& logic = board.logic();
    const int rowsBefore = logic.CurrentRowTotal();
    int moves = 0;
    for (const auto& [row, col] : {std::pair{2, 0}, std::pair{3, 0}, std::pair{2, 6}, std::pair{3, 6}}) {
        SCOPED_TRACE("shot at " + std::to_string(row) + "," + std::to_string(col));
        ASSERT_TRUE(board.Fire());
        board.AttachShot(row, col);
        EXPECT_TRUE(board.Settle()) << "the turn did not end; mask count " << MaskForm::ShowCount();
        EXPECT_EQ(MaskForm::ShowCount(), 0);
        EXPECT_GT(board.EventCount("GameFormMoveBubbleEventArgs"), moves);
        moves = board.EventCount("GameFormMoveBubbleEventArgs");
        EXPECT_EQ(logic.CurrentRowTotal(), logic.GetTotalRowNum());
    }
    EXPECT_GT(logic.CurrentRowTotal(), rowsBefore) << "the shots made the board longer";
}

TEST(GameForm, ALaunchAfterARewardShotBringsTheNextBubbleIntoTheLauncher) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterLevel(1));
    GameLogic& logic = board.logic();
    ASSERT_EQ(logic.ShootBubbleList().size(), 1u);
    Bubble* next = logic.ShootBubbleList()[0];
    logic.Shoot(); // the ready bubble has left the launcher
    Framework::Events()->Fire(nullptr, GameFormShootLaunchBubbleEventArgs::Acquire());
    ASSERT_TRUE(board.game().StepUntil([&] { return logic.ReadyBubble() == next; }, 3));
    EXPECT_TRUE(logic.ChangingBubble()) << "the move takes a moment";
    EXPECT_TRUE(board.game().StepUntil([&] { return !logic.ChangingBubble(); }, 20));
    EXPECT_EQ(next->gameObject()->parent(), board.form()->Slot(0));
    EXPECT_FLOAT_EQ(next->transform().localPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(next->transform().localScale.x, 1.0f);
}

TEST(GameForm, AContinueAfterALossGivesTheShooterItsBubblesBack) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{2, 2, 0, 0, 0, 3}}, {1, 1, 1}, "Star", 0, 1)));
    GameLogic& logic = board.logic();
    board.Shoot(0, 2);
    ASSERT_TRUE(board.Settle(400));
    ASSERT_TRUE(logic.GameFail());
    ASSERT_TRUE(logic.ShootBubbleList().empty()) << "the last shot left nothing waiting";
    logic.PurchaseContinue();
    ASSERT_TRUE(board.game().StepUntil([&] { return !logic.ShootBubbleList().empty(); }, 3));
    ASSERT_NE(logic.ReadyBubble(), nullptr);
    EXPECT_EQ(logic.ReadyBubble()->gameObject()->parent(), board.form()->Slot(0));
    EXPECT_TRUE(board.Fire()) << "the bought shots can be played";
}

} // namespace
} // namespace Korvani::Plinthra
