// The whole road a player takes, through the real game loop and real pointer events only: launch, Play, the
// story, the map, level 1's button, the entry dialog, the level aimed and shot until won, the win dialog,
// and back on the map with level 2 open, the marker walking to it and level 2's entry dialog opened by the
// walk. The same road in a real window when a display is there.
#include "support/MapPlayer.h"

#include "board/GameLogic.h"
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "levelscreens/EnterForm.h"
#include "levelscreens/GameWinForm.h"
#include "map/LevelBtn.h"
#include "map/MainForm.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace Korvani::Plinthra;
using namespace Plinthra::Test;

namespace {

float Distance(Engine::Vec3 a, Engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

EnterForm* Entry() {
    return dynamic_cast<EnterForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::EnterForm));
}

void WalkFromLaunchToLevelTwo(HarnessOptions options) {
    GameHarness h(options);
    ASSERT_TRUE(PlayFromTheLoginScreen(h)) << ShownForms();
    ASSERT_TRUE(ReadTheStory(h)) << ShownForms();
    h.StepSeconds(1.5f); // the marker's first placing and its unlock effect
    MainForm* map = Map();
    ASSERT_NE(map, nullptr);
    LevelBtn* one = map->Button(1);
    LevelBtn* two = map->Button(2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(one->Interactable());
    EXPECT_FALSE(two->Interactable()) << "level 2 is locked before level 1 is won";
    EXPECT_LT(Distance(map->UserNode()->transform().position(), one->gameObject()->transform().position()), 1.0f)
        << "the marker stands on level 1";

    ASSERT_TRUE(TapWhereShown(h, one->gameObject())) << "level 1's button is not under the finger";
    ASSERT_TRUE(h.StepUntil([] { return OnTop("EnterForm"); }, 120)) << ShownForms();
    h.Step(30);
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->level(), 1);
    const int livesBefore = UserDataManager::Instance()->GetUserData()->Life();
    ASSERT_TRUE(TapWhereShown(h, Entry()->enterBtn()->gameObject()));
    ASSERT_TRUE(h.StepUntil([] { return OnTop("GameForm"); }, 900)) << ShownForms();
    EXPECT_EQ(UserDataManager::Instance()->GetUserData()->Life(), livesBefore - 1) << "entering costs a life";

    ASSERT_TRUE(PlayTheLevelToAWin(h)) << ShownForms();
    ASSERT_TRUE(h.StepUntil([] { return OnTop("GameWinForm"); }, 1800)) << ShownForms();
    h.Step(40);
    auto* win = dynamic_cast<GameWinForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::GameWinForm));
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(TapWhereShown(h, win->nextBtn()->gameObject()));
    ASSERT_TRUE(h.StepUntil([] { return Map() != nullptr && OnTop("MainForm"); }, 900)) << ShownForms();
    EXPECT_EQ(UserDataManager::Instance()->GetUserData()->Life(), livesBefore) << "a win gives the life back";

    map = Map();
    two = map->Button(2);
    ASSERT_NE(two, nullptr);
    const Engine::Vec3 target = two->gameObject()->transform().position();
    float start = Distance(map->UserNode()->transform().position(), target);
    bool walked = false;
    bool unlockShown = false;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            const float now = Distance(map->UserNode()->transform().position(), target);
            walked = walked || (now > 1.0f && now < start - 1.0f);
            unlockShown = unlockShown || map->UnlockEffect()->activeInHierarchy();
            return OnTop("EnterForm");
        },
        900))
        << ShownForms();
    EXPECT_GT(start, 1.0f) << "the marker starts on level 1";
    EXPECT_TRUE(walked) << "the marker walks to level 2";
    EXPECT_TRUE(unlockShown) << "level 2's unlock effect shows";
    EXPECT_TRUE(two->Interactable());
    EXPECT_LT(Distance(map->UserNode()->transform().position(), target), 1.0f) << "the marker stands on level 2";
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->level(), 2) << "the walk opens level 2's entry dialog";
    EXPECT_EQ(UserDataManager::Instance()->GetUserData()->Level(), 2);
}

TEST(LevelRoad, FromLaunchThroughLevelOneToLevelTwosEntry) {
    WalkFromLaunchToLevelTwo({});
}

// Needs a display (Xvfb): runs when PLINTHRA_WINDOW_TESTS=1 is in the environment.
TEST(LevelRoadWindow, FromLaunchThroughLevelOneToLevelTwosEntry) {
    const char* enabled = std::getenv("PLINTHRA_WINDOW_TESTS");
    if (enabled == nullptr || std::string(enabled) != "1") {
        GTEST_SKIP() << "window tests are off (set PLINTHRA_WINDOW_TESTS=1 under a display)";
    }
    HarnessOptions options;
    options.window = true;
    WalkFromLaunchToLevelTwo(options);
}

} // namespace

namespace {

// The map of all levels scrolled from its foot to its top by drags, in a real window: every section's picture
// comes into view on the way. bench/map-memory measures the peak memory of this run.
TEST(LevelRoadWindow, TheWholeMapScrolledByDrags) {
    const char* enabled = std::getenv("PLINTHRA_WINDOW_TESTS");
    if (enabled == nullptr || std::string(enabled) != "1") {
        GTEST_SKIP() << "window tests are off (set PLINTHRA_WINDOW_TESTS=1 under a display)";
    }
    HarnessOptions options;
    options.window = true;
    GameHarness h(options);
    ASSERT_TRUE(PlayFromTheLoginScreen(h)) << ShownForms();
    ASSERT_TRUE(ReadTheStory(h)) << ShownForms();
    h.StepSeconds(1.5f);
    MainForm* map = Map();
    ASSERT_NE(map, nullptr);
    const int last = map->LevelButtons().rbegin()->first;
    for (int drag = 0; drag < 60; ++drag) {
        h.PointerDown(270, 200);
        for (int y = 200; y <= 800; y += 60) {
            h.PointerMove(270, static_cast<float>(y));
            h.Step(1);
        }
        h.PointerUp(270, 800);
        h.Step(20);
    }
    const Engine::Vec3 top = map->Button(last)->gameObject()->transform().position();
    EXPECT_GT(top.y, -500.0f) << "the last level comes into view";
}

} // namespace
