// Aiming on the level screen through real pointer events: the guide line's dots and the cell it ends at for
// paths worked out by hand, the angle gate, the row and column bands, the wall limits, the launch of the next
// bubble after a shot and after a bonus shot, a sweep that checks the flight lands where the guide line ends,
// and level 1 won by aiming alone.
//
// Hand-worked geometry (540 x 960 screen, 96 pixels per world unit, from the level screen's template): the
// ready bubble stands at screen (270, 872); the board's top line is at screen y 118; cells are 43 px wide
// (R = 21.5 px), rows 37 px apart; wide-row cells start at x 12 + 43 i, narrow-row cells at 33.5 + 43 i; the
// walls are at x 12 and 528, so at scale 1 a bubble's centre stays between 33.5 and 506.5.
#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "board/effects/GuideLinePoint.h"
#include "board/effects/MultiRemoveWord.h"
#include "forms/MaskForm.h"
#include "frame/Config.h"
#include "levelscreens/GameBottomUI.h"
#include "levelscreens/GameForm.h"
#include "platform/framework/GameEvent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/BoardHarness.h"
#include "support/MapPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::BoardHarnessOptions;
using ::Plinthra::Test::Describe;

constexpr float kPpu = 96.0f;
float WorldX(float screenX) {
    return (screenX - 270.0f) / kPpu;
}
float WorldY(float screenY) {
    return (480.0f - screenY) / kPpu;
}

// One colour-3 bubble at the right end keeps the level going; the shots are colour 2 and match nothing.
const std::vector<std::vector<int>> kEmpty = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}};

bool Enter(BoardHarness& board, const std::vector<std::vector<int>>& rows, int shots = 20) {
    return board.ready() && board.EnterBoard(BoardHarness::Fixture(rows, {2, 2, 2, 2, 2}, "Pet", 5, shots)) &&
           board.Settle();
}

std::vector<Engine::Vec2> ShownDots(GameForm* form) {
    std::vector<Engine::Vec2> out;
    auto* canvas = form->gameObject()->GetComponent<Engine::Canvas>();
    for (int i = 0; i < form->ShownDotCount(); ++i) {
        const GuideLinePoint* dot = form->GuideLinePoints()[static_cast<std::size_t>(i)].Get();
        if (dot != nullptr && dot->gameObject()->activeInHierarchy()) {
            out.push_back(canvas->rootCanvas()->view().WorldToScreen(dot->transform().position()));
        }
    }
    return out;
}

int ActiveDots(GameForm* form) {
    int n = 0;
    for (const auto& weak : form->GuideLinePoints()) {
        n += weak.Get() != nullptr && weak.Get()->gameObject()->activeSelf() ? 1 : 0;
    }
    return n;
}

TEST(GameFormAim, TheGuideLineAndItsCellFollowTheHandWorkedPaths) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> rows;
        Engine::Vec2 touch; // screen point aimed at
        bool fullLine;
        int dots;
        int row, col;
        int bounces;
    };
    // Straight up: steps of 21.5 px from y 872 pass the top line at step 36, dots at steps 0, 2, .., 34; one
    // step back (y 119.5) is row 0, and x 270 is the edge X_6 that column 5 ends at.
    // Into a bubble at (0,5): step 34 (y 141) is in it, so the dots stop at step 32 and step 33 (y 162.5) is
    // the narrow row 1, column 5 (248.5 to 291.5).
    // One wall, direction (0.6, 0.8): 12.9 px across and 17.2 up per step; step 19 (x 515.1) passes 506.5
    // and is mirrored; the top is passed at step 44; step 43 is x 188.3, y 132.4: row 0, column 4. Dots at
    // steps 0..18 and two after the bounce (20, 22); the full line keeps every even step up to 42.
    // Both walls, direction (0.8, 0.6): step 14 (x 510.8) is mirrored, step 42 (x 20.6) lands on 33.5 at
    // y 336.65; the top is passed at step 59, step 58 is x 308.7, y 130.25: row 0, column 6. Dots at steps
    // 0..12 and 14, 16; the full line has every even step up to 58.
    const std::vector<Case> cases = {
        {"straight up on an empty board", kEmpty, {270, 500}, false, 18, 0, 5, 0},
        {"straight up into a bubble", {{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 3}}, {270, 500}, false, 17, 1, 5, 0},
        {"off one wall", kEmpty, {420, 672}, false, 12, 0, 4, 1},
        {"off one wall, full line", kEmpty, {420, 672}, true, 22, 0, 4, 1},
        {"off both walls", kEmpty, {470, 722}, false, 9, 0, 6, 2},
        {"off both walls, full line", kEmpty, {470, 722}, true, 30, 0, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness board;
        ASSERT_TRUE(Enter(board, c.rows));
        GameForm* form = board.form();
        const Engine::Vec2 p = board.LauncherScreenPoint();
        ASSERT_NEAR(p.x, 270.0f, 0.01f);
        ASSERT_NEAR(p.y, 872.0f, 0.01f);
        board.logic().GuideLineUsed(c.fullLine);
        board.game().PointerDown(c.touch.x, c.touch.y);
        board.game().Step(1);
        EXPECT_TRUE(form->GuideLineOk());
        const std::vector<Engine::Vec2> dots = ShownDots(form);
        EXPECT_EQ(static_cast<int>(dots.size()), c.dots);
        EXPECT_EQ(ActiveDots(form), c.dots) << "no dot of an earlier aim stays";
        ASSERT_FALSE(dots.empty());
        EXPECT_NEAR(dots.front().x, 270.0f, 0.05f) << "the first dot is on the ready bubble";
        EXPECT_NEAR(dots.front().y, 872.0f, 0.05f);
        EXPECT_EQ(form->AttachRow(), c.row);
        EXPECT_EQ(form->AttachCol(), c.col);
        EXPECT_EQ(form->TraceAim(c.touch).bounces, c.bounces);
        if (c.fullLine && c.bounces == 2) {
            ASSERT_GE(dots.size(), 22u);
            EXPECT_NEAR(dots[21].x, 33.5f, 0.05f) << "the second bounce is on the left limit";
            EXPECT_NEAR(dots[21].y, 336.65f, 0.05f);
        }
        board.game().PointerUp(c.touch.x, c.touch.y);
        board.game().Step(1);
        EXPECT_EQ(ActiveDots(form), 0) << "the release hides the line";
        ASSERT_TRUE(board.game().StepUntil([&] { return !form->ShotFlying(); }, 200));
        ASSERT_TRUE(board.Settle());
        EXPECT_EQ(Describe(board.logic().GetBubble(c.row, c.col)), "BUBBLE:2") << "the shot sticks where the line ends";
    }
}

TEST(GameFormAim, TheGateRefusesSteepLowAndBlockedAimsAndTheirReleaseShootsNothing) {
    struct Case {
        const char* name;
        float degrees; // from straight up; 1000 stands for a touch on the ready bubble itself
        bool accepted;
        int blocker; // 0 none, 1 the input mask up, 2 touch off, 3 a tutorial showing
    };
    const std::vector<Case> cases = {
        {"69.9 degrees right", 69.9f, true, 0},       {"70.1 degrees right", 70.1f, false, 0},
        {"69.9 degrees left", -69.9f, true, 0},       {"70.1 degrees left", -70.1f, false, 0},
        {"level with the launcher", 90.0f, false, 0}, {"below the launcher", 150.0f, false, 0},
        {"on the ready bubble", 1000.0f, false, 0},   {"while the mask is up", 10.0f, false, 1},
        {"while touch is off", 10.0f, false, 2},      {"while a tutorial shows", 10.0f, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness board;
        ASSERT_TRUE(Enter(board, kEmpty));
        GameForm* form = board.form();
        GameLogic& logic = board.logic();
        // A good aim first: a refused one must take its dots away.
        const Engine::Vec2 good = board.AimPoint(0.0f);
        board.game().PointerDown(good.x, good.y);
        board.game().Step(1);
        ASSERT_GT(ActiveDots(form), 0);
        if (c.blocker == 1) {
            MaskForm::Show();
        } else if (c.blocker == 2) {
            logic.DisableTouch();
        } else if (c.blocker == 3) {
            logic.Teaching = true;
        }
        const Engine::Vec2 at = c.degrees > 360.0f ? board.LauncherScreenPoint() : board.AimPoint(c.degrees);
        // Far enough to pass the drag threshold from the first press.
        board.game().PointerMove(at.x, at.y);
        board.game().Step(1);
        if (c.accepted) {
            EXPECT_GT(ActiveDots(form), 0);
        } else if (c.blocker == 0) {
            EXPECT_EQ(ActiveDots(form), 0) << "a refused aim hides the line";
        }
        board.game().PointerUp(at.x, at.y);
        board.game().Step(1);
        EXPECT_EQ(ActiveDots(form), 0);
        EXPECT_EQ(logic.BallNum(), c.accepted ? 19 : 20);
        if (c.blocker == 1) {
            MaskForm::Hide();
        }
        logic.Teaching = false;
    }
}

TEST(GameFormAim, APressOnTheSwapButtonDraggedOntoTheBoardNeitherSwapsNorShootsNorLeavesALine) {
    BoardHarness board;
    ASSERT_TRUE(Enter(board, kEmpty));
    GameForm* form = board.form();
    const std::string queue = board.QueueText();
    const Engine::GameObject* button = form->BottomUI()->SwitchButton();
    ASSERT_NE(button, nullptr);
    auto* canvas = form->gameObject()->GetComponent<Engine::Canvas>();
    const Engine::Vec2 at = canvas->rootCanvas()->view().WorldToScreen(button->transform().position());
    const Engine::Vec2 aim = board.AimPoint(10.0f);
    board.game().PointerDown(at.x, at.y);
    board.game().Step(1);
    board.game().PointerMove(aim.x, aim.y);
    board.game().Step(1);
    EXPECT_GT(ActiveDots(form), 0) << "the drag aims";
    board.game().PointerUp(aim.x, aim.y);
    board.game().StepSeconds(0.5f);
    EXPECT_EQ(ActiveDots(form), 0);
    EXPECT_EQ(board.logic().BallNum(), 20);
    EXPECT_EQ(board.QueueText(), queue);
}

TEST(GameFormAim, RowsAndColumnsChangeExactlyAtTheCellEdges) {
    struct Case {
        const char* name;
        float screenX, screenY;
        int row, col;
    };
    // Row i spans screen y 118 + 37 i (exclusive) to 118 + 37 (i + 1); columns start at 12 + 43 i on wide
    // rows and 33.5 + 43 i on narrow ones, the last one reaching the right wall at 528.
    const std::vector<Case> cases = {
        {"above the top line", 100.0f, 50.0f, 0, 2},
        {"row 0 just above its lower edge", 100.0f, 154.9f, 0, 2},
        {"row 1 just below it", 100.0f, 155.1f, 1, 1},
        {"row 2 at its top", 100.0f, 192.1f, 2, 2},
        {"wide row, left of column 3's edge", 140.9f, 140.0f, 0, 2},
        {"wide row, right of it", 141.1f, 140.0f, 0, 3},
        {"narrow row, left of column 3's edge", 162.4f, 170.0f, 1, 2},
        {"narrow row, right of it", 162.6f, 170.0f, 1, 3},
        {"left of the first cell", 5.0f, 140.0f, 0, 0},
        {"wide row's last cell", 527.0f, 140.0f, 0, 11},
        {"narrow row's last cell", 527.0f, 170.0f, 1, 10},
        {"beyond the right wall", 531.0f, 140.0f, 0, -1},
    };
    BoardHarness board;
    ASSERT_TRUE(Enter(board, {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {1}, {1}}));
    GameForm* form = board.form();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = form->GetBubbleRow(WorldY(c.screenY));
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(form->GetBubbleCol(WorldX(c.screenX), row), c.col);
    }
}

TEST(GameFormAim, TheWallLimitsFollowTheSafeAreasScaleWhenItChanges) {
    struct Case {
        float scale;
        float left, right; // screen x
    };
    // At scale 0.8 the walls stand at 270 - 258 * 0.8 = 63.6 and 476.4; left + R = 85.1 moves a fifth of the
    // way to the centre: 85.1 + 184.9 * 0.2 = 122.08, and on the right 454.9 - 184.9 * 0.2 = 417.92.
    const std::vector<Case> cases = {{1.0f, 33.5f, 506.5f}, {0.8f, 122.08f, 417.92f}, {1.0f, 33.5f, 506.5f}};
    BoardHarness board;
    ASSERT_TRUE(Enter(board, kEmpty));
    GameForm* form = board.form();
    Engine::GameObject* safe = form->gameObject()->FindChild("SafeArea");
    ASSERT_NE(safe, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        safe->transform().localScale.x = c.scale;
        board.game().Step(1);
        EXPECT_NEAR(form->LimitLeft(), WorldX(c.left), 1e-3f);
        EXPECT_NEAR(form->LimitRight(), WorldX(c.right), 1e-3f);
        // A bounce at the new limits: a flat aim to the right mirrors at the right limit.
        board.logic().GuideLineUsed(true);
        const AimPath path = form->TraceAim(board.AimPoint(60.0f));
        ASSERT_TRUE(path.ok);
        for (const Engine::Vec2& dot : path.dots) {
            EXPECT_GE(dot.x, form->LimitLeft() - 1e-4f);
            EXPECT_LE(dot.x, form->LimitRight() + 1e-4f);
        }
    }
}

// Every aim of a sweep over fixture boards: the shot flies without entering a bubble, lands in the cell the
// guide line ended at, and that cell touches the top line or a bubble.
TEST(GameFormAim, TheFlightLandsWhereTheGuideLineEndsForEveryAim) {
    struct Fixture {
        const char* name;
        std::vector<std::vector<int>> rows;
        float scale;
    };
    const std::vector<Fixture> fixtures = {
        {"empty", kEmpty, 1.0f},
        {"one bubble", {{0}, {0}, {0, 0, 0, 0, 0, 1}}, 1.0f},
        {"a wall of bubbles", {std::vector<int>(12, 1), std::vector<int>(11, 1), std::vector<int>(12, 1)}, 1.0f},
        {"narrow gaps",
         {std::vector<int>(12, 1),
          {1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1},
          {1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1},
          {1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1}},
         1.0f},
        {"a scaled safe area", {{0, 0, 0, 1, 0, 0, 0, 0, 1}}, 0.85f},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        BoardHarness board;
        ASSERT_TRUE(Enter(board, f.rows));
        GameLogic& logic = board.logic();
        int aimed = 0;
        int refused = 0;
        for (float degrees = -69.0f; degrees <= 69.0f; degrees += 5.75f) {
            SCOPED_TRACE(degrees);
            ASSERT_TRUE(board.Restart());
            board.game().StepSeconds(0.3f);
            ASSERT_TRUE(board.Settle());
            GameForm* form = board.form();
            form->gameObject()->FindChild("SafeArea")->transform().localScale.x = f.scale;
            const Engine::Vec2 at = board.AimPoint(degrees);
            board.game().PointerDown(at.x, at.y);
            board.game().Step(1);
            if (!form->GuideLineOk()) {
                // An aim that ends outside the grid shoots nothing.
                board.game().PointerUp(at.x, at.y);
                board.game().Step(1);
                EXPECT_EQ(logic.BallNum(), 20);
                ++refused;
                continue;
            }
            ++aimed;
            const int row = form->AttachRow();
            const int col = form->AttachCol();
            const bool touches = row == 0 || logic.GetLeftUpBubble(row, col) || logic.GetRightUpBubble(row, col) ||
                                 logic.GetLeftBubble(row, col) || logic.GetRightBubble(row, col);
            EXPECT_TRUE(touches) << "the line ends at " << row << "," << col << " hanging on nothing";
            EXPECT_EQ(logic.GetBubble(row, col), nullptr);
            board.game().PointerUp(at.x, at.y);
            board.game().Step(1);
            ASSERT_EQ(logic.BallNum(), 19);
            const Bubble* shot = logic.ShootingBubble();
            ASSERT_NE(shot, nullptr);
            Engine::Vec3 last = shot->transform().position();
            int frames = 0;
            while (form->ShotFlying() && frames++ < 300) {
                board.game().Step(1);
                if (!form->ShotFlying()) {
                    break;
                }
                last = shot->transform().position();
                const int r = form->GetBubbleRow(last.y);
                const Bubble* inside = logic.GetBubble(r, form->GetBubbleCol(last.x, r));
                EXPECT_TRUE(inside == nullptr || inside == shot) << "the flight passes through " << r;
            }
            ASSERT_FALSE(form->ShotFlying());
            EXPECT_EQ(logic.GetBubble(row, col), shot) << "the shot sticks where the line ended";
            const Engine::Vec3 cell = shot->transform().position();
            const float radius = logic.BubbleWorldRadius();
            EXPECT_LT(std::hypot(cell.x - last.x, cell.y - last.y), 2.5f * radius)
                << "the flight ends next to its cell";
            ASSERT_TRUE(board.Settle());
        }
        EXPECT_GT(aimed, refused) << "most aims of the sweep shoot";
    }
}

TEST(GameFormAim, LevelOneIsWonByAimingAndReleasingAlone) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(board.EnterLevel(1));
    board.game().StepSeconds(0.5f);
    ASSERT_TRUE(board.Settle());
    GameLogic& logic = board.logic();
    for (int shot = 0; shot < 60 && !logic.LevelComplete(); ++shot) {
        const Bubble* ready = logic.ReadyBubble();
        ASSERT_NE(ready, nullptr);
        const auto cells = board.ReachableByAim(0.5f);
        ASSERT_FALSE(cells.empty());
        // The reachable cell next to the most bubbles of the ready colour; higher rows break ties.
        int best = -1;
        Engine::Vec2 aim{};
        for (const auto& [cell, at] : cells) {
            const int score = ::Plinthra::Test::AimScore(cell.first, cell.second);
            if (score > best) {
                best = score;
                aim = at;
            }
        }
        // Press low and to the side, drag over, release at the aim.
        const Engine::Vec2 p = board.LauncherScreenPoint();
        ASSERT_TRUE(board.AimAndRelease({{p.x - 60.0f, p.y - 200.0f}, {(p.x + aim.x) / 2, (p.y + aim.y) / 2}, aim}));
    }
    EXPECT_TRUE(board.game().StepUntil([&] { return logic.GameWin(); }, 600)) << board.BoardText();
}

TEST(GameFormAim, AReleaseBringsTheNextBubblesUpInOneAndInThreeBallMode) {
    for (const bool threeBalls : {false, true}) {
        SCOPED_TRACE(threeBalls ? "three balls" : "one waiting bubble");
        BoardHarness board;
        ASSERT_TRUE(Enter(board, kEmpty));
        GameLogic& logic = board.logic();
        GameForm* form = board.form();
        if (threeBalls) {
            // As the three-ball booster leaves it: a second waiting bubble in the far slot.
            logic.ThreeBallUsed = true;
            logic.CreateWaitBubble(form->Slot(1), form->Slot(2));
        }
        const Bubble* ready = logic.ReadyBubble();
        const std::vector<Bubble*> before = logic.ShootBubbleList();
        ASSERT_EQ(before.size(), threeBalls ? 2u : 1u);
        const Engine::Vec2 at = board.AimPoint(0.0f);
        board.game().PointerDown(at.x, at.y);
        board.game().Step(1);
        board.game().PointerUp(at.x, at.y);
        // The launcher is refilled while the shot is still on its way.
        board.game().StepSeconds(GameForm::kShootMoveTime + 0.05f);
        ASSERT_TRUE(form->ShotFlying());
        EXPECT_EQ(logic.ReadyBubble(), before[0]);
        EXPECT_EQ(logic.ReadyBubble()->gameObject()->parent(), form->Slot(0));
        EXPECT_NEAR(logic.ReadyBubble()->transform().localScale.x, 1.0f, 1e-4f);
        const std::vector<Bubble*> waiting = logic.ShootBubbleList();
        ASSERT_EQ(waiting.size(), threeBalls ? 2u : 1u);
        if (threeBalls) {
            EXPECT_EQ(waiting[0], before[1]) << "the second waiting bubble became the first";
            EXPECT_EQ(waiting[1]->gameObject()->parent(), form->Slot(2));
            EXPECT_TRUE(waiting[1]->gameObject()->activeSelf());
        }
        EXPECT_EQ(waiting[0]->gameObject()->parent(), form->Slot(threeBalls ? 3 : 1))
            << "the first waiting bubble is in its slot";
        EXPECT_NEAR(waiting[0]->transform().localScale.x, Config::WaitBubble1Scale, 1e-4f);
        EXPECT_NEAR(waiting[0]->transform().localPosition.x, 0.0f, 1e-3f);
        EXPECT_TRUE(waiting[0]->gameObject()->activeSelf());
        ASSERT_TRUE(board.game().StepUntil([&] { return !form->ShotFlying(); }, 200));
        EXPECT_EQ(logic.GetBubble(0, 5), ready);
    }
}

float Distance(Engine::Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

std::string GlowText(GameBottomUI* bottom) {
    const Engine::GameObject* glow = bottom != nullptr ? bottom->ReadyBubbleBg() : nullptr;
    if (glow == nullptr) {
        return "no glow";
    }
    if (!glow->activeInHierarchy()) {
        return "hidden";
    }
    const auto* image = glow->GetComponent<Engine::Image>();
    return image != nullptr && image->sprite != nullptr ? image->sprite->key : "no picture";
}

// After a release the next bubble moves up in 0.2 s at fixed steps: half way it is still on its way, the new
// waiting bubble is hidden and so is the glow; at the end the ready bubble sits at slot 0's origin at full
// size, the waiting bubbles show and the glow takes the new ready bubble's colour.
TEST(GameFormAim, TheLaunchAfterAShotMovesTheNextBubbleUpInItsTime) {
    struct Case {
        const char* name;
        bool threeBalls;
        int firstWaitingSlot;
    };
    const Case cases[] = {{"one waiting bubble", false, 1}, {"three balls", true, 3}};
    constexpr float kStep = 1.0f / 60.0f; // the harness's fixed frame time
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarnessOptions options;
        options.render = true; // the glow's picture comes from the drawn art
        BoardHarness board(options);
        ASSERT_TRUE(Enter(board, kEmpty));
        GameLogic& logic = board.logic();
        GameForm* form = board.form();
        GameBottomUI* bottom = form->BottomUI();
        EXPECT_EQ(GlowText(bottom), "fasheqiudiguang" + std::to_string(logic.ReadyBubble()->Color()));
        if (c.threeBalls) {
            logic.ThreeBallUsed = true;
            logic.CreateWaitBubble(form->Slot(1), form->Slot(2));
        }
        const std::vector<Bubble*> before = logic.ShootBubbleList();
        ASSERT_FALSE(before.empty());
        const Engine::Vec2 at = board.AimPoint(0.0f);
        board.game().PointerDown(at.x, at.y);
        board.game().Step(1);
        board.game().PointerUp(at.x, at.y);
        board.game().Step(1);

        Bubble* next = logic.ReadyBubble();
        ASSERT_EQ(next, before[0]);
        EXPECT_EQ(next->gameObject()->parent(), form->Slot(0));
        EXPECT_TRUE(logic.ChangingBubble()) << "no aim while the launch runs";
        EXPECT_EQ(GlowText(bottom), "hidden");
        const std::vector<Bubble*> during = logic.ShootBubbleList();
        ASSERT_EQ(during.size(), c.threeBalls ? 2u : 1u);
        Bubble* made = during.back();
        EXPECT_FALSE(made->gameObject()->activeSelf()) << "the new waiting bubble waits hidden";
        if (c.threeBalls) {
            EXPECT_EQ(during[0], before[1]);
            EXPECT_EQ(during[0]->gameObject()->parent(), form->Slot(3));
            EXPECT_EQ(made->gameObject()->parent(), form->Slot(2));
        }

        board.game().StepSeconds(GameForm::kShootMoveTime / 2 - kStep);
        EXPECT_GT(Distance(next->transform().localPosition), 1e-3f) << "half way it is still moving";
        EXPECT_LT(next->transform().localScale.x, 1.0f);
        EXPECT_TRUE(logic.ChangingBubble());

        board.game().StepSeconds(GameForm::kShootMoveTime / 2 + kStep);
        EXPECT_NEAR(Distance(next->transform().localPosition), 0.0f, 1e-4f);
        EXPECT_NEAR(next->transform().localScale.x, 1.0f, 1e-4f);
        EXPECT_FALSE(logic.ChangingBubble());
        EXPECT_TRUE(made->gameObject()->activeSelf());
        EXPECT_EQ(GlowText(bottom), "fasheqiudiguang" + std::to_string(next->Color()));
        Bubble* first = logic.ShootBubbleList().front();
        EXPECT_EQ(first->gameObject()->parent(), form->Slot(c.firstWaitingSlot));
        EXPECT_NEAR(Distance(first->transform().localPosition), 0.0f, 1e-4f);
        EXPECT_NEAR(first->transform().localScale.x, Config::WaitBubble1Scale, 1e-4f);
    }
}

// The board's bonus shots after a win empty the launcher and ask for the next bubble: it comes up in the
// shorter 0.08 s, the same way as after a player's shot.
TEST(GameFormAim, TheBonusShotsLaunchTheNextBubbleInTheirShorterTime) {
    for (const bool threeBalls : {false, true}) {
        SCOPED_TRACE(threeBalls ? "three balls" : "one waiting bubble");
        BoardHarnessOptions options;
        options.render = true;
        BoardHarness board(options);
        ASSERT_TRUE(Enter(board, kEmpty));
        GameLogic& logic = board.logic();
        GameForm* form = board.form();
        if (threeBalls) {
            logic.ThreeBallUsed = true;
            logic.CreateWaitBubble(form->Slot(1), form->Slot(2));
        }
        const std::vector<Bubble*> before = logic.ShootBubbleList();
        ASSERT_FALSE(before.empty());
        logic.Shoot(); // the bonus shot has left the launcher
        Framework::Events()->Fire(nullptr, GameFormShootLaunchBubbleEventArgs::Acquire());
        board.game().Step(1);
        Bubble* next = logic.ReadyBubble();
        ASSERT_EQ(next, before[0]);
        EXPECT_TRUE(logic.ChangingBubble());
        EXPECT_EQ(GlowText(form->BottomUI()), "hidden");
        board.game().StepSeconds(GameForm::kLaunchMoveTime);
        EXPECT_FALSE(logic.ChangingBubble()) << "done within its 0.08 s";
        EXPECT_EQ(next->gameObject()->parent(), form->Slot(0));
        EXPECT_NEAR(Distance(next->transform().localPosition), 0.0f, 1e-4f);
        EXPECT_NEAR(next->transform().localScale.x, 1.0f, 1e-4f);
        EXPECT_EQ(GlowText(form->BottomUI()), "fasheqiudiguang" + std::to_string(next->Color()));
        const std::vector<Bubble*> waiting = logic.ShootBubbleList();
        ASSERT_EQ(waiting.size(), threeBalls ? 2u : 1u);
        EXPECT_EQ(waiting[0]->gameObject()->parent(), form->Slot(threeBalls ? 3 : 1));
        EXPECT_NEAR(waiting[0]->transform().localScale.x, Config::WaitBubble1Scale, 1e-4f);
        for (const Bubble* w : waiting) {
            EXPECT_TRUE(w->gameObject()->activeSelf());
        }
    }
}

TEST(GameFormAim, APraiseWordShowsItsPictureOnTheEffectLayer) {
    BoardHarnessOptions options;
    options.render = true; // the word's picture comes from the art
    BoardHarness board(options);
    ASSERT_TRUE(Enter(board, kEmpty));
    GameForm* form = board.form();
    auto* e = GameFormShowMultiRemoveWordEventArgs::Acquire();
    e->word = "Great";
    Framework::Events()->Fire(nullptr, e);
    board.game().Step(2);
    const MultiRemoveWord* word = nullptr;
    for (const Engine::GameObject* child : form->EffectLayer()->children()) {
        word = word != nullptr ? word : child->GetComponent<MultiRemoveWord>();
    }
    ASSERT_NE(word, nullptr);
    const Engine::Image* image = word->sprite.Get();
    ASSERT_TRUE(image != nullptr && image->sprite != nullptr);
    EXPECT_EQ(image->sprite->key, "great-1000");
}

TEST(GameFormAimScreenshot, TheGuideLineStraightUpAndWithTwoBounces) {
    struct Case {
        const char* file;
        Engine::Vec2 touch;
    };
    const std::vector<Case> cases = {{"screenshots/guide_line_straight.png", {270, 500}},
                                     {"screenshots/guide_line_two_bounces.png", {470, 722}}};
    std::filesystem::create_directories("screenshots");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        BoardHarnessOptions options;
        options.render = true;
        BoardHarness board(options);
        ASSERT_TRUE(
            Enter(board, {std::vector<int>(12, 1), std::vector<int>(11, 3), {1, 1, 4, 4, 0, 0, 0, 0, 4, 4, 1, 1}}));
        board.logic().GuideLineUsed(true);
        board.game().PointerDown(c.touch.x, c.touch.y);
        board.game().Step(2);
        ASSERT_GT(ActiveDots(board.form()), 0);
        EXPECT_TRUE(board.Screenshot(c.file));
    }
}

} // namespace
} // namespace Korvani::Plinthra
