#include "frame/Utils.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestAdMediation.h"
#include "playerdata/UserDataManager.h"
#include "services/ads/GameAdManager.h"
#include "services/ads/IronSourceManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Engine::AdNoticeKind;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

HarnessOptions Fixed() {
    HarnessOptions o;
    o.fixedDelta = 0.02f;
    return o;
}

// The game booted with the scriptable mediation service, its wrapper started and the save at `level`.
struct AdWorld {
    explicit AdWorld(int level = 20) {
        Engine::SdkServices::SetAdMediation(ads);
        harness = std::make_unique<GameHarness>(Fixed());
        harness->Step(3);
        wrapperReady = IronSourceManager::Existing() != nullptr && ads->script()->initCalls == 1;
        auto data = Korvani::Plinthra::UserDataManager::Instance()->GetUserData();
        data->Level(level);
    }
    [[nodiscard]] std::shared_ptr<Korvani::Plinthra::UserData> Save() const {
        return Korvani::Plinthra::UserDataManager::Instance()->GetUserData();
    }

    std::shared_ptr<Engine::TestAdMediation> ads = std::make_shared<Engine::TestAdMediation>();
    std::unique_ptr<GameHarness> harness;
    bool wrapperReady = false;
};

struct RewardCase {
    const char* name;
    bool available;
    std::vector<AdNoticeKind> sequence;
    // The notice (index into `sequence`) on whose frame the grant runs; -1: never.
    int grantAt;
};

TEST(RewardedRule, GrantsOnceAtTheSecondOfBothNoticesOrNotAtAll) {
    using K = AdNoticeKind;
    const std::vector<RewardCase> cases = {
        {"rewarded before closed", true, {K::RewardedVideoOpened, K::RewardedVideoRewarded, K::RewardedVideoClosed}, 2},
        {"closed before rewarded", true, {K::RewardedVideoOpened, K::RewardedVideoClosed, K::RewardedVideoRewarded}, 2},
        {"closed only", true, {K::RewardedVideoOpened, K::RewardedVideoStarted, K::RewardedVideoClosed}, -1},
        {"show failed", true, {K::RewardedVideoShowFailed}, -1},
        {"never closed", true, {K::RewardedVideoOpened, K::RewardedVideoStarted, K::RewardedVideoRewarded}, -1},
        {"rewarded twice",
         true,
         {K::RewardedVideoOpened, K::RewardedVideoRewarded, K::RewardedVideoClosed, K::RewardedVideoRewarded,
          K::RewardedVideoClosed},
         2},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld world;
        ASSERT_TRUE(world.wrapperReady);
        world.ads->script()->videoAvailable = c.available;
        world.ads->script()->rewardedSequence = c.sequence;
        int grants = 0;
        int ends = 0;
        ASSERT_TRUE(GameAdManager::Instance()->IsRewardVideoLoaded());
        GameAdManager::Instance()->ShowRewardVideo([&grants] { ++grants; }, [&ends] { ++ends; });
        EXPECT_EQ(world.ads->script()->showRewardedCalls, 1);
        for (int i = 0; i < static_cast<int>(c.sequence.size()); ++i) {
            world.harness->Step();
            EXPECT_EQ(grants, c.grantAt >= 0 && i >= c.grantAt ? 1 : 0) << "after notice " << i;
        }
        // Every offer ends, with or without its closing notice.
        world.harness->StepSeconds(static_cast<float>(GameAdManager::kShowTimeoutSeconds) + 1.0f);
        EXPECT_EQ(grants, c.grantAt >= 0 ? 1 : 0);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(GameAdManager::Instance()->IsRewardedShowRunning());
    }
}

TEST(RewardedRule, NoVideoMeansNoShowAndTheOfferEndsAtOnce) {
    AdWorld world;
    world.ads->script()->videoAvailable = false;
    EXPECT_FALSE(GameAdManager::Instance()->IsRewardVideoLoaded());
    int grants = 0;
    int ends = 0;
    GameAdManager::Instance()->ShowRewardVideo([&grants] { ++grants; }, [&ends] { ++ends; });
    EXPECT_EQ(ends, 1);
    world.harness->Step(5);
    EXPECT_EQ(world.ads->script()->showRewardedCalls, 0);
    EXPECT_EQ(grants, 0);
}

struct GateCase {
    const char* name;
    int level;
    std::int64_t secondsSinceLastAd; // -1: no interstitial ever shown
    bool ready;
    bool shown;
};

TEST(InterstitialGate, ShowsOnlyPastTheStartLevelReadyAndAfterTheInterval) {
    const std::vector<GateCase> cases = {
        {"level 7", 7, -1, true, false},
        {"level 8, first ad", 8, -1, true, true},
        {"level 20, 60 s after the last", 20, 60, true, false},
        {"level 20, 120 s after the last", 20, 120, true, true},
        {"level 40, nothing ready", 40, -1, false, false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld world(c.level);
        world.ads->script()->interstitialReady = c.ready;
        if (c.secondsSinceLastAd >= 0) {
            world.Save()->LastAppResumeAdTime(Korvani::Plinthra::Utils::GetTimeNow() - c.secondsSinceLastAd);
        }
        const int loadsBefore = world.ads->script()->loadInterstitialCalls;
        int callbacks = 0;
        GameAdManager::Instance()->IsShowInterstitialAd(true, [&callbacks] { ++callbacks; });
        EXPECT_EQ(world.ads->script()->showInterstitialCalls, c.shown ? 1 : 0);
        EXPECT_EQ(callbacks, c.shown ? 0 : 1) << "the callback must wait for the close, or run at once";
        world.harness->Step(6);
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(GameAdManager::Instance()->IsInterstitialRunning());
        if (c.shown) {
            EXPECT_GE(world.ads->script()->loadInterstitialCalls, loadsBefore + 1) << "no load after the close";
            EXPECT_GE(world.Save()->LastAppResumeAdTime(), Korvani::Plinthra::Utils::GetTimeNow() - 1);
        }
    }
}

struct EndCase {
    const char* name;
    std::vector<AdNoticeKind> sequence;
};

TEST(InterstitialGate, TheWaitingFlowEndsOnceOnEveryOutcome) {
    using K = AdNoticeKind;
    const std::vector<EndCase> cases = {
        {"closed", {K::InterstitialOpened, K::InterstitialClosed}},
        {"show failed", {K::InterstitialShowFailed}},
        {"closed twice", {K::InterstitialOpened, K::InterstitialClosed, K::InterstitialClosed}},
        {"never closed", {K::InterstitialOpened}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld world;
        world.ads->script()->interstitialSequence = c.sequence;
        int callbacks = 0;
        GameAdManager::Instance()->IsShowInterstitialAd(false, [&callbacks] { ++callbacks; });
        ASSERT_EQ(world.ads->script()->showInterstitialCalls, 1);
        world.harness->StepSeconds(static_cast<float>(GameAdManager::kShowTimeoutSeconds) + 1.0f);
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(GameAdManager::Instance()->IsInterstitialRunning());
    }
}

} // namespace
