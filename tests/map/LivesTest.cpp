// Lives on the game's fixed clock through the real game loop: regeneration and its carried overshoot, the
// five-life cap, unlimited periods, clocks set back or forward by days, a restart of the game between, the
// life gate on the map and the life shop's refill and video.
#include "support/MapPlayer.h"

#include "forms/UIExtension.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "frame/Utils.h"
#include "map/BuyLifeForm.h"
#include "map/LevelBtn.h"
#include "map/LifeManager.h"
#include "map/MainForm.h"
#include "map/MapEvents.h"
#include "platform/core/WallClock.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestAdMediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/ads/GameAdManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

using namespace Korvani::Plinthra;
using namespace Plinthra::Test;

namespace {

constexpr std::int64_t kStart = 1'700'000'000; // a fixed day, in Unix seconds
constexpr std::int64_t kDay = 86'400;

// The device's wall clock, moved by the test. The game reads it when it starts (without a game server its
// clock is the device's) and counts on in its own time meanwhile.
struct FixedClock {
    // Shared because the clock source keeps its own copy of the pointer: it can still be called
    // after this struct is gone.
    std::shared_ptr<std::atomic<std::int64_t>> now = std::make_shared<std::atomic<std::int64_t>>(kStart);
    FixedClock() { Install(); }
    // Again after a harness has gone: each one leaves the device clock as it found it.
    void Install() const {
        auto at = now;
        // The source answers in milliseconds while the tests count in seconds, so 1,700,000,000
        // becomes 1,700,000,000,000.
        Engine::WallClock::SetSource([at] { return at->load() * 1000; });
    }
    void Set(std::int64_t seconds) const { now->store(seconds); }
};

std::shared_ptr<UserData> Save() {
    return UserDataManager::Instance()->GetUserData();
}

// Boots to the map past the story, on the clock.
std::unique_ptr<GameHarness> OnTheMap(HarnessOptions options = {}) {
    // Returns a value, so it uses EXPECT where the tests use ASSERT: a failed boot is recorded,
    // and the harness still comes back to the caller.
    auto h = std::make_unique<GameHarness>(options);
    EXPECT_TRUE(PlayFromTheLoginScreen(*h)) << ShownForms();
    // A save above level 1 skips the wait altogether. At level 1 the story gets 120 steps to
    // appear, and if it doesn't the boot simply goes on, which lets a second start on the same
    // save use this helper too.
    if (Save()->Level() <= 1 && h->StepUntil([] { return OnTop("StoryForm"); }, 120)) {
        EXPECT_TRUE(ReadTheStory(*h)) << ShownForms();
    }
    h->StepSeconds(1.5f);
    return h;
}

// Each case's times are set back from the game's now, as if that long had passed (or, for a clock set back,
// as if the period began after now).
TEST(Lives, RegenerationCapAndClockChangesOnTheGamesClock) {
    struct Case {
        const char* name;
        int lives;
        std::int64_t consumedAgo; // 0: none recorded
        int livesAfter;
        std::int64_t consumedAfterAgo; // 0: none
    };
    // A period is 1800 s. In the first case 4000 s hold two whole periods, 3600 s, so two lives
    // come back and the remaining 400 s count towards the next. In the last case the recorded time
    // lies three days ahead of now; lives are still missing afterwards, so its final 0 means a
    // period that starts at now, not an empty record.
    const Case cases[] = {
        {"two lives, 4000 s on: two more and the overshoot carried", 2, 4000, 4, 400},
        {"four lives, one period on: full", 4, 1800, 5, 0},
        {"one life, within the period: nothing yet", 1, 1790, 1, 1790},
        {"no period recorded with lives missing: caught up as overdue", 2, 0, 5, 0},
        {"the clock set forward by ten days: full, never more", 0, 10 * kDay, 5, 0},
        {"the clock set back by three days: the period starts again now", 3, -3 * kDay, 3, 0},
    };
    FixedClock clock;
    auto h = OnTheMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto save = Save();
        // Read before the save is changed, because both the recorded time and the expected one are
        // offsets from this moment.
        const std::int64_t now = Utils::GetTimeNow();
        save->UnlimitedLife(false);
        save->Life(c.lives);
        // The save marks "no period running" with -1, so the table's 0 is translated here; a
        // negative offset gives a time in the future.
        save->LifeConsumeTime(c.consumedAgo == 0 ? -1 : now - c.consumedAgo);
        Framework::Events()->Fire(nullptr, UpdateLifeEventArgs::Acquire());
        // Waiting 1.2 s takes in one tick wherever in its second it falls. It also keeps the 1790
        // s case at about 1791 s, still short of a whole period.
        h->StepSeconds(1.2f); // the manager's one-second tick
        EXPECT_EQ(save->Life(), c.livesAfter);
        // At the cap no period may be left running, otherwise a later spend would inherit an old
        // start time.
        if (c.livesAfter >= Config::LifeTotal) {
            EXPECT_EQ(save->LifeConsumeTime(), -1);
        } else {
            // The game's clock has run on for a moment meanwhile.
            EXPECT_NEAR(static_cast<double>(save->LifeConsumeTime()), static_cast<double>(now - c.consumedAfterAgo),
                        2.0);
        }
        MainForm* map = Map();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->LifeNumLabel()->text, std::to_string(c.livesAfter)) << "the map's life count follows";
        const std::string countdown = map->LifeTimeLabel()->text;
        if (c.livesAfter >= Config::LifeTotal) {
            EXPECT_EQ(countdown, "Full");
        } else {
            // The length is checked first because the comparison below is between texts: it
            // follows the order of time only while both sides are zero-padded to mm:ss. The first
            // case leaves 1800 - 400 = 1400 s, about 23:20, which sorts below 30:00.
            ASSERT_EQ(countdown.size(), 5u) << countdown;
            EXPECT_NE(countdown.front(), '-') << "no count below zero: " << countdown;
            EXPECT_LE(countdown, std::string("30:00")) << "never more than one period: " << countdown;
        }
    }
}

TEST(Lives, SpendingStartsAPeriodOnlyFromFullAndUnlimitedLivesCostNothing) {
    FixedClock clock;
    auto h = OnTheMap();
    LifeManager* lives = LifeManager::Instance();
    auto save = Save();
    ASSERT_EQ(save->Life(), 5);
    // No step runs between this reading and the spend, so the recorded start can be compared
    // exactly.
    const std::int64_t spent = Utils::GetTimeNow();
    lives->AddUserLife(-1, false, true);
    EXPECT_EQ(save->Life(), 4);
    EXPECT_EQ(save->LifeConsumeTime(), spent) << "spending from full starts a period now";
    // Two seconds pass so that a period wrongly started again by the second spend would show a
    // different time.
    h->StepSeconds(2.0f);
    lives->AddUserLife(-1, false, true);
    EXPECT_EQ(save->Life(), 3);
    EXPECT_EQ(save->LifeConsumeTime(), spent) << "a running period is kept";
    // Three lives less nine would be -6 and stops at 0; nine more from there would be 9 and stops
    // at 5.
    lives->AddUserLife(-9, false, true);
    EXPECT_EQ(save->Life(), 0) << "never below zero";
    lives->AddUserLife(9, false, true);
    EXPECT_EQ(save->Life(), 5) << "never above five";

    // 60 minutes won while 10 remain of a running unlimited period: 70 from now.
    lives->SetUnlimitedLife(20, true);
    // Moving the start back is how the test lets ten of the twenty minutes pass without stepping
    // through them. The ten left plus the sixty won make 70 * 60 = 4200 s.
    save->UnlimitedLifeStartTM(save->UnlimitedLifeStartTM() - 10 * 60);
    const std::int64_t won = Utils::GetTimeNow();
    lives->SetUnlimitedLife(60, true);
    EXPECT_NEAR(LifeManager::UnlimitedLeft(*save, won), 70 * 60, 2);
    lives->AddUserLife(-1, false, true);
    EXPECT_EQ(save->Life(), 5) << "entering a level costs nothing while unlimited";
    h->StepSeconds(1.2f);
    MainForm* map = Map();
    EXPECT_TRUE(map->LifeUnlimit()->activeInHierarchy());
    // About 1.2 s of the 4200 are gone, which reads near 01:09:58; the prefix accepts 01:09:50 to
    // 01:09:59.
    EXPECT_TRUE(map->LifeTimeLabel()->text.starts_with("01:09:5")) << map->LifeTimeLabel()->text;
    // The period runs out.
    save->UnlimitedLifeStartTM(save->UnlimitedLifeStartTM() - 70 * 60);
    // The start now lies a further 4200 s back with slightly less than that remaining, so the next
    // tick finds the period over. It must clear the flag and both times and leave the lives full.
    h->StepSeconds(1.2f);
    EXPECT_FALSE(save->UnlimitedLife());
    EXPECT_EQ(save->Life(), 5);
    EXPECT_EQ(save->UnlimitedLifeTM(), -1);
    EXPECT_EQ(save->LifeConsumeTime(), -1);
    EXPECT_FALSE(map->LifeUnlimit()->activeInHierarchy());
    EXPECT_EQ(map->LifeTimeLabel()->text, "Full");
}

TEST(Lives, RegenerateAcrossARestartAndKeepLevelAndDiamonds) {
    FixedClock clock;
    // The save lives in a subfolder, so the temporary folder itself is the parent that is removed
    // at the end.
    const std::filesystem::path data = GameHarness::MakeTempDir("plinthra-lives") / "data";
    HarnessOptions options;
    options.dataDir = data;
    {
        auto h = OnTheMap(options);
        Save()->Gold(37);
        LifeManager::Instance()->AddUserLife(-3, false, true);
        ASSERT_EQ(Save()->Life(), 2);
        // The first game is ended as a player would end it, by closing the window, with one step
        // for the loop to see it before the shutdown. The second start then reads what this one
        // left in the data folder.
        h->CloseWindow();
        h->Step();
        h->Shutdown();
    }
    // The first harness has put the device clock back, so the source is installed again, and it
    // has to happen before the next start because that is when the game reads it.
    clock.Install();
    clock.Set(kStart + 4000);
    auto h = OnTheMap(options);
    // Fetched again: the save object must come from the second game, loaded from the folder, not
    // from the first.
    auto save = Save();
    EXPECT_EQ(save->Level(), 1);
    EXPECT_EQ(save->Gold(), 37);
    EXPECT_EQ(save->Life(), 4) << "two lives came back while the game was closed";
    // Of the 4000 s, 3600 paid for two lives, which leaves 1400 s, or 23:20. Checking the minutes
    // alone allows for the seconds both boots take.
    EXPECT_TRUE(Map()->LifeTimeLabel()->text.starts_with("23:"))
        << "the next one in about 1400 s, not " << Map()->LifeTimeLabel()->text;
    // The game has to be gone before its data folder is deleted.
    h.reset();
    std::filesystem::remove_all(data.parent_path());
}

// Null when the shop isn't open, so callers assert on it before use.
BuyLifeForm* Shop() {
    return dynamic_cast<BuyLifeForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::BuyLifeForm));
}

TEST(Lives, WithoutALifeTheLevelButtonOpensTheShopWhoseRefillCostsTenDiamonds) {
    FixedClock clock;
    auto h = OnTheMap();
    auto save = Save();
    // Spending all five from full also starts a period, which is why the shop's countdown below
    // stands at 30:00 or just under it.
    LifeManager::Instance()->AddUserLife(-5, false, true);
    save->Gold(9);
    h->Step(2);
    ASSERT_TRUE(TapWhereShown(*h, Map()->Button(1)->gameObject()));
    ASSERT_TRUE(h->StepUntil([] { return OnTop("BuyLifeForm"); }, 120)) << ShownForms();
    h->StepSeconds(1.0f);
    BuyLifeForm* shop = Shop();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(UIExtension::GetUIForm(GameEntry::UI, UIFormId::EnterForm)) << "no entry without a life";
    EXPECT_EQ(shop->num()->text, "0");
    EXPECT_TRUE(shop->time()->text == "30:00" || shop->time()->text.starts_with("29:5")) << shop->time()->text;
    ASSERT_TRUE(shop->buyBtn()->gameObject()->activeInHierarchy());
    ASSERT_TRUE(TapWhereShown(*h, shop->buyBtn()->gameObject()));
    h->StepSeconds(0.5f);
    EXPECT_EQ(save->Life(), 0) << "nine diamonds buy nothing";
    EXPECT_EQ(save->Gold(), 9);
    EXPECT_TRUE(OnTop("BuyLifeForm")) << "the shop stays";
    // The same open shop is used again with one diamond more, so the price boundary is tested from
    // both sides: 9 is refused, 10 leaves 0.
    save->Gold(10);
    h->StepSeconds(0.5f);
    ASSERT_TRUE(TapWhereShown(*h, shop->buyBtn()->gameObject()));
    EXPECT_TRUE(h->StepUntil([] { return !OnTop("BuyLifeForm"); }, 120)) << "the shop closes after a refill";
    EXPECT_EQ(save->Life(), 5);
    EXPECT_EQ(save->Gold(), 0);
    EXPECT_EQ(save->LifeConsumeTime(), -1);
    EXPECT_EQ(Map()->LifeNumLabel()->text, "5");
}

TEST(Lives, TheShopShowsWhatTheLivesHeldAllow) {
    struct Case {
        const char* name;
        int lives;
        bool unlimited;
        // The expected visibility of the shop's parts; time stands for both the countdown and its
        // caption. The last flag holds only while no video is offered, because the offer takes the
        // tip's place.
        bool time, buy, ask, unlimit, num, tipUnlessVideo;
        const char* tipText;
    };
    const Case cases[] = {
        {"none left, no video", 0, false, true, true, true, false, true, true, "Lives:"},
        {"some left", 3, false, true, false, true, false, true, true, "Lives:"},
        {"full and unlimited", 5, true, false, false, true, true, false, true, "You have unlimited lives. Enjoy!"},
        {"full", 5, false, false, false, false, false, true, true, "Your lives are full!"},
    };
    FixedClock clock;
    auto h = OnTheMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto save = Save();
        save->Life(c.lives);
        save->UnlimitedLife(c.unlimited);
        save->UnlimitedLifeTM(c.unlimited ? 600 : -1);
        // The unlimited period is 600 s from the clock's start, so the case relies on the boot and
        // the earlier cases taking less than that.
        save->UnlimitedLifeStartTM(c.unlimited ? kStart : -1);
        // With lives missing, a period is recorded so that the count stays as set: with none, the
        // game would treat it as overdue and fill the lives up.
        save->LifeConsumeTime(c.lives < 5 ? kStart : -1);
        ASSERT_TRUE(TapWhereShown(*h, Map()->LifeBtn()->gameObject())) << ShownForms();
        ASSERT_TRUE(h->StepUntil([] { return OnTop("BuyLifeForm"); }, 120)) << ShownForms();
        h->StepSeconds(1.0f);
        BuyLifeForm* shop = Shop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->time()->gameObject()->activeSelf(), c.time);
        EXPECT_EQ(shop->timeTip()->gameObject()->activeSelf(), c.time);
        EXPECT_EQ(shop->buyBtn()->gameObject()->activeSelf(), c.buy);
        EXPECT_EQ(shop->askBtn()->gameObject()->activeSelf(), c.ask);
        EXPECT_EQ(shop->unlimit()->activeSelf(), c.unlimit);
        EXPECT_EQ(shop->num()->gameObject()->activeSelf(), c.num);
        EXPECT_EQ(shop->tip()->text, c.tipText);
        // The video offer only with no life left, a video loaded and none watched for a life lately.
        const bool video = c.lives == 0 && GameAdManager::Instance()->IsRewardVideoLoaded() &&
                           LifeManager::Instance()->IsLifeUseupRewardVideoCDTimeReached();
        EXPECT_EQ(shop->adBtn()->gameObject()->activeSelf(), video);
        EXPECT_EQ(shop->tip()->gameObject()->activeSelf(), c.tipUnlessVideo && !video);
        ASSERT_TRUE(TapWhereShown(*h, shop->closeBtn()->gameObject()));
        // The next case taps the life button on the map, so the map has to be on top again first.
        ASSERT_TRUE(h->StepUntil([] { return OnTop("MainForm"); }, 120)) << ShownForms();
        h->Step(20);
    }
}

// One life for a watched video when none is left, then no second one until 1800 s have passed.
TEST(Lives, TheShopGivesOneLifeForAVideoAndNoSecondWithinHalfAnHour) {
    FixedClock clock;
    auto ads = std::make_shared<Engine::TestAdMediation>();
    ads->script()->videoAvailable = true;
    // Set before the boot, so that the game starts with an ad service that has a video to show.
    Engine::SdkServices::SetAdMediation(ads);
    auto h = OnTheMap();
    auto save = Save();
    LifeManager::Instance()->AddUserLife(-5, false, true);
    h->Step(2);
    ASSERT_TRUE(TapWhereShown(*h, Map()->LifeBtn()->gameObject()));
    ASSERT_TRUE(h->StepUntil([] { return OnTop("BuyLifeForm"); }, 120)) << ShownForms();
    h->StepSeconds(1.0f);
    BuyLifeForm* shop = Shop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->adBtn()->gameObject()->activeInHierarchy()) << "a video is offered at no lives";
    EXPECT_FALSE(shop->tip()->gameObject()->activeSelf());
    const std::int64_t watched = Utils::GetTimeNow();
    ASSERT_TRUE(TapWhereShown(*h, shop->adBtn()->gameObject()));
    ASSERT_TRUE(h->StepUntil([&] { return save->Life() == 1; }, 600)) << ShownForms();
    EXPECT_NEAR(static_cast<double>(save->LifeUseupRewardVideoPlayTM()), static_cast<double>(watched), 2.0);
    EXPECT_EQ(ads->script()->showRewardedCalls, 1);
    h->StepSeconds(1.0f);
    // Back to no lives, so that the lives held no longer explain a hidden video button and the
    // waiting time alone can.
    LifeManager::Instance()->AddUserLife(-1, false, true);
    h->StepSeconds(1.0f);
    EXPECT_FALSE(shop->adBtn()->gameObject()->activeSelf()) << "no second video life within 1800 s";
    EXPECT_TRUE(shop->tip()->gameObject()->activeSelf());
}

} // namespace
