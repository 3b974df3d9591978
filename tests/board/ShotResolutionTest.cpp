// Shots on small fixture boards through the real loop: what pops and what stays, the match bonus with the
// combo before the shot, cut-off bubbles falling into the buckets, freed animals, the win and loss checks for
// both goal kinds, the reward shots, stars and level in the save, and the continue after a loss.
#include "TurnCheck.h"
#include "board/Bubble.h"
#include "board/Bucket.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/MaskForm.h"
#include "frame/Global.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::ExpectTurn;
using ::Plinthra::Test::TurnExpectation;
using Events = std::map<std::string, int>;
using Rows = std::vector<std::vector<int>>;

std::shared_ptr<UserData> Save() {
    return UserDataManager::Instance()->GetUserData();
}

int BubblesOnBoard(const GameLogic& logic) {
    int n = 0;
    for (int r = 0; r < static_cast<int>(logic.BubbleInfo().size()); ++r) {
        for (int c = 0; c < 12; ++c) {
            n += logic.GetBubble(r, c) != nullptr ? 1 : 0;
        }
    }
    return n;
}

struct MatchCase {
    const char* name;
    Rows rows;
    int comboBefore;
    int score;          // after the shot has settled
    int combo;          // after the shot has settled
    int bubbles;        // left on the board
    Events events;      // delivered during the turn
    std::string cell00; // what stands at (0, 0) afterwards
};

// A settled pop of `pops` plain bubbles: a charge each, the bonus notice, one board move.
Events Popped(int pops, int comboNotices = 0) {
    Events e{{"GameFormChargeSkillEventArgs", pops},
             {"GameFormShowExtraScoreEventArgs", 1},
             {"GameFormMoveBubbleEventArgs", 1}};
    if (comboNotices > 0) {
        e["GameFormShowComboEventArgs"] = comboNotices;
    }
    return e;
}
// A shot that pops nothing: the board may move at once and again when the bumped neighbours are back.
const Events kMissed{{"GameFormMoveBubbleEventArgs", 2}};

TEST(ShotMatch, GroupOfThreePopsWithTheComboBonusAndAMissResetsTheCombo) {
    const std::vector<MatchCase> cases = {
        {"three of a colour pop", {{1, 1, 0, 0, 0, 0, 0, 0, 3}}, 0, 30, 1, 1, Popped(3), "."},
        {"two of a colour stay", {{1, 0, 0, 0, 0, 0, 0, 0, 3}}, 0, 0, 0, 3, kMissed, "BUBBLE:1"},
        {"the bonus uses the combo before the shot",
         {{1, 1, 0, 0, 0, 0, 0, 0, 3}},
         2,
         30 + 30 * 2,
         3,
         1,
         Popped(3, 1),
         "."},
        {"a miss resets the combo", {{2, 2, 0, 0, 0, 0, 0, 0, 3}}, 4, 0, 0, 4, kMissed, "BUBBLE:2"},
        {"matched ice thaws and stays", {{201, 1, 0, 0, 0, 0, 0, 0, 3}}, 0, 20, 1, 2, Popped(2), "BUBBLE:1"},
        {"the combo stops at 6 and is shown again",
         {{1, 1, 0, 0, 0, 0, 0, 0, 3}},
         6,
         30 + 30 * 6,
         6,
         1,
         Popped(3, 1),
         "."},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        // A pet level whose goal is out of reach: the level plays on after every shot.
        ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture(c.rows, {1, 1, 1, 1}, "Pet", 5)));
        GameLogic& logic = board.logic();
        logic.Combo(c.comboBefore);
        board.Shoot(0, 2);
        ASSERT_TRUE(board.Settle());
        ExpectTurn(board, {{c.score}, c.combo, c.events});
        EXPECT_EQ(BubblesOnBoard(logic), c.bubbles);
        EXPECT_EQ(::Plinthra::Test::Describe(logic.GetBubble(0, 0)), c.cell00);
        EXPECT_EQ(MaskForm::ShowCount(), 0);
    }
}

TEST(ShotMatch, WavesOfAlongGroupPopLaterTheFartherTheyAre) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 2}}, {1, 1}, "Pet", 5)));
    board.Shoot(0, 6);
    GameLogic& logic = board.logic();
    EXPECT_EQ(logic.RemoveCount(), 7) << "the shot and six more wait for their pop";
    // Steps 0 to 3 pop together at once; steps 4, 5 and 6 follow 0.128, 0.16 and 0.192 s later.
    ASSERT_TRUE(board.game().StepUntil([&] { return logic.GetBubble(0, 3) == nullptr; }, 10));
    EXPECT_NE(logic.GetBubble(0, 2), nullptr) << "step 4 waits";
    ASSERT_TRUE(board.game().StepUntil([&] { return logic.GetBubble(0, 2) == nullptr; }, 30));
    EXPECT_NE(logic.GetBubble(0, 0), nullptr) << "step 6 waits longer";
    ASSERT_TRUE(board.Settle());
    ExpectTurn(board, {{70}, 1, Popped(7)});
    EXPECT_EQ(BubblesOnBoard(logic), 1);
}

TEST(ShotDrop, CutOffBubblesFallIntoABucketScoreByItAndLandOnce) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    // (1, 0) hangs from (0, 0) and (0, 1) only; (0, 5) keeps a colour on the board.
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {2}}, {1, 1, 1}, "Pet", 5)));
    GameLogic& logic = board.logic();
    board.Shoot(0, 2);
    ASSERT_TRUE(board.game().StepUntil([&] { return logic.DroppingBubbleCount() == 1; }, 60));
    EXPECT_EQ(logic.GetBubble(1, 0), nullptr) << "out of its cell while it falls";
    ASSERT_TRUE(board.Settle());
    // Three pops and one landing charge; the bucket decides the rest of the score. The falling bubble was
    // still bumping: its release lets the board move, and the drop pass asks again.
    Events events = Popped(3);
    events["GameFormChargeSkillEventArgs"] = 4;
    events["GameFormMoveBubbleEventArgs"] = 2;
    ExpectTurn(board, {{30 + 100, 30 + 300, 30 + 500}, 1, events});
    EXPECT_EQ(logic.DroppingBubbleCount(), 0);
    EXPECT_EQ(BubblesOnBoard(logic), 1);
}

TEST(ShotDrop, BucketsScoreByTagAndALandedBubbleIsNotCountedAgain) {
    const std::vector<std::pair<int, int>> points = {{101, 100}, {102, 300}, {103, 500}, {104, 300},
                                                     {105, 100}, {100, 0},   {106, 0}};
    for (const auto& [tag, expected] : points) {
        EXPECT_EQ(Bucket::PointsOf(tag), expected) << tag;
    }
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {2}}, {1, 1, 1}, "Pet", 5)));
    GameLogic& logic = board.logic();
    board.Shoot(0, 2);
    Bubble* falling = nullptr;
    ASSERT_TRUE(board.game().StepUntil(
        [&] {
            Bubble* b = logic.GetBubble(1, 0);
            falling = b != nullptr ? b : falling;
            return logic.DroppingBubbleCount() == 1;
        },
        60));
    ASSERT_NE(falling, nullptr);
    const int before = logic.Score();
    logic.BubbleInBucket(falling, 500);
    logic.BubbleInBucket(falling, 500); // a second trigger, or the below-the-view check
    EXPECT_EQ(logic.Score(), before + 500);
    EXPECT_EQ(logic.DroppingBubbleCount(), 0);
    ASSERT_TRUE(board.Settle());
    Events events = Popped(3);
    events["GameFormChargeSkillEventArgs"] = 4;
    events["GameFormMoveBubbleEventArgs"] = 2;
    ExpectTurn(board, {{30 + 500}, 1, events});
}

// The drop pass on its own right after entry: what hangs on along the side edges stays, and a bubble only
// beside the far end of a row (as a flat count of places would put it) falls.
TEST(ShotDrop, ThePassFollowsTheEdgesOfTheRowsAndNeverWrapsToTheOtherSide) {
    struct EdgeCase {
        const char* name;
        Rows rows;
        std::vector<std::pair<int, int>> falls; // the places cut off
    };
    const std::vector<EdgeCase> cases = {
        {"a column down the left edge hangs on", {{1}, {2}, {3}, {4}}, {}},
        {"a column down the right edge hangs on",
         {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}},
         {}},
        {"a narrow row's last bubble hangs from both above it",
         {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
         {}},
        {"the left end of a row is not beside the right end of the row above",
         {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {2}},
         {{1, 0}}},
        {"the right end of a row is not beside the left end of the row below",
         {{1}, {2}, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, {1}},
         {{2, 11}}},
        {"a bubble two rows down and across hangs on nothing", {{1}, {0}, {0, 2}}, {{2, 1}}},
        {"an odd row hangs half a place left of the row above", {{0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 2}}, {}},
        {"an odd row's place a whole place right of the one above is cut off",
         {{0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 2}},
         {{1, 6}}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture(c.rows, {1, 1, 1, 1}, "Pet", 5)));
        GameLogic& logic = board.logic();
        std::vector<std::pair<int, int>> expected;
        for (int r = 0; r < static_cast<int>(c.rows.size()); ++r) {
            for (int col = 0; col < static_cast<int>(c.rows[static_cast<std::size_t>(r)].size()); ++col) {
                if (c.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] != 0 &&
                    std::find(c.falls.begin(), c.falls.end(), std::pair{r, col}) == c.falls.end()) {
                    expected.emplace_back(r, col);
                }
            }
        }
        logic.DropUnconnectedBubbles();
        std::vector<std::pair<int, int>> left;
        for (int r = 0; r < static_cast<int>(logic.BubbleInfo().size()); ++r) {
            for (int col = 0; col < 12; ++col) {
                if (logic.GetBubble(r, col) != nullptr) {
                    left.emplace_back(r, col);
                }
            }
        }
        EXPECT_EQ(left, expected);
        EXPECT_EQ(logic.DroppingBubbleCount(), static_cast<int>(c.falls.size()));
    }
}

TEST(ShotDrop, ADroppedAnimalScoresAtOnceAndIsCollectedInAPetLevel) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1}, "Pet", 1)));
    GameLogic& logic = board.logic();
    logic.Combo(2);
    board.Shoot(0, 2);
    ASSERT_TRUE(board.game().StepUntil([&] { return logic.CollectingCount() == 1; }, 60));
    EXPECT_EQ(logic.DroppingBubbleCount(), 0) << "a freed animal does not fall";
    EXPECT_EQ(logic.Score(), 30 + 30 * 2 + 500 * 3) << "pops, bonus at combo 2, the animal at combo + 1";
    EXPECT_FALSE(logic.LevelComplete()) << "no win before the level screen hears of the animal";
    Events events = Popped(3, 1);
    events["GameFormCollectAnimalEventArgs"] = 1;
    // The screen counts the animal at once: the goal is reached.
    events["GameFormGameEndEventArgs"] = 1;
    events["GameFormMoveBubbleEventArgs"] = 2; // the freed animal was still bumping
    ExpectTurn(board, {{30 + 30 * 2 + 500 * 3}, 3, events});
    // The level screen counted the animal when it heard of it.
    ASSERT_TRUE(board.game().StepUntil([&] { return logic.GameWin(); }, 60));
    EXPECT_EQ(logic.GoalNum(), 1);
}

struct EndCase {
    const char* name;
    Rows rows;
    const char* mode;
    int goal;
    int shots;
    int cell; // landing column in row 0
    bool won;
    TurnExpectation turn;
};

// The board's notices of a won level with `rewardShots` shots left, on top of those of its last shot.
Events Won(Events events, int rewardShots) {
    events["GameFormGameEndEventArgs"] = 1;
    events["GameFormSetBallNumEventArgs"] = rewardShots;
    events["GameFormShootLaunchBubbleEventArgs"] = rewardShots;
    return events;
}
// Buckets pay 100, 300 or 500 for each bubble that falls at the win.
std::vector<int> PlusABucket(int score) {
    return {score + 100, score + 300, score + 500};
}
// The freed animal of the fixture boards below: three pops, the animal (still bumping when freed) and the
// bubble at (0, 5) landing in a bucket at the win.
const Events kPetShot{{"GameFormChargeSkillEventArgs", 4},
                      {"GameFormCollectAnimalEventArgs", 1},
                      {"GameFormShowExtraScoreEventArgs", 1},
                      {"GameFormMoveBubbleEventArgs", 2}};
const Events kLost{{"GameFormGameEndEventArgs", 1}, {"GameFormMoveBubbleEventArgs", 2}};

TEST(LevelEnd, WinAndLossForBothGoalKinds) {
    const std::vector<EndCase> cases = {
        // 30 for the pops, 500 for the animal, 1000 + 2000 + 3000 + 4000 for the reward shots.
        {"pet: goal reached wins with bubbles left",
         {{1, 1, 0, 0, 0, 3}, {102}},
         "Pet",
         1,
         5,
         2,
         true,
         {PlusABucket(30 + 500 + 10000), 1, Won(kPetShot, 4)}},
        {"pet: the last shot without the goal loses",
         {{2, 2, 0, 0, 0, 3}, {101}},
         "Pet",
         1,
         1,
         2,
         false,
         {{0}, 0, kLost}},
        // Row 0 of a star level carries the stars: 500 each and no charge; the shot scores 10.
        {"star: a cleared board wins",
         {{1, 1}},
         "Star",
         0,
         5,
         2,
         true,
         {{10 + 500 * 2 + 10000},
          1,
          Won({{"GameFormChargeSkillEventArgs", 1},
               {"GameFormCollectStarEventArgs", 2},
               {"GameFormShowExtraScoreEventArgs", 1}},
              4)}},
        {"star: bubbles left after the last shot lose", {{2, 2, 0, 0, 0, 3}}, "Star", 0, 1, 2, false, {{0}, 0, kLost}},
        {"star: shots left and bubbles left play on",
         {{2, 2, 0, 0, 0, 3}},
         "Star",
         0,
         5,
         2,
         false,
         {{0}, 0, {{"GameFormMoveBubbleEventArgs", 2}}}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture(c.rows, {1, 1, 1, 1, 1}, c.mode, c.goal, c.shots)));
        GameLogic& logic = board.logic();
        board.Shoot(0, c.cell);
        // The level screen counts each collected goal (a star once it has flown to its counter).
        board.game().StepUntil([&] { return logic.LevelComplete(); }, 240);
        board.Settle(400);
        const bool playsOn = std::string(c.name).find("play on") != std::string::npos;
        EXPECT_EQ(logic.LevelComplete(), !playsOn);
        EXPECT_EQ(logic.GameWin(), c.won);
        EXPECT_EQ(logic.GameFail(), !c.won && !playsOn);
        EXPECT_EQ(Global::GameStatus, c.won     ? GameEndType::GameWin
                                      : playsOn ? GameEndType::None
                                                : GameEndType::GameFail);
        EXPECT_EQ(board.EventCount("GameFormGameEndEventArgs"), playsOn ? 0 : 1);
        if (!playsOn) {
            EXPECT_TRUE(Save()->UserMapData()->bubbleCellDatas.empty()) << "the level snapshot is cleared at the end";
        }
        ExpectTurn(board, c.turn);
    }
}

TEST(LevelEnd, RewardShotsThenStarsBestScoreAndTheLevelGoIntoTheSave) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    const int levelBefore = Save()->Level();
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1, 1, 1}, "Pet", 1, 4)));
    GameLogic& logic = board.logic();
    board.Shoot(0, 2);
    ASSERT_TRUE(board.game().StepUntil([&] { return Global::GameStatus == GameEndType::GameWin; }, 600));
    // Three shots were left: the reward shots burst for 1000, 2000 and 3000; the cell (0, 5) fell.
    ExpectTurn(board, {PlusABucket(30 + 500 + 6000), 1, Won(kPetShot, 3)});
    EXPECT_EQ(logic.BallNum(), 0);
    EXPECT_EQ(logic.Star(), 3);
    EXPECT_TRUE(logic.FirstPass);
    auto* manager = UserDataManager::Instance();
    EXPECT_EQ(manager->GetLevelStar(1), 3);
    EXPECT_EQ(Save()->Level(), std::max(levelBefore, 2));
}

TEST(LevelEnd, ReplayingALevelWonWithoutStarsRaisesTheLevelOnce) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    LevelData level = BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1}, "Pet", 1, 1);
    level.Star1Score = level.Star2Score = level.Star3Score = 1000000;
    ASSERT_TRUE(board.EnterBoard(level));
    GameLogic& logic = board.logic();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) {
            ASSERT_TRUE(board.Restart());
            ASSERT_TRUE(board.game().StepUntil([&] { return logic.ReadyBubble() != nullptr; }, 30));
            board.game().StepSeconds(0.3f);
        }
        board.ClearEvents();
        board.Shoot(0, 2);
        ASSERT_TRUE(board.game().StepUntil([&] { return Global::GameStatus == GameEndType::GameWin; }, 300));
        ExpectTurn(board, {PlusABucket(30 + 500), 1, Won(kPetShot, 0)});
        EXPECT_EQ(logic.Star(), 0);
        EXPECT_EQ(UserDataManager::Instance()->GetLevelStar(1), 0);
        EXPECT_EQ(Save()->Level(), 2) << "only the first win of the level raises it";
        board.game().StepSeconds(0.7f);
    }
}

TEST(LevelEnd, ContinueAfterALossGivesTenShotsAndPlaysOn) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{2, 2, 0, 0, 0, 3}}, {1, 1, 1}, "Star", 0, 1)));
    GameLogic& logic = board.logic();
    board.Shoot(0, 2);
    ASSERT_TRUE(board.Settle(400));
    ASSERT_TRUE(logic.GameFail());
    logic.PurchaseContinue();
    EXPECT_EQ(logic.BallNum(), 10);
    EXPECT_FALSE(logic.LevelComplete());
    EXPECT_EQ(Global::GameStatus, GameEndType::None);
    EXPECT_EQ(Save()->UserMapData()->ballNum, 10);
    board.game().Step(2);
    EXPECT_EQ(board.EventCount("GameFormPurchaseContinueEventArgs"), 1);
    Events events = kLost;
    events["GameFormPurchaseContinueEventArgs"] = 1;
    ExpectTurn(board, {{0}, 0, events});
}

} // namespace
} // namespace Korvani::Plinthra
