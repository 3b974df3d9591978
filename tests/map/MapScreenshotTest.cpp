// The map drawn with the game's sprites at level 1, mid-map with cleared levels and their stars, at an
// episode lock, and the life shop; kept as map-*.png in the build folder for review. Each picture is checked
// for what a player must see there: the buttons' looks by state, the stars, the lock, the shop over the map.
#include "support/MapPlayer.h"

#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "map/LevelBtn.h"
#include "map/LifeManager.h"
#include "map/MainForm.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace Korvani::Plinthra;
using namespace Plinthra::Test;

namespace {

bool Inside(const Engine::GameObject* node) {
    const auto* rect = node->GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
        return false;
    }
    Engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const Engine::CameraView view = Map()->gameObject()->GetComponent<Engine::Canvas>()->rootCanvas()->view();
    const Engine::Vec2 a = view.WorldToScreen(corners[0]);
    return a.x >= 0 && a.x <= 540 && a.y >= 0 && a.y <= 960;
}

std::string SpriteOf(const LevelBtn* button) {
    const auto* image = button->gameObject()->GetComponent<Engine::Image>();
    return image != nullptr && image->sprite != nullptr ? image->sprite->key : std::string();
}

int ShownStars(const LevelBtn* button) {
    int n = 0;
    for (const auto& star : button->stars) {
        n += star.Get() != nullptr && star.Get()->activeInHierarchy() ? 1 : 0;
    }
    return n;
}

// The player stands at `level` with stars on the levels below it.
void StandAt(GameHarness& h, int level) {
    auto save = UserDataManager::Instance()->GetUserData();
    for (int i = 1; i < level; ++i) {
        UserDataManager::Instance()->SetLevelStar(i, 1 + i % 3);
    }
    save->Level(level);
    Framework::Events()->Fire(nullptr, MainFormRefreshEventArgs::Acquire());
    h.StepSeconds(1.5f);
}

TEST(MapScreenshots, LevelOneMidMapAnEpisodeLockAndTheLifeShop) {
    HarnessOptions options;
    options.render = true;
    GameHarness h(options);
    ASSERT_TRUE(PlayFromTheLoginScreen(h)) << ShownForms();
    ASSERT_TRUE(ReadTheStory(h)) << ShownForms();
    h.StepSeconds(1.5f);
    MainForm* map = Map();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(h.runtime().SaveScreenshot("map-level1.png"));
    EXPECT_TRUE(Inside(map->Button(1)->gameObject())) << "the map opens on level 1";
    EXPECT_EQ(SpriteOf(map->Button(1)), "dtgk_ludian_guoguan_1");
    EXPECT_EQ(SpriteOf(map->Button(2)), "dtgk_ludian_weikaiqi_2") << "level 2 is locked";

    StandAt(h, 12);
    EXPECT_TRUE(h.runtime().SaveScreenshot("map-mid.png"));
    EXPECT_TRUE(Inside(map->Button(12)->gameObject())) << "the map centres on the player's level";
    EXPECT_EQ(ShownStars(map->Button(10)), 1 + 10 % 3);
    EXPECT_EQ(ShownStars(map->Button(12)), 0);
    EXPECT_LT(ShownStars(map->Button(13)), 1);

    StandAt(h, 46);
    EXPECT_TRUE(h.runtime().SaveScreenshot("map-lock.png"));
    ASSERT_NE(map->Lock(1), nullptr);
    EXPECT_TRUE(Inside(map->Lock(1))) << "the first episode lock stands before level 46";

    LifeManager::Instance()->AddUserLife(-5, false, true);
    h.Step(2);
    ASSERT_TRUE(TapWhereShown(h, map->Button(46)->gameObject()));
    ASSERT_TRUE(h.StepUntil([] { return OnTop("BuyLifeForm"); }, 120)) << ShownForms();
    h.StepSeconds(1.0f);
    EXPECT_TRUE(h.runtime().SaveScreenshot("map-life-shop.png"));
}

} // namespace
