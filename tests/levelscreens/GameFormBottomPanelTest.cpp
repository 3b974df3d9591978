// The level screen's bottom panel at the start of a level and during it, on the real loop: the start boosters
// and win-streak rewards flying in one after the other, the extra shots of a video, and the slots of
// three-ball mode on the switch and after a bought continue.
#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/MaskForm.h"
#include "frame/BoosterId.h"
#include "frame/Global.h"
#include "levelscreens/GameBottomUI.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/GameSkillBtn.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/core/Screen.h"
#include "platform/framework/GameEvent.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/ServiceEvents.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;

// Takes an event object, lets the caller fill it and fires it with no sender. The handlers have
// not necessarily run when this returns, so the tests step the game before they look at the
// screen.
template <class E> void Fire(const std::function<void(E&)>& fill = {}) {
    auto* e = E::Acquire();
    if (fill) {
        fill(*e);
    }
    Framework::Events()->Fire(nullptr, e);
}

// Asks for activity in the hierarchy, so a node under a hidden parent counts as hidden too. A null
// node gives false.
bool Shown(const Engine::GameObject* node) {
    return node != nullptr && node->activeInHierarchy();
}

// Looks for the label on a child called "Text", not on the node itself. A missing node, child or
// label gives an empty string, which the flight log takes for an icon without text.
std::string Text(const Engine::GameObject* node) {
    const Engine::GameObject* text = node != nullptr ? node->FindChild("Text") : nullptr;
    const auto* label = text != nullptr ? text->GetComponent<Engine::Label>() : nullptr;
    return label != nullptr ? label->text : "";
}

// Each icon as it takes off: its picture, and its text when it has one.
struct Flights {
    // Entries in the order of first sight, the name and then the text if there is one, as in
    // "jiaqiu +5" or plain "sjjnp".
    std::vector<std::string> icons;
    // Icons already logged and still alive. The references are weak because an icon is destroyed
    // during the test while this list lives on.
    std::vector<Engine::WeakRef<Engine::GameObject>> flying;
    // Has to be called after every update while icons may fly: it compares the node's children
    // with those it knows, so an icon that came and went between two calls would not be logged.
    void Look(const GameBottomUI& bottom) {
        std::erase_if(flying, [](const auto& weak) { return !weak || weak->isDestroying(); });
        for (Engine::GameObject* icon : bottom.StartBoosterNode()->children()) {
            const bool known =
                std::any_of(flying.begin(), flying.end(), [icon](const auto& weak) { return weak.Get() == icon; });
            // A dying icon can still be among the children. The line above has just dropped it
            // from the known ones, so without this check it would be logged a second time.
            if (!icon->isDestroying() && !known) {
                flying.emplace_back(icon);
                const std::string text = Text(icon);
                icons.push_back(icon->name() + (text.empty() ? "" : " " + text));
            }
        }
    }
};

TEST(GameFormBottomPanel, StartBoostersThenTheStreakRewardsFlyInOneAfterTheOtherUnderTheMask) {
    struct Case {
        const char* name;
        int streak;
        std::vector<int> chosen;
        std::vector<int> skills; // the level's skills
        std::vector<std::string> icons;
        // The sum of the numbers on the shot icons: "+5" and "+2" in the streak 2 case make 7.
        int moreShots;
        bool colourBall;
        // Counts full buttons, not skill icons: two "sjjnp" icons landing on a single skill still
        // give 1.
        int fullSkills;
    };
    // The chosen boosters' icons stand before the streak's. Streak 1 brings the colour ball,
    // streak 2 adds two shots, and streaks 3 and 5 add four shots and a skill icon, which is left
    // out where the level has no skill.
    const Case cases[] = {
        {"no streak, nothing chosen", 0, {}, {0, 0, 0, 0}, {}, 0, false, 0},
        {"streak 1", 1, {}, {0, 0, 0, 0}, {"caisezhadan60"}, 0, true, 0},
        {"streak 2 with five more shots",
         2,
         {BoosterId::ExtraBalls},
         {0, 0, 0, 0},
         {"jiaqiu +5", "caisezhadan60", "jiaqiu +2"},
         7,
         true,
         0},
        {"streak 5", 5, {}, {1, 0, 0, 0}, {"sjjnp", "caisezhadan60", "jiaqiu +4"}, 4, true, 1},
        {"two skills filled by a chosen skill and the streak's",
         3,
         {BoosterId::ChargedSkill},
         {1, 0, 1, 0},
         {"sjjnp", "sjjnp", "caisezhadan60", "jiaqiu +4"},
         4,
         true,
         2},
        {"one skill filled twice stays full",
         3,
         {BoosterId::ChargedSkill},
         {0, 1, 0, 0},
         {"sjjnp", "sjjnp", "caisezhadan60", "jiaqiu +4"},
         4,
         true,
         1},
        {"a skill item in a level without skills gives nothing",
         3,
         {},
         {0, 0, 0, 0},
         {"caisezhadan60", "jiaqiu +4"},
         4,
         true,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each case, so shots, full skills and the launcher's bubble do not carry
        // over from the case before.
        BoardHarness board;
        LevelData level = BoardHarness::PairFixture(c.skills, {5, 5, 5, 5});
        ASSERT_TRUE(board.ready() && board.EnterBoard(level) && board.Settle());
        GameForm& form = *board.form();
        GameBottomUI& bottom = *form.BottomUI();
        UserDataManager::Instance()->GetUserData()->StreakWinCount(c.streak);
        // This list is global and outlives the board, so it is set in the empty cases too. Like
        // the streak, it must be in place before the start event is delivered.
        Global::StartBooster = c.chosen;
        int ends = 0;
        Framework::EventSubscriptions listen;
        listen.On<GameFormProcessStartBoostersEndEventArgs>(
            [&](void*, GameFormProcessStartBoostersEndEventArgs&) { ++ends; });
        // Taken before the event, so the check below measures what the boosters add, whatever
        // number of shots the fixture starts with.
        const int before = board.logic().BallNum();
        Fire<GameFormProcessStartBoostersEventArgs>();
        // Lets the start event arrive, so that the first mask check in the loop can already find
        // the mask up.
        board.game().Step(1);
        Flights flights;
        // The mask comes down as the end is announced, which is heard one update later.
        int unmaskedFrames = 0;
        // The limit of 600 updates turns a phase that does not end into a failed check instead of
        // an endless loop.
        for (int frame = 0; frame < 600 && ends == 0; ++frame) {
            unmaskedFrames += MaskForm::ShowCount() >= 1 ? 0 : 1;
            board.game().Step(1);
            flights.Look(bottom);
        }
        // Two further updates give a second end event the chance to be heard, which the count of
        // exactly one would then catch.
        board.game().Step(2);
        EXPECT_EQ(ends, 1) << "the phase ends once";
        EXPECT_LE(unmaskedFrames, 1) << "the mask holds until the end";
        EXPECT_EQ(MaskForm::ShowCount(), 0);
        EXPECT_EQ(flights.icons, c.icons);
        EXPECT_EQ(board.logic().BallNum(), before + c.moreShots);
        // Compares two booleans, so it also fails when a colour ball turns up in a case that
        // expects none.
        EXPECT_EQ(board.logic().ReadyBubble()->BubbleType() == "COLOR_BUBBLE", c.colourBall);
        int full = 0;
        for (int i = 0; i < GameForm::kSkillCount; ++i) {
            full += form.SkillBtn(i)->IsFull() ? 1 : 0;
        }
        EXPECT_EQ(full, c.fullSkills);
        // The phase uses up the chosen boosters. If they stayed in the global list, the next start
        // could apply them again.
        EXPECT_TRUE(Global::StartBooster.empty());
    }
}

TEST(GameFormBottomPanel, TheShotsOfAVideoFlyToTheCounterWithoutTheMask) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(BoardHarness::PairFixture()) && board.Settle());
    GameBottomUI& bottom = *board.form()->BottomUI();
    Fire<GameFormAddBallAdEventArgs>([](auto& e) { e.num = 3; });
    Flights flights;
    board.game().Step(2);
    flights.Look(bottom);
    EXPECT_EQ(flights.icons, (std::vector<std::string>{"jiaqiu +3"}));
    EXPECT_EQ(MaskForm::ShowCount(), 0);
    // The fixture starts with 20 shots. The number in the game logic, not just the label, stays at
    // 20 while the icon flies and becomes 23 once it lands.
    EXPECT_EQ(board.logic().BallNum(), 20) << "the shots come on arrival";
    board.game().StepSeconds(1.3f);
    EXPECT_EQ(board.logic().BallNum(), 23);
    // The counter node carries the label itself, so the Text helper, which looks at a child, does
    // not fit here.
    const auto* label = bottom.CounterLabel()->GetComponent<Engine::Label>();
    EXPECT_EQ(label->text, "23");
}

TEST(GameFormBottomPanel, ThreeBallModeShowsItsTwoWaitingSlotsOnTheSwitchAndAfterAContinue) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(BoardHarness::PairFixture()) && board.Settle());
    GameForm& form = *board.form();
    GameLogic& logic = board.logic();
    // In normal mode one bubble waits, in slot 1. Slots 2 and 3 belong to three-ball mode, which
    // hides slot 1.
    EXPECT_TRUE(Shown(form.Slot(1)));
    EXPECT_FALSE(Shown(form.Slot(2)));
    EXPECT_FALSE(Shown(form.Slot(3)));
    // Kept from before the switch, to prove below that this same bubble moves to slot 3 and is not
    // replaced by a new one.
    Bubble* next = logic.ShootBubbleList().front();
    // The event carries no data, so the mode flag has to be set before the screen handles it.
    logic.ThreeBallUsed = true;
    Fire<GameFormChangeToThreeBallEventArgs>();
    board.game().Step(2);
    EXPECT_FALSE(Shown(form.Slot(1)));
    EXPECT_TRUE(Shown(form.Slot(2)));
    EXPECT_TRUE(Shown(form.Slot(3)));
    EXPECT_EQ(MaskForm::ShowCount(), 1) << "the next bubble moves under the mask";
    // The extra 0.05 seconds carry the clock past the end of the move, so the checks below see the
    // resting state.
    board.game().StepSeconds(GameForm::kThreeBallMoveTime + 0.05f);
    EXPECT_EQ(MaskForm::ShowCount(), 0);
    EXPECT_EQ(next->gameObject()->parent(), form.Slot(3));
    // Being a child of the slot is not enough: the bubble must also have come to rest at the
    // slot's own horizontal origin.
    EXPECT_FLOAT_EQ(next->transform().localPosition.x, 0.0f);
    // Stops the test here if the second bubble is missing, since the next line reads index 1.
    ASSERT_EQ(logic.ShootBubbleList().size(), 2u);
    EXPECT_EQ(logic.ShootBubbleList()[1]->gameObject()->parent(), form.Slot(2));

    // A new attempt starts in normal mode.
    ASSERT_TRUE(board.Restart());
    board.game().Step(2);
    EXPECT_TRUE(Shown(form.Slot(1)));
    EXPECT_FALSE(Shown(form.Slot(2)));
    EXPECT_FALSE(Shown(form.Slot(3)));
}

TEST(GameFormBottomPanel, AContinueInThreeBallModePutsTheNextBubbleInItsSlotAndTheOneAfterInSlotTwo) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    // One shot of colour 1 against a pair of colour 2: it makes no match, and with the last shot
    // gone the level is lost, which the continue needs.
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{2, 2, 0, 0, 0, 3}}, {1, 1, 1}, "Star", 0, 1)));
    GameForm& form = *board.form();
    GameLogic& logic = board.logic();
    // The flag is set without the switch event, so the slots checked below are filled by the
    // continue and not by the switch's move.
    logic.ThreeBallUsed = true;
    board.Shoot(0, 2);
    ASSERT_TRUE(board.Settle(400));
    ASSERT_TRUE(logic.GameFail());
    logic.PurchaseContinue();
    ASSERT_TRUE(board.game().StepUntil([&] { return !logic.ShootBubbleList().empty(); }, 3));
    // With more than two shots there is one for the launcher and one for each of the two waiting
    // slots.
    ASSERT_GT(logic.BallNum(), 2);
    ASSERT_EQ(logic.ShootBubbleList().size(), 2u);
    EXPECT_EQ(logic.ShootBubbleList()[0]->gameObject()->parent(), form.Slot(3));
    EXPECT_EQ(logic.ShootBubbleList()[1]->gameObject()->parent(), form.Slot(2));
}

TEST(GameFormBottomPanel, TheCircleTheSwapArrowAndTheGlowTurnEachInItsOwnTimeFromEveryStart) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(BoardHarness::PairFixture()) && board.Settle());
    GameBottomUI& bottom = *board.form()->BottomUI();
    // The restart sets the turning pieces going anew, so the angles below are measured from this
    // start and not from the first one.
    ASSERT_TRUE(board.Restart());
    board.game().StepSeconds(2.0f);
    struct Piece {
        const char* name;
        const Engine::GameObject* node;
        // Degrees per second. The sign gives the direction: the arrow turns against the circle and
        // the glow.
        float perSecond;
    };
    const Piece pieces[] = {{"circle", bottom.Circle(), -359.0f / GameBottomUI::kCircleTurn},
                            {"swap arrow", bottom.SwitchArrow(), 359.0f / GameBottomUI::kSwitchArrowTurn},
                            {"glow", bottom.ReadyBubbleBg(), -359.0f / GameBottomUI::kGlowTurn}};
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.node, nullptr);
        // After two seconds the angle should be twice the speed. The tolerance equals 0.05 seconds
        // of turning, so it scales with each piece's own speed.
        EXPECT_NEAR(p.node->transform().localRotation, p.perSecond * 2.0f, std::abs(p.perSecond) * 0.05f);
    }
    // Past a full turn it starts again from zero.
    board.game().StepSeconds(GameBottomUI::kGlowTurn - 1.0f);
    // In total one turn plus one second has passed (2 + turn - 1), so the angle is that of a
    // single second into the new round.
    EXPECT_NEAR(bottom.ReadyBubbleBg()->transform().localRotation, -359.0f / GameBottomUI::kGlowTurn, 2.0f);
}

// The world rectangle a node covers: left, bottom, right, top.
struct Box {
    float l = 0, b = 0, r = 0, t = 0;
    // The comparisons are strict, so boxes that merely touch do not overlap: with one ending at x
    // = 10 and the next starting there, 10 < 10 is false.
    [[nodiscard]] bool Overlaps(const Box& o) const { return l < o.r && o.l < r && b < o.t && o.b < t; }
};

// A node without a rectangle records a failure and yields a box of zeros, so the caller's test
// goes on but cannot pass.
Box BoxOf(const Engine::GameObject* node) {
    const Engine::RectTransform* rect = Engine::RectOf(node);
    if (rect == nullptr) {
        ADD_FAILURE() << "no rectangle";
        return {};
    }
    Engine::Vec3 c[4];
    rect->GetWorldCorners(c);
    // Corners 0 and 2 are diagonally opposite. Taking the smaller and larger of each keeps left
    // below right and bottom below top even for a mirrored node.
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

TEST(GameFormBottomPanel, TheShotCounterLiesClearOfTheSkillGridTheSlotsAndTheSwapButton) {
    BoardHarness board;
    // A skill in all four places, so that the whole grid is on show and each of its buttons can be
    // compared.
    LevelData level = BoardHarness::PairFixture({1, 1, 1, 1}, {5, 5, 5, 5});
    ASSERT_TRUE(board.ready() && board.EnterBoard(level) && board.Settle());
    GameForm& form = *board.form();
    GameBottomUI& bottom = *form.BottomUI();
    ASSERT_TRUE(Shown(bottom.Counter()));
    const Box counter = BoxOf(bottom.Counter());
    const Box screen = BoxOf(form.gameObject());
    EXPECT_TRUE(counter.l >= screen.l && counter.r <= screen.r && counter.b >= screen.b) << "on the screen";
    std::vector<std::pair<std::string, const Engine::GameObject*>> others;
    for (int i = 0; i < GameForm::kSkillCount; ++i) {
        ASSERT_TRUE(form.SkillBtn(i) != nullptr && Shown(form.SkillBtn(i)->gameObject()));
        others.emplace_back("skill " + std::to_string(i), form.SkillBtn(i)->gameObject());
    }
    // Slots 2 and 3 are hidden in normal mode, but their rectangles are compared all the same, so
    // the layout is checked for three-ball mode too.
    for (int i = 0; i < 4; ++i) {
        others.emplace_back("slot " + std::to_string(i), form.Slot(i));
    }
    others.emplace_back("swap", bottom.SwitchButton());
    for (const auto& [name, node] : others) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(counter.Overlaps(BoxOf(node)));
    }
}

TEST(GameFormBottomPanel, TheBoosterBandReachesBelowTheSafeAreaAFrameAfterTheFirstOpening) {
    struct Case {
        const char* name;
        float inset; // screen pixels left out of the safe area at the top and at the bottom
    };
    const Case cases[] = {{"a screen that is safe everywhere", 0.0f}, {"a screen with a notch and a bar", 40.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        const auto w = static_cast<float>(Engine::Screen::width());
        const auto h = static_cast<float>(Engine::Screen::height());
        // Set before the board is entered, so the form opens with it. The inset comes off twice:
        // with a height of 1000 and an inset of 40 the area starts at 40 and is 920 high.
        Engine::Screen::SetSafeArea({0.0f, c.inset, w, h - 2.0f * c.inset});
        ASSERT_TRUE(board.EnterBoard(BoardHarness::PairFixture()) && board.Settle());
        GameForm& form = *board.form();
        EXPECT_TRUE(form.InitAdapt());
        // These heights are in the form's own units, which need not be screen pixels. That is why
        // the expected band is worked out from them and not from the inset.
        const float formHeight = Engine::RectOf(form.gameObject())->size().y;
        const float safeHeight = Engine::RectOf(form.gameObject()->FindChild("SafeArea"))->size().y;
        const float band = Engine::RectOf(form.BottomUI()->BoosterNode())->size().y;
        if (c.inset > 0.0f) {
            ASSERT_LT(safeHeight, formHeight) << "the safe area fits itself to the screen's";
            // Half the difference is the part below the safe area, as the insets are equal: a form
            // of 1000 with a safe height of 900 makes the band 50 higher than its constant.
            EXPECT_NEAR(band, (formHeight - safeHeight) / 2.0f + GameBottomUI::kBoosterBandHeight, 0.01f);
        } else {
            EXPECT_FLOAT_EQ(safeHeight, formHeight);
            EXPECT_FLOAT_EQ(band, 150.0f) << "the template's band is kept";
        }
    }
}

} // namespace
} // namespace Korvani::Plinthra
