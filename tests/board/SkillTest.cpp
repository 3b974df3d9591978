// The four colour skills on small boards through the real loop: which cells each one clears and when (the
// fire's rings, the wind's rows, the ice's spread, the flash's colour), what a skill takes scores and charges,
// and which colours charge a skill button.
#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/MaskForm.h"
#include "frame/Config.h"
#include "platform/framework/GameEvent.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::Describe;
using Rows = std::vector<std::vector<int>>;
using Cells = std::vector<GridPos>;

// The numbers start at 1 and double as colours: the flash paints in colour 2, and the ready slot
// reports the skill's number as its colour. A bubble that carries a skill is coded
// `SKILL_BUBBLE_START` plus the number less 1, so ice is the start plus 2.
constexpr int kFire = 1, kFlash = 2, kIce = 3, kWind = 4;
// In the flash case this stands at (2,4), one of the twelve painted cells. It is not recoloured
// and cuts (2,3) off from the other painted cells, which is why (2,3) turns colour 2 but does not
// pop.
constexpr int kIron = 5001;

// `count` full rows of `code`, then `empty` rows of nothing; `holes` set to `0`, `placed` set to their codes.
Rows Board(int count, int code, int empty, const Cells& holes,
           const std::vector<std::pair<GridPos, int>>& placed = {}) {
    // Rows follow the staggered grid: 12 cells in even rows, 11 in odd ones. `Board(5, 1, 1, ...)`
    // gives lengths 12, 11, 12, 11, 12, 0. Cells in `holes` and `placed` are indexed without a
    // bounds check, so they must lie in the first `count` rows.
    Rows rows;
    for (int r = 0; r < count + empty; ++r) {
        rows.emplace_back(r < count ? std::vector<int>(r % 2 == 0 ? 12 : 11, code) : std::vector<int>{});
    }
    for (const GridPos& p : holes) {
        rows[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)] = 0;
    }
    // Placed codes go in after the holes, so a cell named in both lists ends up with its code.
    for (const auto& [p, c] : placed) {
        rows[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)] = c;
    }
    return rows;
}

// Both ends are included: `Row(2, 1, 6)` is six cells. With `from` above `to` the result is empty.
Cells Row(int row, int from, int to) {
    Cells cells;
    for (int c = from; c <= to; ++c) {
        cells.push_back({row, c});
    }
    return cells;
}

// `a` is a copy, so shared constants such as `kFireRing1` are not changed by joining onto them.
// Duplicates are kept, which does no harm in lists that are only looped over.
Cells Join(Cells a, const Cells& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Name(GridPos p) {
    return "(" + std::to_string(p.row) + "," + std::to_string(p.col) + ")";
}

// Checkpoints of one case must be listed in rising time, because the loop only steps forward. An
// earlier time would be checked against the later frame already reached.
struct Checkpoint {
    float at; // seconds after the shot landed
    Cells gone;
    Cells stay;
    std::vector<std::pair<GridPos, std::string>> looks; // "type:colour" expected there
    int mask = -1;                                      // 1: the input mask is held, -1: not checked
};

// `pendingAfterShot` counts scheduled removals, not distinct cells. Fire in mid-board gives 6 + 12
// + its own cell = 19, and ice in a row of 12 gives 12. When the fire shot sets off the ice bubble
// the two sums add up to 31, although cells such as (2,4) lie in both patterns. A case with no
// `points` is checked only after the shot and once settled.
struct SkillCase {
    const char* name;
    int skill;
    Rows rows;
    GridPos shot;
    int pendingAfterShot;
    std::vector<Checkpoint> points;
    Cells goneAtEnd;
    Cells stayAtEnd;
};

// The six neighbours of (2,5). Odd rows sit half a cell to the right, so a cell in an even row
// touches columns c - 1 and c above and below it: here 4 and 5. Both ring lists hold only for a
// shot at (2,5).
const Cells kFireRing1 = {{1, 4}, {3, 4}, {1, 5}, {3, 5}, {2, 4}, {2, 6}};
// The twelve cells exactly two steps from (2,5).
const Cells kFireRing2 = {{0, 4}, {1, 3}, {0, 5}, {4, 4}, {3, 3}, {4, 5},
                          {0, 6}, {1, 6}, {4, 6}, {3, 6}, {2, 3}, {2, 7}};

// Each case swaps the ready bubble for a skill, shoots it into a hole, compares the pending count,
// then walks the checkpoints frame by frame before letting the board settle.
TEST(Skills, EachPatternClearsItsCellsOnItsTimetable) {
    const std::vector<SkillCase> cases = {
        {"fire: the inner ring burns at 0.33 s, the outer at 0.51 s, the skill's own cell at 0.6 s",
         kFire,
         Board(5, 1, 1, {{2, 5}}),
         {2, 5},
         19,
         {{0.2f, {}, Join(Join(kFireRing1, kFireRing2), {{2, 5}}), {}},
          {0.4f, kFireRing1, Join(kFireRing2, {{2, 5}}), {}},
          {0.56f, kFireRing2, {{2, 5}}, {}},
          {0.65f, {{2, 5}}, {}, {}}},
         {},
         {{0, 3}, {0, 7}, {2, 2}, {2, 8}}},
        {"fire in row 0: cells off the grid raise nothing, an empty one in it counts",
         kFire,
         Board(3, 1, 0, {{0, 0}, {0, 2}}),
         {0, 0},
         7,
         {{0.4f, {{1, 0}, {0, 1}}, {{2, 0}, {2, 1}, {1, 1}, {0, 0}}, {}},
          {0.56f, {{2, 0}, {2, 1}, {1, 1}}, {{0, 0}, {0, 3}}, {}},
          {0.65f, {{0, 0}}, {{0, 3}}, {}}},
         {},
         {{0, 3}}},
        {"wind from row 3 sweeps one band up to row 0, a row every 0.06 s, holding the mask",
         kWind,
         Board(5, 1, 1, {{3, 5}}),
         {3, 5},
         8,
         {{0.0f, {{3, 5}}, {{4, 5}, {4, 6}}, {}},
          {0.09f, {{4, 5}, {4, 6}}, {{2, 5}, {2, 6}, {1, 5}, {0, 5}, {0, 6}, {4, 4}, {4, 7}}, {}},
          {0.21f, {{2, 5}, {2, 6}}, {{1, 5}, {2, 4}, {2, 7}}, {}},
          {0.27f, {{1, 5}}, {{0, 5}, {0, 6}, {1, 4}, {1, 6}}, {}},
          {0.4f, {{0, 5}, {0, 6}}, {{0, 4}, {0, 7}}, {}, 1}},
         {},
         {{0, 4}, {0, 7}}},
        {"ice from column 0 freezes its row outwards from 0.1 s, 0.05 s a cell, and itself at 1 s",
         kIce,
         Board(3, 1, 1, {{2, 0}}),
         {2, 0},
         12,
         {{0.12f, {{2, 1}}, {{2, 2}, {2, 0}}, {}},
          {0.37f, Row(2, 1, 6), {{2, 7}, {2, 0}}, {}},
          {0.64f, Row(2, 1, 11), {{2, 0}}, {}},
          {0.9f, {}, {{2, 0}}, {}, 1},
          {1.04f, {{2, 0}}, {}, {}}},
         {},
         Join(Row(0, 0, 11), Row(1, 0, 10))},
        {"flash paints its twelve cells in colour 2 and pops the group that touches it; iron stays",
         kFlash,
         Board(5, 1, 1, {{2, 5}}, {{{2, 4}, kIron}, {{0, 7}, 2}}),
         {2, 5},
         1,
         {{0.3f,
           {},
           {{2, 4}},
           {{{1, 4}, "BUBBLE:2"},
            {{3, 5}, "BUBBLE:2"},
            {{0, 4}, "BUBBLE:2"},
            {{4, 6}, "BUBBLE:2"},
            {{2, 3}, "BUBBLE:2"},
            {{2, 7}, "BUBBLE:2"},
            {{0, 5}, "BUBBLE:1"}}},
          {0.7f,
           {{1, 4}, {3, 4}, {1, 5}, {3, 5}, {2, 6}, {0, 4}, {0, 6}, {4, 4}, {4, 6}, {2, 7}, {0, 7}, {2, 5}},
           {},
           {{{2, 3}, "BUBBLE:2"}, {{0, 5}, "BUBBLE:1"}, {{0, 8}, "BUBBLE:1"}}}},
         {},
         {{2, 4}, {2, 3}, {0, 5}, {0, 8}}},
        {"a skill shot into a skill bubble sets both off",
         kFire,
         Board(3, 1, 1, {{2, 5}}, {{{2, 6}, Config::SKILL_BUBBLE_START + kIce - 1}}),
         {2, 5},
         19 + 1 + 11,
         {},
         Row(2, 0, 11),
         {{0, 0}, {0, 11}}},
        {"flash reaching a skill bubble sets it off at once",
         kFlash,
         Board(5, 1, 1, {{2, 5}}, {{{2, 7}, Config::SKILL_BUBBLE_START + kFire - 1}}),
         {2, 5},
         1 + 19,
         {},
         {{2, 8}, {2, 9}, {0, 8}},
         {{0, 1}, {0, 10}}},
    };
    for (const SkillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh board for each case keeps events, score and pending removals from carrying over.
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture(c.rows, {1, 1, 1, 1}, "Pet", 5)));
        GameLogic& logic = board.logic();
        std::vector<int> readyColours;
        Framework::EventSubscriptions events;
        // The subscription comes before the swap below, so the notice the swap raises is caught.
        // The handler writes to `readyColours`, which is declared first and therefore outlives
        // `events`.
        events.On<GameFormUpdateReadyBubbleEventArgs>(
            [&](void*, GameFormUpdateReadyBubbleEventArgs& e) { readyColours.push_back(e.color); });
        logic.ChangeShootBubbleToSkillBubble(c.skill);
        ASSERT_NE(logic.ReadyBubble(), nullptr);
        EXPECT_EQ(logic.ReadyBubble()->BubbleType(), "SKILL_BUBBLE");
        board.Shoot(c.shot.row, c.shot.col);
        // Read before the loop steps any frames, while the timed removals are still outstanding.
        EXPECT_EQ(logic.RemoveCount(), c.pendingAfterShot);
        int frames = 0;
        for (const Checkpoint& p : c.points) {
            // Times become frames at 60 a second, rounded to the nearest: 0.56 s is 33.6, so frame
            // 34, which is still ahead of the skill's own cell at 0.6 s.
            const int target = static_cast<int>(p.at * 60.0f + 0.5f);
            if (target > frames) {
                // Targets count from the landing, so only the difference is stepped. The first
                // fire case stops at frames 12, 24, 34 and 39, stepping 12, 12, 10 and 5.
                board.game().Step(target - frames);
                frames = target;
            }
            SCOPED_TRACE("at " + std::to_string(p.at) + " s");
            for (const GridPos& g : p.gone) {
                EXPECT_EQ(logic.GetBubble(g), nullptr) << Name(g) << " should be cleared";
            }
            for (const GridPos& s : p.stay) {
                EXPECT_NE(logic.GetBubble(s), nullptr) << Name(s) << " should still stand";
            }
            for (const auto& [where, look] : p.looks) {
                EXPECT_EQ(Describe(logic.GetBubble(where)), look) << Name(where);
            }
            if (p.mask == 1) {
                EXPECT_GT(MaskForm::ShowCount(), 0) << "the skill holds the input mask";
            }
        }
        // The end lists describe a board at rest, after cut-off bubbles have dropped, so a board
        // that fails to settle ends the test here.
        ASSERT_TRUE(board.Settle());
        for (const GridPos& g : c.goneAtEnd) {
            EXPECT_EQ(logic.GetBubble(g), nullptr) << Name(g) << " should be cleared";
        }
        for (const GridPos& s : c.stayAtEnd) {
            EXPECT_NE(logic.GetBubble(s), nullptr) << Name(s) << " should still stand";
        }
        ASSERT_FALSE(readyColours.empty());
        // Only the first notice belongs to the swap; later ones are not compared.
        EXPECT_EQ(readyColours.front(), c.skill) << "the ready slot was told the skill's number";
        // This covers the flash case too, where a painted group of colour 2 pops.
        EXPECT_EQ(board.EventCount("GameFormChargeSkillEventArgs"), 0) << "nothing charges in a skill's shot";
        EXPECT_EQ(logic.RemoveCount(), 0);
        EXPECT_EQ(MaskForm::ShowCount(), 0);
    }
}

// Stops the clock between the outer ring and the skill's own cell, so the score holds the ring
// bubbles alone.
TEST(Skills, WhatASkillTakesScoresTheSkillScoreAndAChainIsNotTaken) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    // A chained bubble (kind 1, shape 1, colour 1) stands in the fire's inner ring.
    ASSERT_TRUE(
        board.EnterBoard(BoardHarness::Fixture(Board(5, 1, 1, {{2, 5}}, {{{2, 6}, 101000001}}), {1, 1, 1}, "Pet", 5)));
    GameLogic& logic = board.logic();
    ASSERT_EQ(logic.GetBubble(2, 6)->BubbleType(), "CHAIN_BUBBLE");
    logic.ChangeShootBubbleToSkillBubble(kFire);
    board.Shoot(2, 5);
    // Both rings have burned; the skill's own cell goes at 0.6 s.
    board.game().StepSeconds(0.56f);
    // The rings have 6 + 12 = 18 cells, and the chained bubble at (2,6) takes one of them, leaving
    // 17.
    EXPECT_EQ(logic.Score(), 17 * Config::SkillRemoveScore) << "seventeen plain bubbles at the skill score";
    EXPECT_EQ(Describe(logic.GetBubble(2, 6)), "CHAIN_BUBBLE:1") << "a chained bubble is not taken";
    ASSERT_TRUE(board.Settle());
    // All six neighbours of (2,6) are either ring cells or the skill's own cell (2,5), so nothing
    // holds it once that cell goes.
    EXPECT_EQ(logic.GetBubble(2, 6), nullptr) << "cut off once its neighbours are gone, it falls";
    EXPECT_EQ(board.EventCount("GameFormChargeSkillEventArgs"), 0);
}

// Checks the colour limit twice: by calling the charge and fill methods directly, then through
// real matches.
TEST(Skills, OnlyTheFourSkillColoursChargeAButton) {
    {
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}}, {1, 1}, "Pet", 5)));
        GameLogic& logic = board.logic();
        // A bubble that never had a colour pops with colour 0; there is no skill button 0 or 5.
        const std::vector<std::pair<int, int>> direct = {{-2, 0}, {-1, 0}, {0, 0}, {1, 1}, {4, 1}, {5, 0}};
        for (const auto& [colour, notices] : direct) {
            SCOPED_TRACE(colour);
            // One board serves all the colours, so the counts must restart each time; otherwise
            // colour 4 would see colour 1's notice as well.
            board.ClearEvents();
            logic.ChargeSkill(colour);
            logic.FillSkill(colour);
            // Frames run before counting, so a notice delivered on a later frame is included, and
            // a wrong one for 0 or 5 would show up.
            board.game().Step(2);
            EXPECT_EQ(board.EventCount("GameFormChargeSkillEventArgs"), notices);
            EXPECT_EQ(board.EventCount("GameFormFillSkillEventArgs"), notices);
        }
    }
    const std::vector<std::pair<int, int>> cases = {{1, 3}, {4, 3}, {5, 0}};
    for (const auto& [colour, charges] : cases) {
        SCOPED_TRACE(colour);
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        // The shot at column 2 completes a group of three, while the 3 at column 11 stays out of
        // the match.
        ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{colour, colour, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}},
                                                           {colour, colour, colour}, "Pet", 5)));
        GameLogic& logic = board.logic();
        ASSERT_EQ(logic.ReadyBubble()->Color(), colour);
        board.Shoot(0, 2);
        ASSERT_TRUE(board.Settle());
        board.game().Step(2);
        // Three pops at 10 each, whatever the colour. For colour 5 this proves that the group did
        // pop, so its zero charges come from the colour and not from a miss.
        EXPECT_EQ(logic.Score(), 30);
        EXPECT_EQ(board.EventCount("GameFormChargeSkillEventArgs"), charges);
    }
}

TEST(Skills, ARandomSkillComesOnlyFromTheLevelsSkills) {
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases = {
        {{0, 0, 0, 0}, {}},
        {{0, 1, 0, 1}, {2, 4}},
        {{1, 0, 0, 0}, {1}},
    };
    for (const auto& [enabled, allowed] : cases) {
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        LevelData level = BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}}, {1, 1}, "Pet", 5);
        // Entry i of the flags enables skill i + 1: `{0, 1, 0, 1}` allows 2 and 4.
        level.Skill = enabled;
        ASSERT_TRUE(board.EnterBoard(level));
        GameLogic& logic = board.logic();
        logic.InitSkillList(); // a level played in place of the entered one brings its own skills
        EXPECT_EQ(logic.HasSkillToDraw(), !allowed.empty());
        // The draw is random, so twenty tries check that nothing outside the list turns up, not
        // that each allowed skill does. With one skill enabled, every draw must return it.
        for (int draw = 0; draw < 20; ++draw) {
            const int skill = logic.GetRandomSkill();
            if (allowed.empty()) {
                // With no skill enabled the draw returns -1, matching `HasSkillToDraw` being
                // false.
                EXPECT_EQ(skill, -1);
            } else {
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), skill), allowed.end()) << skill;
            }
        }
    }
}

} // namespace
} // namespace Korvani::Plinthra
