// Special bubbles on small fixture boards through the real loop: how each one changes at the end of a turn
// (smoke, switches, masks, hidden bubbles, cannons, colour-changing bubbles), how each reacts to a shot
// landing next to it or to a pop beside it, and two boards that must not hang or break the turn: a cannon
// that grows the board during the walk over the specials, and colour-changing bubbles with one colour.
#include "board/Bubble.h"
#include "board/BubbleTypes.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/MaskForm.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "platform/framework/SoundComponent.h"
#include "platform/ui/CanvasGroup.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::Describe;
using Rows = std::vector<std::vector<int>>;

// Shots land far from the specials, in cells of the top row that touch nothing: each is a miss that ends
// the turn at once.
constexpr int kMissColumns[] = {11, 9, 7};

void MissTurn(BoardHarness& board, int turn) {
    board.Shoot(0, kMissColumns[turn]);
    ASSERT_TRUE(board.Settle());
    board.game().StepSeconds(1.0f); // the looks that follow a change
}

// A pet level whose goal is out of reach: the level plays on after every shot.
LevelData Level(const Rows& rows, std::vector<int> order = {2, 2, 2, 2, 2}) {
    return BoardHarness::Fixture(rows, std::move(order), "Pet", 5);
}

std::string Fixed2(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

struct TurnCase {
    const char* name;
    Rows rows;
    GridPos at; // the special under test
    std::function<std::string(const GameLogic&, Bubble&)> state;
    std::vector<std::string> states; // at the start, then after each turn
};

TEST(SpecialTurn, EachSpecialChangesByItselfAtTheEndOfEveryTurn) {
    const std::vector<TurnCase> cases = {
        {"smoke that starts on goes off, then on",
         {{6008}},
         {0, 0},
         [](const GameLogic&, Bubble& b) { return std::string(b.SmokeEnable() ? "on" : "off"); },
         {"on", "off", "on"}},
        {"wide smoke that starts off comes on",
         {{5108}},
         {0, 0},
         [](const GameLogic&, Bubble& b) {
             return std::to_string(b.SmokeWidth()) + (b.SmokeEnable() ? " on" : " off");
         },
         {"1 off", "1 on", "1 off"}},
        {"an open switch closes, then opens, its picture following",
         {{5109}},
         {0, 0},
         [](const GameLogic&, Bubble& b) {
             return std::to_string(b.switchStatus) + " " + b.SpriteKey() + (b.IsThorn() ? " thorn" : "");
         },
         {"1 switch_bubble_open thorn", "2 switch_bubble_close", "1 switch_bubble_open thorn"}},
        {"a mask opens and closes; only an open one can be popped",
         {{801}},
         {0, 0},
         [](const GameLogic&, Bubble& b) { return b.maskStatus + (b.IsRemoveable() ? " removable" : " kept"); },
         {"On kept", "Off removable", "On kept"}},
        {"a hidden bubble shows and hides again",
         {{1001}},
         {0, 0},
         [](const GameLogic&, Bubble& b) { return b.HideStatus() + " " + Fixed2(b.CG()->alpha); },
         {"On 0.31", "Off 1.00", "On 0.31"}},
        {"a cannon lights its fuse, then fires past a taken cell into the next free one",
         {{0, 0, 0, 0, 5001, 5010}},
         {0, 5},
         [](const GameLogic& logic, Bubble& b) {
             const Bubble* fired = logic.GetBubble(1, 4);
             return std::string(b.ignited ? "lit " : "out ") + (fired != nullptr ? fired->BubbleType() : ".") + " " +
                    std::to_string(static_cast<int>(b.transform().localRotation));
         },
         {"out . 0", "lit . 0", "out BUBBLE 60"}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(board.EnterBoard(Level(c.rows)));
        GameLogic& logic = board.logic();
        for (std::size_t turn = 0; turn < c.states.size(); ++turn) {
            if (turn > 0) {
                MissTurn(board, static_cast<int>(turn) - 1);
            }
            Bubble* b = logic.GetBubble(c.at);
            ASSERT_NE(b, nullptr) << "after turn " << turn;
            EXPECT_EQ(c.state(logic, *b), c.states[turn]) << "after turn " << turn;
        }
        EXPECT_EQ(MaskForm::ShowCount(), 0);
    }
}

TEST(SpecialTurn, ATurnThatEndsInADropPassAlsoChangesTheSpecials) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(board.EnterBoard(Level({{1, 1, 0, 0, 0, 5109, 0, 301}}, {1, 1})));
    GameLogic& logic = board.logic();
    board.Shoot(0, 2);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(logic.Score(), 30) << "the group popped";
    EXPECT_EQ(logic.GetBubble(0, 5)->switchStatus, 2);
    EXPECT_NE(logic.GetBubble(0, 7)->Color(), 1);
}

TEST(SpecialTurn, CannonsOutOfStepKeepOneFuseSoundPlaying) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(board.EnterBoard(Level({{5010, 0, 0, 5010}})));
    GameLogic& logic = board.logic();
    logic.GetBubble(0, 3)->ignited = true; // one cannon a turn ahead of the other
    ASSERT_NE(GameEntry::Sound, nullptr);
    int previous = -1;
    for (int turn = 0; turn < 3; ++turn) {
        MissTurn(board, turn);
        const int fuse = logic.IgniteEffectId();
        ASSERT_GT(fuse, 0) << "a fuse was lit in turn " << turn;
        EXPECT_NE(GameEntry::Sound->GetPlayingSound(fuse), nullptr);
        if (previous > 0) {
            EXPECT_NE(fuse, previous);
            EXPECT_EQ(GameEntry::Sound->GetPlayingSound(previous), nullptr) << "the last fuse sound was stopped";
        }
        EXPECT_EQ(logic.GetBubble(0, 0)->ignited, turn % 2 == 0);
        EXPECT_EQ(logic.GetBubble(0, 3)->ignited, turn % 2 == 1);
        previous = fuse;
    }
    EXPECT_FALSE(logic.DisplayIgniteEffect());
    EXPECT_FALSE(logic.DisplayCannonShootEffect());
}

TEST(SpecialTurn, ACannonWithoutAFreeNeighbourOnlyLightsAndPutsOutItsFuse) {
    // Row 0 at 3..5 and row 1 at 3..4 close the cannon at (0, 4) in; it has no cell above.
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(board.EnterBoard(Level({{0, 0, 0, 5001, 5010, 5001}, {0, 0, 0, 5001, 5001}})));
    GameLogic& logic = board.logic();
    const std::size_t rows = logic.BubbleInfo().size();
    for (int turn = 0; turn < 2; ++turn) {
        MissTurn(board, turn);
        EXPECT_EQ(logic.GetBubble(0, 4)->ignited, turn == 0);
    }
    EXPECT_EQ(logic.BubbleInfo().size(), rows) << "nothing was fired below";
    EXPECT_EQ(logic.GetBubble(0, 4)->transform().localRotation, 0.0f) << "it never turned to fire";
    EXPECT_EQ(logic.IgniteEffectId(), -1) << "the fuse sound stopped with the fuse";
}

TEST(SpecialTurn, ColourChangingBubblesTakeANewColourEachTurn) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    // 301 picks its own colour; the two 310 share one.
    ASSERT_TRUE(board.EnterBoard(Level({{301, 0, 0, 310, 0, 310}})));
    GameLogic& logic = board.logic();
    int own = logic.GetBubble(0, 0)->Color();
    int shared = logic.GetBubble(0, 3)->Color();
    EXPECT_EQ(own, 1);
    for (int turn = 0; turn < 3; ++turn) {
        MissTurn(board, turn);
        const Bubble* a = logic.GetBubble(0, 0);
        const Bubble* b = logic.GetBubble(0, 3);
        const Bubble* c = logic.GetBubble(0, 5);
        EXPECT_NE(a->Color(), own) << "never its previous colour";
        EXPECT_NE(b->Color(), shared);
        EXPECT_EQ(b->Color(), c->Color()) << "one shared colour";
        EXPECT_EQ(b->Color(), logic.GroupColorTable.at(310));
        EXPECT_EQ(a->SpriteKey(), "wenhao_" + std::to_string(a->Color()));
        EXPECT_EQ(c->SpriteKey(), "wenhao_" + std::to_string(c->Color()));
        EXPECT_TRUE(logic.IsColorInSet(a->Color()));
        own = a->Color();
        shared = b->Color();
    }
}

TEST(SpecialTurn, ColourChangingBubblesInAOneColourLevelKeepTheirColour) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    LevelData level = Level({{301, 0, 0, 310}}, {1, 1, 1});
    level.ColorNum = 1;
    ASSERT_TRUE(board.EnterBoard(level));
    GameLogic& logic = board.logic();
    for (int turn = 0; turn < 2; ++turn) {
        MissTurn(board, turn);
        EXPECT_EQ(Describe(logic.GetBubble(0, 0)), "VARY_BUBBLE:1");
        EXPECT_EQ(Describe(logic.GetBubble(0, 3)), "VARY_BUBBLE:1");
    }
    EXPECT_EQ(logic.GroupColorTable.at(310), 1);
}

TEST(SpecialTurn, ACannonThatGrowsTheBoardDoesNotBreakTheWalkOverTheSpecials) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    // The cannon stands in the board's last row: its only free neighbours lie in a row that does not exist
    // yet, and a switch and a smoke bubble come after it in the walk.
    Rows rows(8);
    rows[7] = {5001, 5010, 5001, 5209, 6008};
    ASSERT_TRUE(board.EnterBoard(Level(rows)));
    GameLogic& logic = board.logic();
    // The board is built as tall as the last build needed: once more to get all eight rows.
    if (logic.BubbleInfo().size() < rows.size()) {
        ASSERT_TRUE(board.Restart());
        ASSERT_TRUE(board.game().StepUntil([&] { return logic.ReadyBubble() != nullptr; }, 30));
        board.game().StepSeconds(0.3f);
    }
    ASSERT_EQ(logic.BubbleInfo().size(), rows.size());
    logic.GetBubble(7, 1)->ignited = true; // it fires in this turn
    MissTurn(board, 0);
    EXPECT_EQ(logic.BubbleInfo().size(), rows.size() + 1) << "a row was added below";
    EXPECT_EQ(Describe(logic.GetBubble(7, 1)), "CANNON_BUBBLE:-1");
    const Bubble* fired = logic.GetBubble(8, 1);
    ASSERT_NE(fired, nullptr) << "fired left-down";
    EXPECT_EQ(fired->BubbleType(), "BUBBLE");
    EXPECT_TRUE(fired->gameObject()->activeSelf()) << "shown once the shot has reached it";
    EXPECT_EQ(logic.GetBubble(7, 3)->switchStatus, 1) << "the switch after the cannon still turned";
    EXPECT_FALSE(logic.GetBubble(7, 4)->SmokeEnable()) << "the smoke after the cannon still switched";
    EXPECT_EQ(MaskForm::ShowCount(), 0);
}

struct HitCase {
    const char* name;
    int special; // at (0, 0); the shot lands at (0, 1)
    int score;
    std::string left; // what stands at (0, 0) afterwards
    bool shotStays;
    std::string event; // a notice the hit must fire, or empty
    bool lost;
};

TEST(SpecialHit, AShotLandingNextToASpecial) {
    const std::vector<HitCase> cases = {
        {"a thorn takes the shot", 5003, 0, "THORN_BUBBLE:-1", false, "", false},
        {"an open switch takes the shot", 5109, 0, "SWITCH_BUBBLE:-1", false, "", false},
        {"a closed switch is harmless", 5209, 0, "SWITCH_BUBBLE:-1", true, "", false},
        {"iron only stands", 5001, 0, "IRON_BUBBLE:-1", true, "", false},
        {"a cloud goes with the shot", 5005, 50, ".", false, "", false},
        {"smoke goes, the shot stays", 6008, 30, ".", true, "", false},
        {"a death bubble goes with the shot and loses the level", 5004, 0, ".", false, "GameFormShowDeathEventArgs",
         true},
        {"an empty-skill bubble goes with the shot and empties the skills", 5006, 0, ".", false,
         "GameFormEmptyAllSkillsEventArgs", false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        // (0, 10) keeps a bubble on the board that the shot cannot reach.
        ASSERT_TRUE(board.EnterBoard(Level({{c.special, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}})));
        GameLogic& logic = board.logic();
        board.Shoot(0, 1);
        const bool settled = board.Settle(); // a lost level keeps its mask up for the fail dialog
        EXPECT_TRUE(settled || c.lost);
        board.game().Step(2); // notices arrive one update later
        EXPECT_EQ(logic.Score(), c.score);
        EXPECT_EQ(Describe(logic.GetBubble(0, 0)), c.left);
        EXPECT_EQ(logic.GetBubble(0, 1) != nullptr, c.shotStays);
        if (!c.event.empty()) {
            EXPECT_GE(board.EventCount(c.event), 1);
        }
        EXPECT_EQ(logic.GameFail(), c.lost);
    }
}

struct PopCase {
    const char* name;
    Rows rows; // a colour-1 shot lands at (0, 2)
    int score;
    std::vector<std::pair<GridPos, std::string>> left;
};

TEST(SpecialHit, SpecialsInAndBesideAPoppedGroup) {
    // Lock of colour 1 in lock group 0; a chained colour-2 bubble of the same group.
    constexpr int kLock = 201000001;
    constexpr int kChain = 101000002;
    const std::vector<PopCase> cases = {
        {"a closed mask neither joins nor pops", {{801, 1}}, 0, {{{0, 0}, "MASK_BUBBLE:1"}, {{0, 1}, "BUBBLE:1"}}},
        {"an open mask joins the group", {{901, 1}}, 50 + 10 + 10, {{{0, 0}, "."}, {{0, 1}, "."}}},
        {"a hidden bubble neither joins nor pops", {{1001, 1}}, 0, {{{0, 0}, "HIDE_BUBBLE:1"}}},
        {"a visible hide bubble joins the group", {{1101, 1}}, 50 + 10 + 10, {{{0, 0}, "."}}},
        {"a popped lock frees the chains of its group",
         {{kChain, kLock, 0, 1}},
         30 + 10 + 10,
         {{{0, 1}, "."}, {{0, 0}, "BUBBLE:2"}}},
        {"a crystal next to the pop turns into the popped colour", {{1, 1, 0, 5002}}, 30, {{{0, 3}, "BUBBLE:1"}}},
        {"a chained bubble stays out of the group",
         {{1, 101000001, 0, 0, 0, 0, 0, 0, 0, 0, 3}},
         0,
         {{{0, 1}, "CHAIN_BUBBLE:1"}}},
    };
    for (const PopCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        Rows rows = c.rows;
        rows[0].resize(12, 0);
        rows[0][10] = rows[0][10] == 0 ? 3 : rows[0][10]; // a bubble out of reach keeps the level going
        ASSERT_TRUE(board.EnterBoard(Level(rows, {1, 1, 1})));
        GameLogic& logic = board.logic();
        board.Shoot(0, 2);
        ASSERT_TRUE(board.Settle());
        EXPECT_EQ(logic.Score(), c.score);
        for (const auto& [at, what] : c.left) {
            EXPECT_EQ(Describe(logic.GetBubble(at)), what) << at.row << "," << at.col;
        }
    }
}

TEST(SpecialHit, ACrystalShowsItsBonusWithTheCombo) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(board.EnterBoard(Level({{1, 1, 0, 5002, 0, 0, 0, 0, 0, 0, 3}}, {1, 1})));
    GameLogic& logic = board.logic();
    logic.Combo(2);
    board.Shoot(0, 2);
    ASSERT_TRUE(board.Settle());
    const Bubble* crystal = logic.GetBubble(0, 3);
    ASSERT_NE(crystal, nullptr);
    EXPECT_EQ(Describe(crystal), "BUBBLE:1");
    EXPECT_EQ(crystal->SpriteKey(), "bubble_1");
    EXPECT_EQ(crystal->LastPopupScore(), 30 + 500 * 2);
    EXPECT_EQ(logic.Score(), 30 + 30 * 2) << "the crystal's bonus is shown, not scored";
}

TEST(SpecialHit, AGiftOpensInItsCellAndNeverIntoASkillTheLevelLacks) {
    std::set<std::string> seen;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        BoardHarness board({.seed = seed});
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(board.EnterBoard(Level({{1, 1, 0, 5007, 0, 0, 0, 0, 0, 0, 3}}, {1, 1})));
        GameLogic& logic = board.logic();
        logic.InitSkillList();
        ASSERT_TRUE(logic.SkillList().empty());
        board.Shoot(0, 2);
        ASSERT_TRUE(board.Settle());
        const Bubble* gift = logic.GetBubble(0, 3);
        ASSERT_NE(gift, nullptr) << "the gift keeps its cell";
        const std::string type = gift->BubbleType();
        EXPECT_TRUE(type == "SKILL_BUBBLE" || type == "ADD_BUBBLE") << type;
        if (type == "ADD_BUBBLE") {
            EXPECT_GE(gift->Color(), 1);
            EXPECT_LE(gift->Color(), 4);
            EXPECT_EQ(gift->SpriteKey(), "jiahao_" + std::to_string(gift->Color()));
        } else {
            EXPECT_FALSE(gift->Skill().empty());
        }
        EXPECT_EQ(logic.Score(), 30 + 30) << "three pops and the opened gift";
        seen.insert(type);
    }
    EXPECT_EQ(seen.size(), 2u) << "both outcomes come up";
}

TEST(SpecialHit, AGiftInALevelWithSkillsCanOpenIntoAChargeSkillBubbleOfOne) {
    bool charged = false;
    for (std::uint64_t seed = 1; seed <= 12 && !charged; ++seed) {
        BoardHarness board({.seed = seed});
        ASSERT_TRUE(board.ready());
        LevelData level = Level({{1, 1, 0, 5007, 0, 0, 0, 0, 0, 0, 3}}, {1, 1});
        level.Skill = {0, 0, 1, 0};
        ASSERT_TRUE(board.EnterBoard(level));
        GameLogic& logic = board.logic();
        logic.InitSkillList();
        board.Shoot(0, 2);
        ASSERT_TRUE(board.Settle());
        const Bubble* gift = logic.GetBubble(0, 3);
        ASSERT_NE(gift, nullptr);
        if (gift->BubbleType() == "CHARGE_SKILL_BUBBLE") {
            charged = true;
            EXPECT_EQ(gift->Color(), 3) << "the level's only skill";
        }
    }
    EXPECT_TRUE(charged);
}

// The end of a turn walks only the bubbles that change by themselves. On every shipped level, at the start
// and after two turns' changes, that listing must hold exactly the board's bubbles of those kinds, in board
// order, as a walk over every bubble would meet them.
TEST(SpecialTurn, TheTurnsListingHoldsEveryChangingBubbleOfEveryShippedLevel) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    GameLogic& logic = board.logic();
    const std::set<BubbleKind> changing = {BubbleKind::Vary, BubbleKind::Smoke, BubbleKind::Switch,
                                           BubbleKind::Mask, BubbleKind::Hide,  BubbleKind::Cannon};
    auto everyChanging = [&logic, &changing] {
        std::vector<Bubble*> all;
        for (int r = 0; r < static_cast<int>(logic.BubbleInfo().size()); ++r) {
            for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
                Bubble* b = logic.GetBubble(r, c);
                if (b != nullptr && changing.contains(b->Kind())) {
                    all.push_back(b);
                }
            }
        }
        return all;
    };
    int levelsWithSpecials = 0;
    for (int level = 1; level <= 120; ++level) {
        ASSERT_TRUE(board.EnterLevel(level)) << "level " << level;
        const std::vector<Bubble*> atStart = everyChanging();
        levelsWithSpecials += atStart.empty() ? 0 : 1;
        for (int turn = 0; turn < 3; ++turn) {
            EXPECT_EQ(logic.VaryAndSpecialBubbles(), everyChanging()) << "level " << level << ", turn " << turn;
            logic.UpdateVaryAndSpecialBubbles();
            board.game().StepSeconds(0.5f);
        }
    }
    // Most shipped levels have some; a listing that misses them all must not pass unnoticed.
    EXPECT_GT(levelsWithSpecials, 20);
}

} // namespace
} // namespace Korvani::Plinthra
