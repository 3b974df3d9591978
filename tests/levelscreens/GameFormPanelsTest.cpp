// The level screen's top panel (level, score counting up, the bar with its stars, the goal counter), the skill
// buttons (the bar filling by steps, the full skill's pulse, the tutorial that points at one button, the shop
// for an empty one) and the settings arch (quit, the catcher behind it, its guards), on the real loop.
#include "board/BoardEvents.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRAchievement.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/GameSettingWidget.h"
#include "levelscreens/GameSkillBtn.h"
#include "levelscreens/GameTopUI.h"
#include "levelscreens/LevelScreenEvents.h"
#include "map/AchievementBoard.h"
#include "map/AchievementManager.h"
#include "platform/framework/GameEvent.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/BoardHarness.h"
#include "support/LoadTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::LoadTable;

std::string Text(const Engine::GameObject* node) {
    const auto* label = node != nullptr ? node->GetComponent<Engine::Label>() : nullptr;
    return label != nullptr ? label->text : "<none>";
}

// Asks for activeInHierarchy, so a node that is active itself but lies under a hidden parent
// counts as hidden; null counts as hidden too.
bool Shown(const Engine::GameObject* node) {
    return node != nullptr && node->activeInHierarchy();
}

// Climbs from the object to the nearest canvas above it and converts with the view of that
// canvas's root, so an object under a nested canvas is still placed on the screen.
Engine::Vec2 ScreenPosition(const Engine::GameObject* object) {
    for (const Engine::GameObject* o = object; o != nullptr; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<Engine::Canvas>()) {
            return const_cast<Engine::Canvas*>(canvas)->rootCanvas()->view().WorldToScreen(
                object->transform().position());
        }
    }
    // ASSERT_ macros need a void function, so this one records the failure and hands back a
    // default point; the caller runs on with it.
    ADD_FAILURE() << "not on a canvas";
    return {};
}

// A real tap at the object's place; fails when something else is on top there.
void TapAt(BoardHarness& board, const Engine::GameObject* object) {
    // A failed ASSERT_ here leaves TapAt only. The calling test goes on to its next line, with the
    // failure recorded and no tap sent.
    ASSERT_NE(object, nullptr);
    const Engine::Vec2 at = ScreenPosition(object);
    const Engine::GameObject* hit = Engine::UiSystem::Raycast(at);
    // The raycast may hit a child of the button, such as its icon, so the loop climbs the parents
    // until it meets the button. It ends on null when another object is on top or nothing was hit.
    while (hit != nullptr && hit != object) {
        hit = hit->parent();
    }
    ASSERT_EQ(hit, object) << "the button is not on top at its place";
    board.game().Tap(at.x, at.y);
    // The two frames let the tap take effect before the return, so several callers check the
    // outcome right after this call.
    board.game().Step(2);
}

// E has to be named by the caller, since it can't be deduced from a lambda; once it is named, a
// lambda taking auto& converts to the std::function. The fields are filled before the event is
// sent, and the callers step at least one frame before they look at the effect.
template <class E> void Fire(const std::function<void(E&)>& fill = {}) {
    auto* e = E::Acquire();
    if (fill) {
        fill(*e);
    }
    Framework::Events()->Fire(nullptr, e);
}

bool Open(UIFormId id) {
    return UIExtension::GetUIForm(GameEntry::UI, id) != nullptr;
}

// Star scores of 1000, 2000 and 4000 put the marks at a quarter, a half and the full width of the
// bar. They are set before EnterBoard, which receives the finished level.
TEST(GameFormTopPanel, TheScoreCountsUpTheBarLightsEachStarOnceAndTheGoalStopsAtItsCount) {
    BoardHarness board;
    LevelData level = BoardHarness::PairFixture();
    level.Star1Score = 1000;
    level.Star2Score = 2000;
    level.Star3Score = 4000;
    ASSERT_TRUE(board.ready() && board.EnterBoard(level) && board.Settle());
    GameForm& form = *board.form();
    GameTopUI& top = *form.TopUI();
    EXPECT_EQ(Text(top.LevelLabel()), "Lv." + std::to_string(Global::Level));
    EXPECT_EQ(Text(top.ScoreLabel()), "0");
    EXPECT_EQ(Text(top.GoalNum()), "0/5");
    // The marks sit along the bar at the stars' share of the top score.
    const float w = top.ScoreBarW();
    ASSERT_GT(w, 0.0f);
    const float marks[] = {w * 0.25f, w * 0.5f, w};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(top.StarMark(i)->GetComponent<Engine::RectTransform>()->anchoredPosition().x, marks[i]);
        EXPECT_FALSE(Shown(top.Star(i)));
    }

    board.logic().AddScore(2500);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 3; ++frame) {
        board.game().Step(1);
        shown.push_back(Text(top.ScoreLabel()));
    }
    // The label climbs by 1000 a frame and the last step is cut to what is left: 2500 shows as
    // 1000, 2000, 2500.
    EXPECT_EQ(shown, (std::vector<std::string>{"1000", "2000", "2500"}));
    const auto* bar = top.ScoreBar()->GetComponent<Engine::Image>();
    EXPECT_LT(bar->fillAmount, 0.05f) << "the bar climbs a hundredth a frame";
    // 2500 of 4000 is 0.625, about 63 frames at a hundredth each, so 70 more frames are enough.
    // The tolerance below is just over one such step. The bar has then passed the marks at 0.25
    // and 0.5 but not the one at 1.
    board.game().Step(70);
    EXPECT_NEAR(bar->fillAmount, 2500.0f / 4000.0f, 0.0101f);
    EXPECT_TRUE(Shown(top.Star(0)));
    EXPECT_TRUE(Shown(top.Star(1)));
    EXPECT_FALSE(Shown(top.Star(2)));
    // The total becomes 6500 of 4000, a share of 1.625, which must be cut to 1. From 0.625 that is
    // about 38 more frames, within the 60 stepped.
    board.logic().AddScore(4000);
    board.game().Step(60);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f) << "never more than full";
    EXPECT_TRUE(Shown(top.Star(2)));

    // Six animals are reported against a goal of five, so the last one would show as 6/5 if the
    // label were not capped.
    for (int i = 0; i < 6; ++i) {
        Fire<GameFormCollectAnimalEventArgs>([](auto& e) { e.pos = {0.0f, 0.0f, 0.0f}; });
        board.game().Step(1);
    }
    board.game().StepSeconds(3.0f);
    EXPECT_EQ(Text(top.GoalNum()), "5/5") << "the goal label never passes the goal";

    // A new attempt starts the panel from nothing.
    ASSERT_TRUE(board.Restart());
    board.game().Step(2);
    EXPECT_EQ(Text(top.ScoreLabel()), "0");
    EXPECT_EQ(Text(top.GoalNum()), "0/5");
    EXPECT_FALSE(Shown(top.Star(0)));
    // The number behind the label has to be reset as well as its text, or the next count would
    // start from the old score.
    EXPECT_EQ(form.ShowScore(), 0);
}

// The fixture's first list says which skills the level has and the second how many charges fill
// them: here the second skill alone, with five charges. It sits at index 1 and answers to colour
// 2.
TEST(GameFormSkillButtons, TheBarFillsBySmallStepsAFullSkillPulsesAndAChargeWhileFullIsDropped) {
    BoardHarness board;
    LevelData level = BoardHarness::PairFixture({0, 1, 0, 0}, {3, 5, 5, 5});
    ASSERT_TRUE(board.ready() && board.EnterBoard(level) && board.Settle());
    GameSkillBtn& flash = *board.form()->SkillBtn(1);
    EXPECT_FALSE(Shown(board.form()->SkillBtn(0)->gameObject())) << "skills the level lacks are hidden";
    ASSERT_TRUE(Shown(flash.gameObject()));
    Fire<GameFormChargeSkillEventArgs>([](auto& e) { e.color = 2; });
    std::vector<float> bar;
    for (int frame = 0; frame < 6; ++frame) {
        board.game().Step(1);
        bar.push_back(flash.ShownPercent());
    }
    // One charge of five is a share of 0.2, reached in five steps of 0.04; the sixth frame must
    // add nothing.
    const std::vector<float> steps = {0.04f, 0.08f, 0.12f, 0.16f, 0.2f, 0.2f};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(bar[i], steps[i], 1e-5f) << "frame " << i;
    }
    EXPECT_FALSE(Shown(flash.FullImage()));
    Fire<GameFormFillSkillEventArgs>([](auto& e) { e.color = 2; });
    // At 0.04 a frame the remaining 0.8 takes 20 frames, so 30 leave the bar full and the full
    // look switched on.
    board.game().Step(30);
    EXPECT_TRUE(flash.IsFull());
    EXPECT_TRUE(Shown(flash.FullImage()));
    EXPECT_TRUE(Shown(flash.AniNode()));
    EXPECT_TRUE(flash.Pulsing());
    // The scale is sampled twice, 0.4 seconds apart, and has to differ. If the pulse's period
    // changes, keep this wait from being a whole number of periods, or the two samples would be
    // equal.
    const float scaleNow = flash.FullImage()->transform().localScale.x;
    board.game().StepSeconds(0.4f);
    EXPECT_NE(flash.FullImage()->transform().localScale.x, scaleNow) << "the full skill pulses";
    Fire<GameFormChargeSkillEventArgs>([](auto& e) { e.color = 2; });
    board.game().Step(2);
    // Five is the number this skill needs, so a charge that was kept would show here as six.
    EXPECT_EQ(flash.Charge(), 5) << "a charge while full is dropped";
    Fire<GameFormEmptyAllSkillsEventArgs>();
    board.game().Step(2);
    EXPECT_FALSE(flash.IsFull());
    EXPECT_FALSE(Shown(flash.FullImage()));
    EXPECT_FLOAT_EQ(flash.ShownPercent(), 0.0f);
}

// Both skills are present and uncharged, so outside a tutorial a tap on either could lead to the
// shop. That makes the first button's silence meaningful.
TEST(GameFormSkillButtons, ATutorialPointingAtOneButtonLetsOnlyItAnswerAndItsTapEndsTheTutorialFirst) {
    BoardHarness board;
    LevelData level = BoardHarness::PairFixture({1, 1, 0, 0}, {5, 5, 5, 5});
    ASSERT_TRUE(board.ready() && board.EnterBoard(level) && board.Settle());
    GameForm& form = *board.form();
    int ends = 0;
    int pointed = 0;
    // Declared after the two counters its handlers refer to, so it is destroyed before them.
    Framework::EventSubscriptions listen;
    listen.On<TextTeachEndEventArgs>([&](void*, TextTeachEndEventArgs&) { ++ends; });
    listen.On<TextTeachPosEventArgs>([&](void*, TextTeachPosEventArgs&) { ++pointed; });
    board.logic().Teaching = true;
    Fire<TextTeachTriggerEventArgs>([](auto& e) { e.trigger = "1_2"; });
    board.game().Step(2);
    EXPECT_EQ(pointed, 1) << "only the second button answers the trigger";
    EXPECT_TRUE(form.SkillBtn(1)->TeachGo());
    EXPECT_FALSE(form.SkillBtn(0)->TeachGo());

    // TapAt has checked that the button is on top at its place, so the missing reaction comes from
    // the button itself and not from something covering it.
    TapAt(board, form.SkillBtn(0)->gameObject());
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(Open(UIFormId::BuyBoosterForm)) << "the other button is dead during the tutorial";
    // This single tap has two effects to check: it reports the end of the tutorial, then carries
    // on as a normal press on a skill with no charge.
    TapAt(board, form.SkillBtn(1)->gameObject());
    board.game().Step(2);
    EXPECT_EQ(ends, 1);
    board.logic().Teaching = false;
    EXPECT_TRUE(Open(UIFormId::BuyBoosterForm)) << "then the tap goes on: an empty skill offers the shop";
}

// Follows the arch through both ways of folding, a tap beside it and the quit button, then tries
// to open it during a tutorial. The arch and the catcher behind it must show and hide together.
TEST(GameFormSettings, TheArchsQuitButtonOpensTheQuitDialogAndTheCatcherBehindItFoldsIt) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(BoardHarness::PairFixture()) && board.Settle());
    GameSettingWidget& setting = *board.form()->SettingWidget();
    EXPECT_FALSE(Shown(setting.BgButton()));
    TapAt(board, setting.SettingButton());
    board.game().StepSeconds(0.3f);
    EXPECT_TRUE(Shown(setting.Arch()));
    EXPECT_TRUE(Shown(setting.BgButton()));
    EXPECT_TRUE(setting.Arch()->GetComponent<Engine::Animator>()->IsInState("Show"));
    // A tap beside the arch folds it.
    const Engine::Vec2 beside{100.0f, 480.0f};
    // Tapped by plain coordinates, since the point is to hit no particular button; the catcher has
    // to take it before it can reach the board as a shot.
    board.game().Tap(beside.x, beside.y);
    board.game().Step(2);
    EXPECT_FALSE(Shown(setting.Arch()));
    EXPECT_FALSE(Shown(setting.BgButton()));
    EXPECT_FALSE(board.form()->ShotFlying()) << "the tap that folds shoots nothing";

    board.game().StepSeconds(0.6f); // the button's press motion holds it
    TapAt(board, setting.SettingButton());
    board.game().StepSeconds(0.6f);
    TapAt(board, setting.QuitButton());
    board.game().Step(2);
    EXPECT_TRUE(Open(UIFormId::GameQuitForm));
    EXPECT_FALSE(Shown(setting.Arch()));
    EXPECT_TRUE(setting.QuitShown());
    // The dialog is closed from outside the widget, so QuitShown can turn false only if the widget
    // learns of the closing.
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameQuitForm);
    board.game().Step(2);
    EXPECT_FALSE(setting.QuitShown()) << "its closing is heard";

    // The settings button does nothing during a tutorial or once the level is over.
    board.logic().Teaching = true;
    board.game().StepSeconds(0.5f);
    // The tap really reaches the button, as TapAt checks, so the arch stays folded because of the
    // Teaching flag and not because of a cover.
    TapAt(board, setting.SettingButton());
    EXPECT_FALSE(Shown(setting.Arch()));
    board.logic().Teaching = false;
}

TEST(GameFormAchievementToast, EachSetUpTeasesTheNearestAchievementTheLevelCanStillPush) {
    struct Case {
        const char* name;
        // Group and its counter. The groups' first targets: 2 stars 10, 3 levels 5, 4 bubbles 200, 5 skills 5,
        // 6 animals 20, 8 login days 30.
        std::vector<std::pair<int, std::int64_t>> progress;
        int shown; // the group on the toast, 0 for none
    };
    // The shares decide. 100 of 200 and 3 of 5 are too low, 160 of 200 is 0.8 and shows, and 18 of
    // 20 is 0.9 and beats it. Groups 3 and 8 stand at 0.8 and 0.83 and still stay silent, and 200
    // of 200 is already done.
    const std::vector<Case> cases = {
        {"nothing near", {{4, 100}, {5, 3}}, 0},        {"bubbles at four fifths", {{4, 160}}, 4},
        {"the nearest of two", {{4, 160}, {6, 18}}, 6}, {"levels and logins are never teased", {{3, 4}, {8, 25}}, 0},
        {"stars two short of ten", {{2, 8}}, 2},        {"a done one is the map's", {{4, 200}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness board;
        // The order matters: the table is loaded before Init, the entries are looked up after
        // Init, and their progress is written before EnterBoard, whose set-up chooses what to
        // tease.
        ASSERT_TRUE(board.ready() && LoadTable<DRAchievement>(board, "Achievement"));
        AchievementManager* manager = AchievementManager::Instance();
        manager->Init();
        for (const auto& [group, count] : c.progress) {
            const AchievementManager::Entry data = manager->GetCurrentDataByGroup(group);
            ASSERT_NE(data, nullptr) << group;
            data->progress = count;
        }
        ASSERT_TRUE(board.EnterBoard(BoardHarness::PairFixture()));
        AchievementBoard* toast = board.form()->AchievementToast();
        ASSERT_NE(toast, nullptr);
        // The delay runs first and the extra half second lets the toast finish sliding, so its
        // position can be checked below.
        board.game().StepSeconds(GameForm::kToastDelay + 0.5f);
        if (c.shown == 0) {
            EXPECT_FALSE(toast->IsShow());
            EXPECT_FALSE(Shown(toast->gameObject()));
            continue;
        }
        ASSERT_TRUE(toast->IsShow() && Shown(toast->gameObject()));
        // With two groups near their targets this tells which one won; visibility alone would pass
        // for the wrong one.
        EXPECT_EQ(toast->item()->data()->config.Group(), c.shown);
        EXPECT_FALSE(toast->item()->data()->show) << "a tease does not count as the announcement";
        EXPECT_NEAR(Engine::RectOf(toast->gameObject())->anchoredPosition().y, 0.0f, 0.5f) << "slid down";
        board.game().StepSeconds(3.0f);
        EXPECT_FALSE(toast->IsShow()) << "and gone again";
    }
}

} // namespace
} // namespace Korvani::Plinthra
