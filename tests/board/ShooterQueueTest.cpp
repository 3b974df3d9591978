// The shooter queue on a level being played: the level's sequence, swaps, the colour bag's cycles and the
// warnings of few shots left.
#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "platform/framework/GameEvent.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::Describe;

// Six rows of three colours with two animals, in the shape of an early level; the tests give the shooter
// sequence themselves so that revising the shipped levels leaves them alone.
LevelData ThreeColourBoard(std::vector<int> order) {
    return BoardHarness::Fixture({{2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1},
                                  {2, 3, 3, 101, 1, 2, 2, 103, 3, 1, 1},
                                  {3, 3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2},
                                  {3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2},
                                  {1, 1, 2, 2, 0, 3, 1, 1, 2, 0, 3, 3},
                                  {1, 2, 2, 3, 0, 1, 1, 2, 2, 0, 3}},
                                 std::move(order), "Pet", 2, 25);
}

TEST(ShooterQueue, FollowsTheLevelsSequenceWhateverIsSwapped) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(ThreeColourBoard({1, 2, 3})));
    GameLogic& logic = board.logic();
    EXPECT_EQ(board.QueueText(), "ready BUBBLE:1 waiting BUBBLE:2");
    EXPECT_FLOAT_EQ(logic.ShootBubbleList()[0]->transform().localScale.x, Config::WaitBubble1Scale);

    ASSERT_TRUE(board.Swap());
    EXPECT_EQ(board.QueueText(), "ready BUBBLE:2 waiting BUBBLE:1");
    ASSERT_TRUE(board.Fire());
    // The swap took no code: the new waiting bubble is still the sequence's third.
    EXPECT_EQ(board.QueueText(), "ready BUBBLE:1 waiting BUBBLE:3");
    EXPECT_EQ(logic.ShootCount(), 4);
    EXPECT_EQ(Describe(logic.ShootingBubble()), "BUBBLE:2");
    EXPECT_FALSE(logic.CanUseBooster()) << "a shot is in flight";
    board.AttachShot(7, 0);
    EXPECT_TRUE(logic.CanUseBooster());
    EXPECT_FALSE(logic.HasBubbleOrder()) << "the sequence is used up";
}

TEST(ShooterQueue, RandomShooterColoursComeOncePerCycleOfTheBag) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(ThreeColourBoard({})));
    GameLogic& logic = board.logic();
    std::vector<int> drawn{logic.ReadyBubble()->Color(), logic.ShootBubbleList()[0]->Color()};
    for (int shot = 0; shot < 4; ++shot) {
        ASSERT_TRUE(board.Fire());
        board.AttachShot(8, shot * 2);
        drawn.push_back(logic.ShootBubbleList()[0]->Color());
    }
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.begin() + 3), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(std::set<int>(drawn.begin() + 3, drawn.end()), (std::set<int>{1, 2, 3}));

    // A rebuilt colour set is drawn from once the bag's current cycle is over.
    logic.Colors().ClearSet();
    logic.Colors().AddBoardColor(2);
    logic.Colors().EmptyBag();
    EXPECT_EQ(logic.GetRandomColorFromRestColorSet(), 2);
    logic.Colors().ClearSet();
    EXPECT_EQ(logic.GetRandomColorFromRestColorSet(), 1) << "an empty set gives colour 1";
}

TEST(ShooterQueue, WarnsOnceAtTenAndOnceAtFiveShotsLeft) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(ThreeColourBoard({1, 2, 3}))); // 25 shots
    GameLogic& logic = board.logic();
    int warnings = 0;
    Framework::EventSubscriptions events;
    events.On<GameFormWarnLeftEventArgs>([&](void*, GameFormWarnLeftEventArgs&) { ++warnings; });
    std::vector<int> warnedAt;
    for (int shot = 0; logic.BallNum() > 1; ++shot) {
        const int before = warnings;
        logic.DecreaseBubble();
        board.game().Step(1);
        if (warnings != before) {
            warnedAt.push_back(logic.BallNum());
        }
    }
    EXPECT_EQ(warnedAt, (std::vector<int>{10, 5}));
    EXPECT_TRUE(logic.MoveLeft10Displayed() && logic.MoveLeft5Displayed());
}

TEST(ShooterQueue, LaunchingWithNoWaitingBubbleLeavesNoReadyBubble) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(ThreeColourBoard({1, 2, 3})));
    GameLogic& logic = board.logic();
    ASSERT_TRUE(logic.LaunchBubble());
    logic.LaunchBubbleEnd();
    EXPECT_FALSE(logic.LaunchBubble());
    EXPECT_EQ(logic.ReadyBubble(), nullptr);
    EXPECT_FALSE(logic.CanUseSkill());
}

TEST(ShooterQueue, ShooterBubblesOfColoursGoneFromTheBoardAreRecoloured) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(ThreeColourBoard({1, 2, 3})));
    GameLogic& logic = board.logic();
    // Only colour 3 is left in play: the ready 1 and waiting 2 are replaced by colour-3 bubbles.
    logic.Colors().ClearSet();
    logic.Colors().AddBoardColor(3);
    logic.Colors().EmptyBag();
    logic.UpdateShootBubbleColor();
    EXPECT_EQ(board.QueueText(), "ready BUBBLE:3 waiting BUBBLE:3");
    // A ready skill bubble is never recoloured.
    logic.ReadyBubble()->ChangeShootBubbleToSkillBubble(1);
    logic.Colors().ClearSet();
    logic.Colors().AddBoardColor(1);
    logic.UpdateShootBubbleColor();
    EXPECT_EQ(Describe(logic.ReadyBubble()), "SKILL_BUBBLE:-1");
    EXPECT_EQ(Describe(logic.ShootBubbleList()[0]), "BUBBLE:3");
}

} // namespace
} // namespace Korvani::Plinthra
