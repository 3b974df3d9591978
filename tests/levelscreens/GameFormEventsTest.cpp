// What the level screen shows for the board's events, on the real loop: the shot counter and its warning
// style, the combo and moves-left banners, the win banner and the shooter's end animations, the phoenix, the
// +2/-2 icons with the refilled or emptied slots, the death effect, the three-ball slots and the start
// boosters.
#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "frame/BoosterId.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/procedure/ProcedureMain.h"
#include "levelscreens/GameBottomUI.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/core/Input.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/GameEvent.h"
#include "platform/ui/Label.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;

// Two colour-1 bubbles to match, and a bubble that keeps the board from being cleared.
const std::vector<std::vector<int>> kPair = {{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}};

// Tries the node's own label first and then the one on a child called "Text". The two bracketed
// results tell a missing node from a missing label when a check fails.
std::string Text(const Engine::GameObject* node) {
    if (node == nullptr) {
        return "<none>";
    }
    if (const auto* label = node->GetComponent<Engine::Label>()) {
        return label->text;
    }
    const Engine::GameObject* child = node->FindChild("Text");
    const auto* inner = child != nullptr ? child->GetComponent<Engine::Label>() : nullptr;
    return inner != nullptr ? inner->text : "<no label>";
}

// False for a null node and for one under an inactive parent, not just for a node that is switched
// off itself.
bool Shown(const Engine::GameObject* node) {
    return node != nullptr && node->activeInHierarchy();
}

// The counter as the player reads it: the label on show, and whether it is the warning one.
std::string Counter(const GameBottomUI& bottom) {
    // The warning label is asked first, so it wins if both are active. Results look like "20", "5
    // warn" or "<hidden>", which lets one comparison check number and style together.
    if (Shown(bottom.CounterWarnLabel())) {
        return Text(bottom.CounterWarnLabel()) + " warn";
    }
    return Shown(bottom.CounterLabel()) ? Text(bottom.CounterLabel()) : "<hidden>";
}

// Counts the live children of the effect layer with this name; an empty name counts them whatever
// they are called. Nodes already being destroyed are left out, though they may still be in the
// list.
int EffectsNamed(const GameForm& form, const std::string& name) {
    int n = 0;
    for (const Engine::GameObject* child : form.EffectLayer()->children()) {
        // The animals' pile lives on the effect layer for good; it is no effect.
        n += child != form.AnimalArea() && !child->isDestroying() && (name.empty() || child->name() == name) ? 1 : 0;
    }
    return n;
}

// Fires a filled event without a sender. The screen reacts when the event is delivered during an
// update, hence the steps that follow in the tests.
template <class E> void Fire(const std::function<void(E&)>& fill = {}) {
    auto* e = E::Acquire();
    if (fill) {
        fill(*e);
    }
    Framework::Events()->Fire(nullptr, e);
}

TEST(GameFormEvents, EachBoardEventChangesWhatTheScreenShows) {
    struct Case {
        const char* event;
        // Puts the game logic into the state the event reports and then fires it. Several of these
        // events carry no number, so the screen has to take it from the logic.
        std::function<void(GameLogic&)> fire;
        // What shows right after delivery, and what is left once its animation has run.
        std::function<void(BoardHarness&, GameForm&, GameBottomUI&)> atOnce;
        // Seconds between the two checks, counted from the first one. It has no effect when there
        // is no second check.
        float later;
        // May be null: the case then ends with its first check.
        std::function<void(BoardHarness&, GameForm&, GameBottomUI&)> afterwards;
    };
    const Case cases[] = {
        {"moves left",
         [](GameLogic& l) {
             // The event itself brings no count; the "8" expected on the banner comes from this
             // value.
             l.BallNum(8);
             Fire<GameFormWarnLeftEventArgs>();
         },
         [](BoardHarness&, GameForm&, GameBottomUI& b) {
             EXPECT_TRUE(Shown(b.MovesLeftBanner()));
             EXPECT_EQ(Text(b.MovesLeftBanner()), "8");
         },
         GameBottomUI::kBannerTime + 2 * GameBottomUI::kBannerSlideTime + 0.1f,
         [](BoardHarness&, GameForm&, GameBottomUI& b) { EXPECT_FALSE(Shown(b.MovesLeftBanner())); }},
        {"combo",
         [](GameLogic& l) {
             l.Combo(4);
             Fire<GameFormShowComboEventArgs>();
         },
         [](BoardHarness&, GameForm&, GameBottomUI& b) {
             EXPECT_TRUE(Shown(b.ComboBanner()));
             EXPECT_EQ(Text(b.ComboBanner()), "4");
         },
         GameBottomUI::kBannerTime + 2 * GameBottomUI::kBannerSlideTime + 0.1f,
         [](BoardHarness&, GameForm&, GameBottomUI& b) { EXPECT_FALSE(Shown(b.ComboBanner())); }},
        {"bonus-shot count, never in warning style",
         [](GameLogic& l) {
             l.BallNum(3);
             // Three shots would otherwise be in the warning range. With the flag off the counter
             // must read plain "3", without "warn".
             Fire<GameFormSetBallNumEventArgs>([](auto& e) { e.warn = false; });
         },
         [](BoardHarness&, GameForm&, GameBottomUI& b) { EXPECT_EQ(Counter(b), "3"); }, 0.0f, nullptr},
        {"end of a level neither won nor lost", [](GameLogic&) { Fire<GameFormGameEndEventArgs>(); },
         [](BoardHarness&, GameForm& f, GameBottomUI& b) {
             // The event alone, with the level neither won nor lost, must bring up neither the win
             // banner nor an end animation.
             EXPECT_FALSE(Shown(f.LevelWinBanner()));
             EXPECT_EQ(b.ShooterAnimation(), GameBottomUI::kAniIdle);
         },
         0.0f, nullptr},
        {"phoenix", [](GameLogic&) { Fire<GameFormShowPhoenixEventArgs>(); },
         [](BoardHarness&, GameForm& f, GameBottomUI&) { EXPECT_EQ(EffectsNamed(f, ""), 1); },
         GameForm::kPhoenixTime + 0.1f,
         [](BoardHarness&, GameForm& f, GameBottomUI&) { EXPECT_EQ(EffectsNamed(f, ""), 0); }},
        {"death bubble",
         [](GameLogic&) { Fire<GameFormShowDeathEventArgs>([](auto& e) {
                              // The position is in world space: the check below compares it with
                              // the effect's world position, not with a local one.
                              e.pos = {0.5f, 1.0f, 0.0f};
                          }); },
         [](BoardHarness&, GameForm& f, GameBottomUI&) {
             // Inside a lambda a failed assert leaves just the lambda. That is enough here to keep
             // the next lines from using a null node.
             ASSERT_NE(f.DeathEffect(), nullptr);
             EXPECT_TRUE(Shown(f.DeathEffect()));
             EXPECT_FLOAT_EQ(f.DeathEffect()->transform().position().x, 0.5f);
         },
         0.0f, nullptr},
        {"+2 bubble",
         [](GameLogic& l) {
             // The logic has 22 shots from here on, but the label must still read 20 until the
             // icon has waited, flown and landed.
             l.BallNum(l.BallNum() + 2);
             Fire<GameFormBallNumChangeEventArgs>([](auto& e) { e.add = true; });
         },
         [](BoardHarness&, GameForm& f, GameBottomUI& b) {
             EXPECT_EQ(EffectsNamed(f, "+2qiu"), 1);
             EXPECT_EQ(Counter(b), "20") << "the counter changes when the icon arrives";
         },
         GameForm::kBallIconWait + GameForm::kBallIconFly + GameForm::kBallIconSwell + GameForm::kBallIconShrink + 0.1f,
         [](BoardHarness&, GameForm& f, GameBottomUI& b) {
             EXPECT_EQ(EffectsNamed(f, "+2qiu"), 0);
             EXPECT_EQ(Counter(b), "22");
         }},
        {"-2 bubble leaving one shot",
         [](GameLogic& l) {
             // One shot left means the one in the launcher, so the waiting bubble has to go and
             // the ready one has to stay.
             l.BallNum(1);
             Fire<GameFormBallNumChangeEventArgs>([](auto& e) { e.add = false; });
         },
         [](BoardHarness&, GameForm& f, GameBottomUI&) {
             EXPECT_EQ(EffectsNamed(f, "-2qiu"), 1);
             // The waiting bubble may be destroyed but still listed as a child for the moment;
             // both states count as empty.
             EXPECT_TRUE(f.Slot(1)->children().empty() || f.Slot(1)->children().front()->isDestroying())
                 << "the waiting slot empties";
             EXPECT_NE(GameLogic::Instance()->ReadyBubble(), nullptr) << "the launcher keeps its bubble";
         },
         GameForm::kBallIconWait + GameForm::kBallIconFly + GameForm::kBallIconSwell + GameForm::kBallIconShrink + 0.1f,
         [](BoardHarness&, GameForm&, GameBottomUI& b) { EXPECT_EQ(Counter(b), "1 warn"); }},
        {"three balls",
         [](GameLogic& l) {
             // The mode is switched on before the event, as the screen deals out the slots for the
             // mode it finds.
             l.ThreeBallUsed = true;
             Fire<GameFormChangeToThreeBallEventArgs>();
         },
         [](BoardHarness&, GameForm& f, GameBottomUI&) {
             // Checked during the move: the second waiting bubble is already in slot 2, while the
             // first may still be on its way.
             EXPECT_EQ(GameLogic::Instance()->ShootBubbleList().size(), 2u);
             EXPECT_EQ(GameLogic::Instance()->ShootBubbleList().back()->gameObject()->parent(), f.Slot(2));
         },
         0.0f, nullptr},
        {"start boosters: five more shots",
         [](GameLogic&) {
             // Set before the event fires, because the phase takes the boosters from this list and
             // has emptied it by the first check.
             Global::StartBooster = {BoosterId::ExtraBalls};
             Fire<GameFormProcessStartBoostersEventArgs>();
         },
         [](BoardHarness&, GameForm&, GameBottomUI& b) {
             // The level's 20 shots stand until the icon arrives; 1.3 seconds later the counter
             // reads 25 and the mask is gone.
             EXPECT_EQ(Counter(b), "20") << "the shots come when the icon reaches the counter";
             EXPECT_TRUE(Global::StartBooster.empty());
             EXPECT_EQ(MaskForm::ShowCount(), 1) << "the mask holds through the phase";
         },
         1.3f,
         [](BoardHarness&, GameForm&, GameBottomUI& b) {
             EXPECT_EQ(Counter(b), "25");
             EXPECT_EQ(MaskForm::ShowCount(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        BoardHarness board;
        // Each case gets its own board with 20 shots, so a changed shot count or an open banner
        // cannot reach the next case.
        ASSERT_TRUE(board.ready() && board.EnterBoard(BoardHarness::Fixture(kPair, {2, 3, 2, 3, 2}, "Pet", 5, 20)));
        ASSERT_TRUE(board.Settle());
        GameForm& form = *board.form();
        GameBottomUI& bottom = *form.BottomUI();
        EXPECT_EQ(Counter(bottom), "20") << "the counter shows the level's shots from the start";
        // The banners must be down before the event, or finding them up afterwards would prove
        // nothing.
        EXPECT_FALSE(Shown(bottom.ComboBanner()));
        EXPECT_FALSE(Shown(bottom.MovesLeftBanner()));
        EXPECT_FALSE(Shown(form.LevelWinBanner()));
        c.fire(board.logic());
        // The event is delivered during an update, so nothing is checked before these two steps.
        board.game().Step(2);
        c.atOnce(board, form, bottom);
        if (c.afterwards) {
            board.game().StepSeconds(c.later);
            c.afterwards(board, form, bottom);
        }
    }
}

// A shot through the screen's own launch, then the board settles.
void ShootAt(BoardHarness& board, int row, int col) {
    // A failed assert returns from this helper alone; the calling test goes on and finds the
    // failure already recorded.
    ASSERT_TRUE(board.form()->ShootBubble(row, col));
    // Runs just past the end of the launch move, so that the next bubble is in place before the
    // board is asked to settle.
    board.game().StepSeconds(GameForm::kShootMoveTime + 0.05f);
    ASSERT_TRUE(board.Settle());
}

TEST(GameFormEvents, TheCounterCountsRealShotsDownAndTurnsToItsWarningStyleAtFive) {
    BoardHarness board;
    // Seven shots of colours 2 and 3 in turn. Landing side by side in columns 5 to 7 they form no
    // group of three, so the board stays in play for the whole count.
    ASSERT_TRUE(board.ready() && board.EnterBoard(BoardHarness::Fixture(kPair, {2, 3, 2, 3, 2, 3, 2}, "Pet", 5, 7)));
    ASSERT_TRUE(board.Settle());
    GameBottomUI& bottom = *board.form()->BottomUI();
    // Starting from 7, the shots leave 6, 5 and 4. Warning style begins at five itself: 6 is
    // plain, "5 warn" is the first in that style.
    const struct {
        int col;
        const char* counter;
        bool banner;
    } shots[] = {{5, "6", true}, {6, "5 warn", true}, {7, "4 warn", true}};
    for (const auto& s : shots) {
        SCOPED_TRACE(s.counter);
        ASSERT_TRUE(board.form()->ShootBubble(0, s.col));
        // Read straight after the launch without an update, so the shoot clip has to start with
        // the call itself.
        EXPECT_EQ(bottom.ShooterAnimation(), GameBottomUI::kAniShoot);
        board.game().StepSeconds(GameForm::kShootMoveTime + 0.05f);
        ASSERT_TRUE(board.Settle());
        EXPECT_EQ(Counter(bottom), s.counter);
        EXPECT_EQ(Shown(bottom.MovesLeftBanner()), s.banner);
        // Half a second more lets the shoot clip run out before the check for idle.
        board.game().StepSeconds(0.5f);
        EXPECT_EQ(bottom.ShooterAnimation(), GameBottomUI::kAniIdle) << "the shot's clip gives way to idle";
    }
}

TEST(GameFormEvents, AWinShowsItsBannerForAWhileAndTheShooterCheersALossShowsNoBannerAndAContinueResets) {
    {
        BoardHarness board;
        // The last pair: matching it clears the board.
        ASSERT_TRUE(board.ready() && board.EnterBoard(BoardHarness::Fixture({{1, 1}}, {1, 2}, "Star", 0, 5)));
        ASSERT_TRUE(board.Settle());
        GameForm& form = *board.form();
        // The colour 1 shot lands beside the two bubbles of colour 1 and completes the three.
        ASSERT_TRUE(form.ShootBubble(0, 2));
        ASSERT_TRUE(board.game().StepUntil([&] { return board.logic().GameWin(); }, 600)) << board.BoardText();
        // The win is a state of the logic and the banner a reaction to it, so the banner is given
        // up to three updates to appear.
        ASSERT_TRUE(board.game().StepUntil([&] { return Shown(form.LevelWinBanner()); }, 3));
        EXPECT_EQ(form.BottomUI()->ShooterAnimation(), GameBottomUI::kAniWin);
        board.game().StepSeconds(GameForm::kLevelWinTime + 0.1f);
        EXPECT_FALSE(Shown(form.LevelWinBanner()));
    }
    {
        BoardHarness board;
        // The one shot has colour 1 and lands next to a pair of colour 2. Nothing matches and no
        // shot is left, so the level is lost.
        ASSERT_TRUE(board.ready() &&
                    board.EnterBoard(BoardHarness::Fixture({{2, 2, 0, 0, 0, 3}}, {1, 1, 1}, "Star", 0, 1)));
        GameForm& form = *board.form();
        ShootAt(board, 0, 2);
        ASSERT_TRUE(board.Settle(400));
        ASSERT_TRUE(board.logic().GameFail());
        board.game().Step(2);
        EXPECT_FALSE(Shown(form.LevelWinBanner()));
        EXPECT_EQ(form.BottomUI()->ShooterAnimation(), GameBottomUI::kAniFail);
        // The lost state is needed first: the continue takes the shooter from its fail animation
        // back to idle.
        board.logic().PurchaseContinue();
        board.game().Step(2);
        EXPECT_EQ(form.BottomUI()->ShooterAnimation(), GameBottomUI::kAniIdle);
        // The only shot was spent, so these ten come from the continue. The missing "warn" shows
        // that the warning style is off again as well.
        EXPECT_EQ(Counter(*form.BottomUI()), "10");
    }
}

TEST(GameFormEvents, APlusTwoPoppedByTheLastShotRefillsTheLauncherSoTheLevelGoesOnAndEnds) {
    BoardHarness board;
    // The +2 bubble hangs from the pair: the match drops it.
    ASSERT_TRUE(board.ready() && board.EnterBoard(BoardHarness::Fixture(
                                     {{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {0, 401}}, {1, 2, 2, 2}, "Star", 0, 1)));
    ASSERT_TRUE(board.Settle());
    GameLogic& logic = board.logic();
    ShootAt(board, 0, 2);
    // Makes sure the extra shots came through the popped bubble's event before the count is
    // judged.
    ASSERT_GE(board.EventCount("GameFormBallNumChangeEventArgs"), 1) << board.BoardText();
    // The single shot brings the count from 1 to 0 and the popped bubble adds 2.
    ASSERT_EQ(logic.BallNum(), 2);
    // The last shot had left nothing to follow it, so a ready bubble here means the launcher was
    // filled again. Without it the two shots could not be used and the level could not end.
    ASSERT_NE(logic.ReadyBubble(), nullptr) << "two shots left and nothing to shoot";
    EXPECT_FALSE(logic.GameFail());
    // These two shots use up what the popped bubble gave, which must bring the loss that did not
    // come before.
    ShootAt(board, 0, 5);
    ShootAt(board, 0, 6);
    EXPECT_TRUE(board.game().StepUntil([&] { return logic.GameFail(); }, 300)) << "the level ends";
    EXPECT_EQ(MaskForm::ShowCount(), 0);
}

TEST(GameFormEvents, TheSwapWaitsForTheLaunchAndNeverLosesTheReadyBubble) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(BoardHarness::Fixture(kPair, {2, 3, 4, 5, 2, 3}, "Pet", 5, 20)));
    ASSERT_TRUE(board.Settle());
    GameLogic& logic = board.logic();
    GameBottomUI& bottom = *board.form()->BottomUI();
    // No update follows the launch, so the lines below look at the moment when the next bubble is
    // still moving up.
    ASSERT_TRUE(board.form()->ShootBubble(0, 5));
    ASSERT_TRUE(logic.ChangingBubble()) << "the next bubble is moving up";
    // Remembered to show, after the refused swap and the settled board, that the very same bubble
    // has reached the launcher.
    const Bubble* moving = logic.ReadyBubble();
    EXPECT_FALSE(bottom.SwitchBubble()) << "no swap while the launch runs";
    board.game().StepSeconds(GameForm::kShootMoveTime + 0.05f);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(logic.ReadyBubble(), moving);
    EXPECT_EQ(moving->gameObject()->parent(), board.form()->Slot(0));
    EXPECT_TRUE(bottom.SwitchBubble()) << "the swap works once the launch has ended";
    // Lets the swap finish, so that the refusal tested next comes from the missing waiting bubble
    // and not from a swap still running.
    board.game().StepSeconds(GameBottomUI::kSwitchTime + 0.05f);

    // Shots left but nothing waiting: the swap is refused and the launcher keeps its bubble.
    for (Bubble* waiting : logic.ShootBubbleList()) {
        // Only the waiting bubbles go. The shot count is left as it is, which gives the odd state
        // of shots without anything waiting.
        Engine::GameObject::Destroy(waiting->gameObject());
    }
    // The destroyed bubbles leave the list during these updates; the assert after them checks that
    // it is really empty before the swap is tried.
    board.game().Step(2);
    ASSERT_TRUE(logic.ShootBubbleList().empty());
    const Bubble* ready = logic.ReadyBubble();
    ASSERT_NE(ready, nullptr);
    // A swap carried out here would have nothing to put into the launcher, so it must be refused
    // and the ready bubble left alone.
    EXPECT_FALSE(bottom.SwitchBubble());
    EXPECT_EQ(logic.ReadyBubble(), ready);
}

TEST(GameFormEvents, TheBackKeyOpensNoQuitDialogUnderTheMaskOrWhileAShotFlies) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(BoardHarness::Fixture(kPair, {2, 3, 2, 3, 2}, "Pet", 5, 20)));
    ASSERT_TRUE(board.Settle());
    // Looks the dialog up by its id; a null result means it is not open.
    const auto quitOpen = [] { return UIExtension::GetUIForm(GameEntry::UI, UIFormId::GameQuitForm) != nullptr; };
    const struct {
        const char* why;
        // Brings about the blocking state before the key is pressed.
        std::function<void()> before;
        // Ends that state again, so that the next case and the final check start without it.
        std::function<void()> after;
    } cases[] = {{"the mask is up", [] { MaskForm::Show(); }, [] { MaskForm::Hide(); }},
                 {"a shot flies",
                  [&] {
                      // The shot is made with a real press and release, one update apart, and not
                      // with a direct call, so the board has to be aimed at through the screen's
                      // input.
                      const Engine::Vec2 at = board.AimPoint(10.0f);
                      board.game().PointerDown(at.x, at.y);
                      board.game().Step(1);
                      board.game().PointerUp(at.x, at.y);
                      board.game().Step(1);
                      ASSERT_TRUE(board.form()->ShotFlying());
                  },
                  [&] {
                      // Asked after the dialog check: had the shot landed by then, the missing
                      // dialog would say nothing about a flying shot.
                      EXPECT_TRUE(board.form()->ShotFlying()) << "the shot was still in the air when the key came";
                      ASSERT_TRUE(board.game().StepUntil([&] { return !board.form()->ShotFlying(); }));
                      ASSERT_TRUE(board.Settle());
                  }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        c.before();
        board.game().PressKey(Engine::Key::Back);
        // The key's event reaches the screen on the next update.
        board.game().Step(2);
        EXPECT_FALSE(quitOpen());
        c.after();
    }
    // The counter-check: the same key now opens the dialog, so the refusals above came from the
    // mask and the shot and not from a key that did not get through.
    board.game().Step(2);
    board.game().PressKey(Engine::Key::Back);
    board.game().Step(3);
    EXPECT_TRUE(quitOpen()) << "once the mask is down and the shot has landed the back key asks";
}

TEST(GameFormEvents, TheMaskIsDownAfterAWinALossAQuitMidShotAndARestart) {
    const struct {
        const char* how;
        std::vector<std::vector<int>> rows;
        std::vector<int> order;
        int shots;
        // Brings the level to its end or cuts it short. The mask is checked afterwards in the same
        // way for all four.
        std::function<void(BoardHarness&)> end;
    } cases[] = {
        {"won",
         {{1, 1}},
         {1, 2},
         5,
         [](BoardHarness& b) {
             ASSERT_TRUE(b.form()->ShootBubble(0, 2));
             ASSERT_TRUE(b.game().StepUntil([&] { return b.logic().GameWin(); }, 600));
         }},
        {"lost",
         {{2, 2, 0, 0, 0, 3}},
         {1, 1, 1},
         1,
         [](BoardHarness& b) {
             ASSERT_TRUE(b.form()->ShootBubble(0, 2));
             ASSERT_TRUE(b.game().StepUntil([&] { return b.logic().GameFail(); }, 600));
         }},
        {"quit mid-shot",
         kPair,
         {1, 2, 3},
         5,
         [](BoardHarness& b) {
             // The board is left without an update after the launch, so the shot cannot land and
             // its usual ending is cut off.
             ASSERT_TRUE(b.form()->ShootBubble(1, 0));
             b.logic().BackToMain();
         }},
        {"restarted mid-shot",
         kPair,
         {1, 2, 3},
         5,
         [](BoardHarness& b) {
             // The restart also comes straight after the launch; a mask taken for the old shot
             // must not stay up over the new attempt.
             ASSERT_TRUE(b.form()->ShootBubble(1, 0));
             b.logic().RestartGame();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        BoardHarness board;
        ASSERT_TRUE(board.ready() && board.EnterBoard(BoardHarness::Fixture(c.rows, c.order, "Star", 0, c.shots)));
        ASSERT_TRUE(board.Settle());
        c.end(board);
        // Gives end animations and their delayed steps time to finish before the mask is counted.
        board.game().StepSeconds(5.0f);
        // The mask is counted, not just on or off, so a single hold that is not given back would
        // leave this above zero.
        EXPECT_EQ(MaskForm::ShowCount(), 0);
    }
}

TEST(GameFormEvents, TheLevelStartQueueRunsInOrderOnTheMapsProcedureAndOnlyItsEndTurnsTouchOn) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(BoardHarness::Fixture(kPair, {2, 3, 2, 3, 2}, "Pet", 5, 20)));
    ASSERT_TRUE(board.Settle());
    auto& procedures = GameEntry::Procedure->Manager();
    // The procedure may be registered already, so it is added only when missing.
    if (procedures.Get<ProcedureMain>() == nullptr) {
        procedures.Add(std::make_unique<ProcedureMain>());
    }
    // Has to come before the restart, as the level's start queue runs on this procedure.
    procedures.ChangeState<ProcedureMain>();
    board.game().Step(1);
    // A player who has seen the text and picture tutorials of the level already.
    ::Plinthra::Test::MarkEveryTutorialSeen();
    // Chosen before the restart, so that the queue finds the booster when it comes to that step.
    Global::StartBooster = {BoosterId::ExtraBalls};
    board.logic().RestartGame();
    ASSERT_TRUE(board.game().StepUntil([&] { return board.logic().ReadyBubble() != nullptr; }, 30));
    auto* states = UIFormStateManger::Instance();
    ASSERT_NE(states, nullptr);
    EXPECT_FALSE(board.logic().IsTouchEnabled()) << "no aiming before the notices have run";
    // The goal banner opens first; closing it lets the rest run.
    if (board.game().StepUntil([] { return UIExtension::GetUIForm(GameEntry::UI, UIFormId::TargetForm) != nullptr; },
                               60)) {
        EXPECT_FALSE(board.logic().IsTouchEnabled());
        // Closes the banner in place of the player; the queue waits behind it.
        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::TargetForm);
    }
    // Touch coming on marks the end of the queue. If it does not come, the message names the
    // notices still pending and the one running, with 0 for none.
    ASSERT_TRUE(board.game().StepUntil([&] { return board.logic().IsTouchEnabled(); }, 600))
        << "the queue never ended; pending " << states->PendingCount() << " running "
        << (states->CurrState() != nullptr ? static_cast<int>(states->CurrState()->GetUIFormStateType()) : 0);
    // The level's 20 shots and the booster's 5 make 25, so the booster step had finished before
    // touch came on.
    EXPECT_EQ(Counter(*board.form()->BottomUI()), "25") << "the start booster was applied on the way";
    EXPECT_TRUE(Global::StartBooster.empty());
    // The board's own short holds (the opening's smoke) may still be running when the queue ends.
    EXPECT_TRUE(board.game().StepUntil([] { return MaskForm::ShowCount() == 0; }, 30)) << "the mask is left up";
}

} // namespace
} // namespace Korvani::Plinthra
