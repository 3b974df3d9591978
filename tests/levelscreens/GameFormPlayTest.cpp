// The level screen's play controls on the real loop: the shot and the queue's move, the swap button, the skill
// buttons charged by real matches, the goal counting of stars and freed animals, the scroll of a tall board,
// the back key's quit dialog and the in-level music and sound switches.
#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "board/effects/CatDrop.h"
#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "frame/UIFormId.h"
#include "levelscreens/GameBottomUI.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/GameSettingWidget.h"
#include "levelscreens/GameSkillBtn.h"
#include "platform/core/Input.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/UIComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserMapData.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::Describe;

// Two colour-1 bubbles to match, and a bubble that keeps the board from being cleared.
const std::vector<std::vector<int>> kPair = {{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}};

// The nearest canvas above the object may be nested in another, so the conversion uses the view of
// its root canvas.
Engine::Vec2 ScreenPosition(const Engine::GameObject* object) {
    for (const Engine::GameObject* o = object; o != nullptr; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<Engine::Canvas>()) {
            return const_cast<Engine::Canvas*>(canvas)->rootCanvas()->view().WorldToScreen(
                object->transform().position());
        }
    }
    // A function that returns a value can't use ASSERT_, so the failure is recorded and a default
    // point goes back to the caller.
    ADD_FAILURE() << "not on a canvas";
    return {};
}

// A real tap at the object's place; fails when something else is on top there.
void TapAt(BoardHarness& board, const Engine::GameObject* object) {
    // This stops TapAt but not the test that called it, which carries on without the tap having
    // been sent.
    ASSERT_NE(object, nullptr);
    const Engine::Vec2 at = ScreenPosition(object);
    const Engine::GameObject* hit = Engine::UiSystem::Raycast(at);
    // A hit on a child of the button counts as a hit on the button, so the parents are climbed
    // until it is found. Null at the end means that something else, or nothing, lies at that
    // point.
    while (hit != nullptr && hit != object) {
        hit = hit->parent();
    }
    ASSERT_EQ(hit, object) << "the button is not on top at its place";
    board.game().Tap(at.x, at.y);
    board.game().Step(2);
}

// The && chain fixes the order and stops at the first failure: the harness must be ready before a
// board is entered, and the board entered before it can settle. Callers assert the result.
bool Enter(BoardHarness& board, LevelData level) {
    return board.ready() && board.EnterBoard(level) && board.Settle();
}

// A child marked for destruction can still be in the list, so it is left out; otherwise a star
// that has already arrived would still count as flying.
int ChildCount(const Engine::GameObject* o) {
    int n = 0;
    for (const Engine::GameObject* child : o->children()) {
        n += child->isDestroying() ? 0 : 1;
    }
    return n;
}

// What flies on the effect layer, without the animals' pile that stays there.
int EffectCount(const GameForm& form) {
    // The animals' area is itself a child of the effect layer, so one is taken off when it exists.
    // Zero then means that nothing is in flight.
    return ChildCount(form.EffectLayer()) - (form.AnimalArea() != nullptr ? 1 : 0);
}

// The fixture's arguments are the rows, the colours of the queue, the mode, the goal and the
// number of shots. Here colour 2 is ready and colour 3 waits.
TEST(GameFormShot, TheShotSpendsAShotAndMovesTheQueueUpWhileRefusingCellsItCannotLandIn) {
    BoardHarness board;
    ASSERT_TRUE(Enter(board, BoardHarness::Fixture(kPair, {2, 3, 2, 3, 2}, "Pet", 5, 5)));
    GameForm* form = board.form();
    GameLogic& logic = board.logic();
    const struct {
        // A row has columns 0 to 11, so column 12 is one past the end; row -1 lies above the top
        // row, and cell 0,0 holds a bubble of kPair.
        const char* why;
        int row, col;
    } refused[] = {{"an occupied cell", 0, 0}, {"above the board", -1, 3}, {"past the row's end", 0, 12}};
    for (const auto& r : refused) {
        EXPECT_FALSE(form->ShootBubble(r.row, r.col)) << r.why;
    }
    EXPECT_EQ(logic.BallNum(), 5) << "a refused shot costs nothing";

    // The pointer is taken before the shot, so the check below proves that this very bubble moved
    // up and not just another of its colour.
    const Bubble* waiting = logic.ShootBubbleList().front();
    ASSERT_TRUE(form->ShootBubble(0, 5));
    EXPECT_EQ(logic.BallNum(), 4);
    EXPECT_EQ(logic.ReadyBubble(), waiting) << "the waiting bubble moves up";
    // One waiting bubble left the list to become ready and one new bubble was added, so the size
    // stays at one.
    ASSERT_EQ(logic.ShootBubbleList().size(), 1u);
    const Bubble* made = logic.ShootBubbleList().front();
    EXPECT_FALSE(made->gameObject()->activeSelf()) << "the new waiting bubble is hidden during the move";
    EXPECT_FALSE(form->ShootBubble(0, 6)) << "no second shot while the next bubble moves up";
    board.game().StepSeconds(GameForm::kShootMoveTime + 0.05f);
    EXPECT_TRUE(made->gameObject()->activeSelf());
    EXPECT_EQ(logic.ReadyBubble()->gameObject()->parent(), form->Slot(0));
    // The flight may outlast the queue's move, so the board has to settle before the cell is read.
    // Colour 2 has no neighbour of its colour at 0,5 and so stays there.
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(Describe(logic.GetBubble(0, 5)), "BUBBLE:2") << "the shot landed in its cell";
    EXPECT_TRUE(form->ShootBubble(0, 6)) << "shots go on once the move has ended";
}

// With one shot left the queue must stay as it was. With five, ready 2 and waiting 3 change
// places, in the game logic as well as in the slots that hold their nodes.
TEST(GameFormShot, TheSwapButtonExchangesTheBubblesUnlessOnlyOneShotIsLeft) {
    for (const int shots : {1, 5}) {
        SCOPED_TRACE(shots);
        BoardHarness board;
        ASSERT_TRUE(Enter(board, BoardHarness::Fixture(kPair, {2, 3, 2, 3, 2}, "Pet", 5, shots)));
        GameLogic& logic = board.logic();
        const std::string before = board.QueueText();
        GameBottomUI* bottom = board.form()->BottomUI();
        ASSERT_NE(bottom, nullptr);
        TapAt(board, bottom->SwitchButton());
        board.game().StepSeconds(GameBottomUI::kSwitchTime + 0.05f);
        if (shots == 1) {
            EXPECT_EQ(board.QueueText(), before) << "refused";
            continue;
        }
        EXPECT_EQ(board.QueueText(), "ready BUBBLE:3 waiting BUBBLE:2");
        EXPECT_EQ(logic.ReadyBubble()->gameObject()->parent(), bottom->Slot(0));
        EXPECT_EQ(logic.ShootBubbleList().front()->gameObject()->parent(), bottom->Slot(1));
        EXPECT_FALSE(bottom->Switching());
        EXPECT_EQ(logic.BallNum(), shots) << "a swap costs no shot";
    }
}

// In three-ball mode the swap rotates the bubbles: the first waiting one waits in slot 3, the one after it in
// slot 2; with only two shots left the old ready bubble goes straight to slot 3.
TEST(GameFormShot, TheThreeBallSwapRotatesTheBubblesThroughTheirSlots) {
    // The two lists run parallel to the waiting bubbles after the swap, so their common length is
    // also the expected number of waiting bubbles.
    struct Case {
        int shots;
        std::vector<int> slots;    // slot of each waiting bubble after the swap
        std::vector<float> scales; // and its size
    };
    // With five shots, ready A and waiting B and C become ready B with two waiting, A the last of
    // them in slot 2. With two shots there are only A and B, so A goes to slot 3 at the first
    // waiting size.
    const Case cases[] = {{5, {3, 2}, {Config::WaitBubble1Scale, Config::WaitBubble2Scale}},
                          {2, {3}, {Config::WaitBubble1Scale}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shots);
        BoardHarness board;
        ASSERT_TRUE(Enter(board, BoardHarness::Fixture(kPair, {2, 3, 2, 3, 2}, "Pet", 5, c.shots)));
        GameLogic& logic = board.logic();
        GameBottomUI* bottom = board.form()->BottomUI();
        ASSERT_NE(bottom, nullptr);
        logic.ThreeBallUsed = true;
        // Three-ball mode is switched on by hand, so the second waiting bubble has to be made by
        // hand too. With two shots the ready bubble and the one waiting already use them up.
        if (c.shots > 2) {
            logic.CreateWaitBubble(bottom->Slot(1), bottom->Slot(2));
        }
        // The old order is kept as pointers, because colours repeat in this queue and could not
        // tell two bubbles of the same colour apart.
        Bubble* old = logic.ReadyBubble();
        const std::vector<Bubble*> before = logic.ShootBubbleList();
        ASSERT_EQ(before.size(), c.slots.size());
        TapAt(board, bottom->SwitchButton());
        board.game().StepSeconds(GameBottomUI::kSwitchTime + 0.05f);
        EXPECT_EQ(logic.ReadyBubble(), before[0]);
        EXPECT_EQ(logic.ReadyBubble()->gameObject()->parent(), bottom->Slot(0));
        const std::vector<Bubble*> after = logic.ShootBubbleList();
        ASSERT_EQ(after.size(), c.slots.size());
        EXPECT_EQ(after.back(), old) << "the old ready bubble waits last";
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i]->gameObject()->parent(), bottom->Slot(c.slots[i])) << "waiting bubble " << i;
            EXPECT_NEAR(after[i]->transform().localScale.x, c.scales[i], 1e-4f) << "waiting bubble " << i;
        }
    }
}

// Skills 0 and 3 are present, and skill 0 needs three charges. The ready bubble has colour 1, and
// shot beside the pair at columns 0 and 1 it makes a match of exactly three, so one shot fills the
// skill.
TEST(GameFormSkills, ASkillChargedByMatchesOfItsColourTurnsTheReadyBubbleIntoItsSkillBubble) {
    BoardHarness board;
    LevelData level = BoardHarness::Fixture(kPair, {1, 2, 2, 2, 2}, "Pet", 5, 5);
    level.Skill = {1, 0, 0, 1};
    level.SkillChargeNum = {3, 5, 5, 5};
    ASSERT_TRUE(Enter(board, level));
    GameForm* form = board.form();
    GameLogic& logic = board.logic();
    GameSkillBtn* fire = form->SkillBtn(0);
    ASSERT_NE(fire, nullptr);
    // A button's visibility follows the level's flag for its index, so buttons 0 and 3 are active
    // and 1 and 2 are not.
    for (int i = 0; i < GameForm::kSkillCount; ++i) {
        EXPECT_EQ(form->SkillBtn(i)->gameObject()->activeSelf(), level.Skill[static_cast<std::size_t>(i)] == 1);
    }
    // Checked before the shot as well, so that the later false is known to come from the skill
    // filling up.
    ASSERT_TRUE(logic.FirstCharge());

    ASSERT_TRUE(form->ShootBubble(0, 2)); // three colour-1 bubbles match
    ASSERT_TRUE(board.Settle());
    board.game().Step(2);
    EXPECT_EQ(fire->Charge(), 3);
    EXPECT_TRUE(fire->IsFull());
    EXPECT_EQ(form->SkillBtn(3)->Charge(), 0) << "other colours do not charge it";
    EXPECT_FALSE(logic.FirstCharge()) << "the first full skill is recorded";

    // The use is counted and the charge emptied with the tap, while the ready bubble is checked
    // only after kUseTotal, when the flight has ended.
    TapAt(board, fire->gameObject());
    EXPECT_EQ(MaskForm::ShowCount(), 1) << "the mask holds while the skill flies";
    EXPECT_EQ(logic.UseSkillNum(), 1);
    EXPECT_FALSE(fire->IsFull());
    board.game().StepSeconds(GameSkillBtn::kUseTotal + 0.1f);
    EXPECT_EQ(Describe(logic.ReadyBubble()), "SKILL_BUBBLE:-1");
    // Shows are counted, so the mask taken at the tap has to be given back; a count left at one
    // would mean it is still held.
    EXPECT_EQ(MaskForm::ShowCount(), 0);
}

// The cases differ in when the goal counts. A star counts after its flight and only in a star
// level, whereas an animal counts while its figure is still falling.
TEST(GameFormGoals, StarsCountOnArrivalInAStarLevelAndAnimalsAtOnceInAPetLevel) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> rows;
        const char* mode;
        int goal;
        bool fireStar; // a star collected by hand where the board has none
        int counted;
    };
    // In the last case the animal, code 102, sits in the second row under the pair. Matching the
    // pair takes away what it hangs on and frees it.
    const std::vector<Case> cases = {
        {"stars of a star level", {{1, 1, 0, 0, 0, 2}}, "Star", 5, false, 2},
        {"a star in a pet level", {{2, 2, 0, 0, 0, 3}}, "Pet", 5, true, 0},
        {"a freed animal in a pet level", {{1, 1, 0, 0, 0, 3}, {102}}, "Pet", 5, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness board;
        ASSERT_TRUE(Enter(board, BoardHarness::Fixture(c.rows, {1, 2, 2, 2, 2}, c.mode, c.goal, 5)));
        GameLogic& logic = board.logic();
        GameForm* form = board.form();
        if (c.fireStar) {
            // This board gets no shot, so the star is reported by hand, with the place of slot 0
            // as its position.
            auto* e = GameFormCollectStarEventArgs::Acquire();
            e->pos = form->Slot(0)->transform().position();
            Framework::Events()->Fire(nullptr, e);
        } else {
            ASSERT_TRUE(form->ShootBubble(0, 2));
        }
        // The screen hears of the goal in the same update as the harness.
        ASSERT_TRUE(board.game().StepUntil(
            [&] {
                // The two counts are added so that one wait serves all the cases, whichever kind
                // of goal is reported.
                return board.EventCount("GameFormCollectStarEventArgs") +
                           board.EventCount("GameFormCollectAnimalEventArgs") >
                       0;
            },
            120));
        const bool star = std::string(c.mode) == "Star" || c.fireStar;
        if (star) {
            EXPECT_EQ(logic.GoalNum(), 0) << "nothing counts while the stars fly";
            EXPECT_GT(EffectCount(*form), 0) << "a star is flying";
            // Arrival is seen as an empty effect layer. Two more frames pass before the total is
            // read, because the count follows the arrival.
            ASSERT_TRUE(board.game().StepUntil([&] { return EffectCount(*form) == 0; }, 300));
            board.game().Step(2);
        } else {
            ASSERT_EQ(ChildCount(form->AnimalArea()), 1) << "the figure drops to the animal area";
            const auto* drop = form->AnimalArea()->children().front()->GetComponent<CatDrop>();
            ASSERT_NE(drop, nullptr);
            // The figure idles once it has landed, so false here shows that it is still on its way
            // when the goal is read below.
            EXPECT_FALSE(drop->IsIdling()) << "counted before the figure lands";
        }
        // The star fired in the pet level must still give zero here, after its flight has ended.
        EXPECT_EQ(logic.GoalNum(), c.counted);
    }
}

// The shot at 1,1 joins the colour-1 bubbles in rows 1 and 2. With them gone, rows 3 to 13 hang on
// nothing and fall, so only row 0 is left and the board is thirteen rows shorter.
TEST(GameFormScroll, ATallBoardThatLosesRowsScrollsTheLayerBackButNotPastItsStart) {
    // Row 0 holds a hanging chain at column 0 down to row 13; three of colour 1 at its top cut it off.
    std::vector<std::vector<int>> rows = {std::vector<int>(12, 3), {1}, {1}};
    for (int r = 3; r < 14; ++r) {
        rows.push_back({2});
    }
    for (const float lift : {1000.0f, 100.0f}) {
        SCOPED_TRACE(lift);
        BoardHarness board;
        ASSERT_TRUE(Enter(board, BoardHarness::Fixture(rows, {1, 2, 2, 2, 2}, "Pet", 5, 5)));
        GameForm* form = board.form();
        auto* rect = form->BubbleLayer()->GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        // The opening scroll of the tall board ends first.
        ASSERT_TRUE(board.game().StepUntil([&] { return !form->InitMoving(); }, 300));
        const Engine::Vec2 start = rect->anchoredPosition();
        // The layer is raised by hand to give the scroll some way to go back. Thirteen rows of
        // more than 20 units take over 260, so a lift of 100 is used up, and the default position
        // becomes the limit.
        rect->SetAnchoredPosition({start.x, start.y + lift});
        ASSERT_TRUE(form->ShootBubble(1, 1));
        ASSERT_TRUE(board.game().StepUntil([&] { return board.EventCount("GameFormMoveBubbleEventArgs") > 0; }, 300));
        board.game().Step(1);
        EXPECT_GE(MaskForm::ShowCount(), 1) << "the scroll holds the mask";
        // A long scroll gets a larger allowance here, and the position is read only once the layer
        // has come to rest.
        ASSERT_TRUE(board.Settle(600));
        const float rowHeight = board.logic().BubbleDiameter() - 6.0f;
        // With a row height near zero the expected position would hardly differ from the starting
        // one, and the checks below would prove nothing about scrolling.
        ASSERT_GT(rowHeight, 20.0f) << "rows of the layer have their height";
        // The larger value wins: either thirteen rows below the raised position, or the default
        // position when that would be passed.
        const float wanted = std::max(form->DefaultBubbleContentPos(), start.y + lift - 13.0f * rowHeight);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, wanted);
        // The position has to reach the saved map data too, and as the final value, not one from
        // the middle of the scroll.
        EXPECT_FLOAT_EQ(UserDataManager::Instance()->GetUserData()->UserMapData()->bubbleContentPositionY, wanted);
    }
}

TEST(GameFormSettings, TheBackKeyOpensTheQuitDialogOnceAndHidesTheArch) {
    BoardHarness board;
    ASSERT_TRUE(Enter(board, BoardHarness::Fixture(kPair, {2, 3, 2, 3, 2}, "Pet", 5, 5)));
    GameSettingWidget* setting = board.form()->SettingWidget();
    ASSERT_NE(setting, nullptr);
    TapAt(board, setting->SettingButton());
    EXPECT_TRUE(setting->Arch()->activeSelf());
    // Counts the loaded forms by asset name, because looking one up by its id gives a single form
    // and would not reveal a second dialog.
    const auto quitDialogs = [] {
        int n = 0;
        for (const Framework::UIForm* form : GameEntry::UI->GetAllLoadedUIForms()) {
            n += form->UIFormAssetName().find("GameQuitForm") != std::string::npos ? 1 : 0;
        }
        return n;
    };
    // The second press comes while the dialog is open, and must not put another on top of it.
    for (int press = 0; press < 2; ++press) {
        board.game().PressKey(Engine::Key::Back);
        board.game().Step(3);
        EXPECT_EQ(quitDialogs(), 1) << "press " << press;
        EXPECT_TRUE(setting->QuitShown());
    }
    EXPECT_FALSE(setting->Arch()->activeSelf());
    // The dialog is closed first, so the zero expected below can only mean that the press during
    // the tutorial opened nothing.
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameQuitForm);
    board.game().Step(2);
    board.logic().Teaching = true;
    board.game().PressKey(Engine::Key::Back);
    board.game().Step(3);
    EXPECT_EQ(quitDialogs(), 0) << "not during a tutorial";
    board.logic().Teaching = false;
}

// Both switches go through the same steps, so a case carries two functions, one that finds the
// button and one that reads its setting from the save.
TEST(GameFormSettings, TheMusicAndSoundButtonsFlipTheSaveAndGreyTheirIcons) {
    struct Case {
        const char* name;
        std::function<Engine::GameObject*(GameSettingWidget&)> button;
        std::function<bool(const UserData&)> on;
    };
    const std::vector<Case> cases = {
        {"music", [](GameSettingWidget& s) { return s.MusicButton(); }, [](const UserData& d) { return d.MusicOn(); }},
        {"sound", [](GameSettingWidget& s) { return s.SoundButton(); }, [](const UserData& d) { return d.SoundOn(); }},
    };
    BoardHarness board;
    ASSERT_TRUE(Enter(board, BoardHarness::Fixture(kPair, {2, 3, 2, 3, 2}, "Pet", 5, 5)));
    GameSettingWidget* setting = board.form()->SettingWidget();
    ASSERT_NE(setting, nullptr);
    // The music and sound buttons belong to the arch, so it has to be unfolded before TapAt can
    // find them on top.
    TapAt(board, setting->SettingButton());
    const auto save = UserDataManager::Instance()->GetUserData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* button = c.button(*setting);
        const auto* icon = button->GetComponent<Engine::Image>();
        ASSERT_TRUE(c.on(*save));
        // The setting starts on, so the first tap turns it off and the second turns it on again,
        // which checks both directions.
        for (const bool wanted : {false, true}) {
            TapAt(board, button);
            board.game().StepSeconds(0.6f); // the button's press motion holds it
            EXPECT_EQ(c.on(*save), wanted);
            // The icon has a material only while the setting is off, so no material and a setting
            // that is on must agree.
            EXPECT_EQ(icon->material == nullptr, wanted) << "greyed while off";
            if (!wanted) {
                ASSERT_NE(icon->material, nullptr);
                EXPECT_TRUE(icon->material->grey);
            }
        }
    }
}

} // namespace
} // namespace Korvani::Plinthra
