// The level screen's opening: the background of the level, the scroll of a board taller than the screen with
// its mask and tip, the touch that speeds it up, and the level-start state that waits for its end.
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "forms/UIFormStateType.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/procedure/ProcedureMain.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/core/Input.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/GameEvent.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::BoardHarnessOptions;

// A board whose row count (as the board counts it, the empty row below included) is `rows`: one bubble at
// the left of each row, a full top row to hang them on.
LevelData Tall(int rows) {
    std::vector<std::vector<int>> codes = {std::vector<int>(12, 3)};
    for (int r = 1; r < rows - 1; ++r) {
        codes.push_back({2});
    }
    return BoardHarness::Fixture(codes, {1, 2, 2, 2, 2}, "Pet", 5, 20);
}

float LayerY(const GameForm& form) {
    return form.BubbleLayer()->GetComponent<Engine::RectTransform>()->anchoredPosition().y;
}

bool Shown(const Engine::GameObject* node) {
    return node != nullptr && node->activeInHierarchy();
}

int Running() {
    const auto* current = UIFormStateManger::Instance()->CurrState();
    return current != nullptr ? static_cast<int>(current->GetUIFormStateType()) : 0;
}

// The popup queue runs on the map's procedure only: the level is played again there, as after a retry, by a
// player who has seen the tutorials, and the step after the restart is returned to.
bool PlayOnTheMapsProcedure(BoardHarness& board) {
    ::Plinthra::Test::MarkEveryTutorialSeen();
    auto& procedures = GameEntry::Procedure->Manager();
    if (procedures.Get<ProcedureMain>() == nullptr) {
        procedures.Add(std::make_unique<ProcedureMain>());
    }
    procedures.ChangeState<ProcedureMain>();
    // The notices queued by the harness's own entry run off first.
    auto* states = UIFormStateManger::Instance();
    if (!board.game().StepUntil([&] { return states->PendingCount() == 0 && states->CurrState() == nullptr; }, 900)) {
        ADD_FAILURE() << "the queue did not run off: pending " << states->PendingCount() << ", running " << Running();
        return false;
    }
    // The map the procedure opened would lie over the level.
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::MainForm);
    board.logic().RestartGame();
    return board.game().StepUntil([&] { return board.logic().ReadyBubble() != nullptr && board.form()->InitMoving(); },
                                  30);
}

TEST(GameFormOpening, TheLevelsGoThroughTheThreeBackgroundsInRunsOfFifteen) {
    BoardHarness board(BoardHarnessOptions{.render = true});
    ASSERT_TRUE(board.ready());
    const std::pair<int, const char*> cases[] = {{15, "bg2"}, {16, "bg3"}, {30, "bg3"}, {31, "bg1"}, {45, "bg2"}};
    for (const auto& [level, key] : cases) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(board.EnterLevel(level));
        const auto* image = board.form()->Background()->GetComponent<Engine::Image>();
        ASSERT_NE(image->sprite, nullptr);
        EXPECT_EQ(image->sprite->key, key);
        board.logic().BackToMain();
        board.game().Step(2);
    }
}

TEST(GameFormOpening, ATallBoardScrollsIntoPlaceUnderItsMaskAndOnlyThenTheQueueGoesOn) {
    struct Case {
        int rows;
        int playerLevel;
        int scrolledRows; // 0: no scroll
        bool tip;
        bool watch; // long enough to be watched midway
    };
    const Case cases[] = {
        {11, 5, 0, false, false}, {12, 5, 1, true, false}, {20, 5, 9, true, true}, {20, 21, 9, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, player level " + std::to_string(c.playerLevel));
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        UserDataManager::Instance()->GetUserData()->Level(c.playerLevel);
        ASSERT_TRUE(board.EnterBoard(Tall(c.rows)));
        GameForm& form = *board.form();
        ASSERT_EQ(PlayOnTheMapsProcedure(board), c.scrolledRows > 0);
        const float pitch = board.logic().BubbleDiameter() - 6.0f;
        ASSERT_EQ(board.logic().LvTotalRowNum(), c.rows);
        const float start = form.DefaultBubbleContentPos();
        if (c.scrolledRows == 0) {
            EXPECT_FALSE(Shown(form.MovingMask()));
            ASSERT_TRUE(board.game().StepUntil([&] { return board.logic().IsTouchEnabled(); }, 600));
            EXPECT_FLOAT_EQ(LayerY(form), start);
            continue;
        }
        const float target = start + pitch * static_cast<float>(c.scrolledRows);
        EXPECT_EQ(Shown(form.MovingTip()), c.tip) << "the tip is for players up to level 20";
        EXPECT_FALSE(board.logic().IsTouchEnabled());
        if (c.watch) {
            EXPECT_TRUE(form.InitMoving());
            EXPECT_TRUE(Shown(form.MovingMask())) << "the mask keeps touches off the scrolling board";
            const float time = (target - LayerY(form)) / 360.0f;
            board.game().StepSeconds(time * 0.5f);
            EXPECT_EQ(Running(), static_cast<int>(UIFormStateType::InitMoveBubblesUpState))
                << "the queue waits for the scroll";
            EXPECT_FALSE(board.logic().IsTouchEnabled());
            if (c.tip) {
                EXPECT_GT(form.MovingTip()->GetComponent<Engine::CanvasGroup>()->alpha, 0.0f) << "the tip fades in";
            }
            board.game().StepSeconds(time * 0.5f + 0.05f);
        } else {
            board.game().StepSeconds(0.2f);
        }
        EXPECT_FALSE(form.InitMoving());
        EXPECT_FALSE(Shown(form.MovingMask()));
        EXPECT_FLOAT_EQ(LayerY(form), target);
        ASSERT_TRUE(board.game().StepUntil([&] { return board.logic().IsTouchEnabled(); }, 600))
            << "the rest of the queue runs after the scroll";
        board.game().StepSeconds(GameForm::kTipFadeOut + 0.05f);
        if (c.watch && c.tip) {
            EXPECT_FLOAT_EQ(form.MovingTip()->GetComponent<Engine::CanvasGroup>()->alpha, 0.0f) << "the tip fades out";
        }
    }
}

TEST(GameFormOpening, ATouchDuringTheScrollDoublesItsSpeedTheBackKeyWaitsAndTheStateEndsOnceAtTheEnd) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    int ends = 0;
    Framework::EventSubscriptions listen;
    listen.On<GameFormInitBubbleMoveEventArgs>([&](void*, GameFormInitBubbleMoveEventArgs&) { ++ends; });
    ASSERT_TRUE(board.EnterBoard(Tall(31)));
    GameForm& form = *board.form();
    ASSERT_TRUE(PlayOnTheMapsProcedure(board));
    ends = 0;
    const float target = form.DefaultBubbleContentPos() + (board.logic().BubbleDiameter() - 6.0f) * 20.0f;
    board.game().StepSeconds(0.5f);
    ASSERT_TRUE(form.InitMoving());
    board.game().PressKey(Engine::Key::Back);
    board.game().Step(3);
    EXPECT_EQ(UIExtension::GetUIForm(GameEntry::UI, UIFormId::GameQuitForm), nullptr)
        << "the back key asks nothing while the board scrolls into place";
    ASSERT_TRUE(board.game().TapOn(form.MovingMask()));
    board.game().StepSeconds(0.2f);
    ASSERT_TRUE(board.game().TapOn(form.MovingMask()));
    EXPECT_TRUE(Shown(form.MovingMask()));
    // Whatever is left now goes at twice the speed.
    const float left = (target - LayerY(form)) / 720.0f;
    ASSERT_GT(left, 0.3f);
    board.game().StepSeconds(left - 0.1f);
    EXPECT_TRUE(form.InitMoving());
    board.game().StepSeconds(0.15f);
    EXPECT_FALSE(form.InitMoving());
    EXPECT_FLOAT_EQ(LayerY(form), target);
    ASSERT_TRUE(board.game().StepUntil([&] { return board.logic().IsTouchEnabled(); }, 600));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(form.ShotFlying()) << "the taps shot nothing";
}

TEST(GameFormOpening, AScrollThatEndedBeforeItsStateWasEnteredDoesNotHoldTheQueue) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(board.EnterBoard(Tall(13)));
    ASSERT_TRUE(PlayOnTheMapsProcedure(board));
    ASSERT_TRUE(board.game().StepUntil([&] { return board.logic().IsTouchEnabled(); }, 300));
    // A dialog of the queue is up when the level restarts: the short scroll ends while it shows.
    UIFormStateManger::Instance()->PushState(UIFormStateType::GameRetryFormState);
    ASSERT_TRUE(board.game().StepUntil(
        [] { return UIExtension::GetUIForm(GameEntry::UI, UIFormId::GameRetryForm) != nullptr; }, 60));
    board.logic().RestartGame();
    ASSERT_TRUE(board.game().StepUntil([&] { return board.form()->InitMoving(); }, 30));
    ASSERT_TRUE(board.game().StepUntil([&] { return !board.form()->InitMoving(); }, 120));
    board.game().Step(5);
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameRetryForm);
    EXPECT_TRUE(board.game().StepUntil([&] { return board.logic().IsTouchEnabled(); }, 300))
        << "the queue stuck in state " << Running();
}

} // namespace
} // namespace Korvani::Plinthra
