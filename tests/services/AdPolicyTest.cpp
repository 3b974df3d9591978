/*
 * Runs the game's ad manager against a scriptable mediation service and checks when a reward is
 * granted, when an interstitial is shown and that a waiting caller is released exactly once. A
 * world installs the service before it boots the harness; the test then sets availability and the
 * notice sequence in the service's script, makes a request and steps frames so that the notices
 * arrive. The last test plays from the login screen to the map and sends the app to the background
 * and back. The save, the resume flag and the managers are reached through global access, so the
 * tests set the values they depend on before a request.
 */
#include "forms/UIExtension.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/Utils.h"
#include "frame/procedure/ProcedureMain.h"
#include "platform/core/Random.h"
#include "platform/scene/World.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestAdMediation.h"
#include "platform/sdk/TestEventAnalytics.h"
#include "platform/ui/Button.h"
#include "playerdata/LoginForm.h"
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

// A fixed frame of 0.02 s ties frame counts to game time: one second is 50 frames, however fast
// the machine runs.
HarnessOptions Fixed() {
    HarnessOptions o;
    o.fixedDelta = 0.02f;
    return o;
}

// The game booted with the scriptable mediation service, its wrapper started and the save at `level`.
struct AdWorld {
    // The service is installed before the harness boots the game, so that the start-up code finds
    // this one. The level is written last, because the save is reached through a manager of the
    // booted game.
    explicit AdWorld(int level = 20) {
        Engine::SdkServices::SetAdMediation(ads);
        harness = std::make_unique<GameHarness>(Fixed());
        harness->Step(3);
        // Kept as a flag because a gtest ASSERT returns from its function and cannot be used in a
        // constructor; the test body can assert it instead.
        wrapperReady = IronSourceManager::Existing() != nullptr && ads->script()->initCalls == 1;
        auto data = Korvani::Plinthra::UserDataManager::Instance()->GetUserData();
        data->Level(level);
    }
    [[nodiscard]] std::shared_ptr<Korvani::Plinthra::UserData> Save() const {
        return Korvani::Plinthra::UserDataManager::Instance()->GetUserData();
    }

    // Declared before the harness, so it is destroyed after it and the service is still held here
    // while the game goes down.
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

// A grant needs both the rewarded and the closed notice, in either order, and runs on the frame of
// the later one. For opened, closed, rewarded the grant count is 0 after notices 0 and 1 and
// becomes 1 after notice 2. In "rewarded twice" the second pair, on notices 3 and 4, must leave it
// at 1.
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
        // The script delivers one notice per frame, so after step i the notices up to index i have
        // arrived.
        for (int i = 0; i < static_cast<int>(c.sequence.size()); ++i) {
            world.harness->Step();
            // The test for a negative index has to come first: with -1, "i >= grantAt" alone would
            // hold on every frame and expect a grant.
            EXPECT_EQ(grants, c.grantAt >= 0 && i >= c.grantAt ? 1 : 0) << "after notice " << i;
        }
        // Every offer ends, with or without its closing notice.
        world.harness->StepSeconds(static_cast<float>(GameAdManager::kShowTimeoutSeconds) + 1.0f);
        EXPECT_EQ(grants, c.grantAt >= 0 ? 1 : 0);
        // Checked only past the timeout, so that "never closed", which has neither a closing nor a
        // failure notice, must have ended by then as well.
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
    // No frame has been stepped since the request, so the end callback has to run inside the call
    // itself. The frames after it show that no show or grant follows later.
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

// Level 7 is refused and level 8 accepted with an ad ready in both, which places the start level
// at 8. At level 20 a last ad 60 s ago still blocks the next one, while 120 s ago is long enough.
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
        // For -1 the save keeps the state it has after boot; otherwise the last ad is moved into
        // the past, so 60 stores the present time less 60 seconds.
        if (c.secondsSinceLastAd >= 0) {
            world.Save()->LastAppResumeAdTime(Korvani::Plinthra::Utils::GetTimeNow() - c.secondsSinceLastAd);
        }
        // Loads made during start-up are already counted, so the later check compares against this
        // number rather than zero.
        const int loadsBefore = world.ads->script()->loadInterstitialCalls;
        int callbacks = 0;
        GameAdManager::Instance()->IsShowInterstitialAd(true, [&callbacks] { ++callbacks; });
        EXPECT_EQ(world.ads->script()->showInterstitialCalls, c.shown ? 1 : 0);
        EXPECT_EQ(callbacks, c.shown ? 0 : 1) << "the callback must wait for the close, or run at once";
        // The interstitial sequence is left at the script's default here, and six frames must be
        // enough for it to open and close. A refused request must not call back a second time in
        // those frames.
        world.harness->Step(6);
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(GameAdManager::Instance()->IsInterstitialRunning());
        if (c.shown) {
            EXPECT_GE(world.ads->script()->loadInterstitialCalls, loadsBefore + 1) << "no load after the close";
            // One second of slack covers the clock ticking over between the two readings. In the
            // 120 s case the old value would fail this, so the show must have stored a new time.
            EXPECT_GE(world.Save()->LastAppResumeAdTime(), Korvani::Plinthra::Utils::GetTimeNow() - 1);
        }
    }
}

struct EndCase {
    const char* name;
    std::vector<AdNoticeKind> sequence;
};

// Covers a normal close, a failed show, a repeated close and a close that never comes. The caller
// continues its flow in the callback, so a missing call would leave it waiting and a second one
// would continue it twice.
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
        // A refused request calls back at once, so without this check the rest could pass although
        // no ad was shown.
        ASSERT_EQ(world.ads->script()->showInterstitialCalls, 1);
        // Stepping past the timeout releases "never closed"; for the other cases it shows that the
        // timeout does not call back again after a flow has ended.
        world.harness->StepSeconds(static_cast<float>(GameAdManager::kShowTimeoutSeconds) + 1.0f);
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(GameAdManager::Instance()->IsInterstitialRunning());
    }
}

TEST(InterstitialGate, ALevelEndWhileAnInterstitialRunsWaitsForItsCloseAlongWithTheFirstFlow) {
    AdWorld world;
    world.ads->script()->interstitialSequence = {AdNoticeKind::InterstitialOpened, AdNoticeKind::InterstitialClosed};
    int first = 0;
    int second = 0;
    GameAdManager::Instance()->IsShowInterstitialAd(false, [&first] { ++first; });
    // The second request only tests the waiting path if the first ad is still running when it is
    // made.
    ASSERT_TRUE(GameAdManager::Instance()->IsInterstitialRunning());
    GameAdManager::Instance()->IsShowInterstitialAd(true, [&second] { ++second; });
    EXPECT_EQ(second, 0) << "it waits for the ad on screen";
    world.harness->StepSeconds(static_cast<float>(GameAdManager::kShowTimeoutSeconds) + 1.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The second caller is released by the first ad's end and does not start an ad of its own
    // afterwards.
    EXPECT_EQ(world.ads->script()->showInterstitialCalls, 1);
}

struct ProbabilityCase {
    const char* name;
    bool won;
    int level;
    int probability;
};

// The probability is a percentage, so 200 requests are expected to give twice that number of
// shows, with a tolerance of 20 either way. A probability of 50, for instance, would accept 80 to
// 120 shows.
TEST(InterstitialGate, ASeededRunShowsAsOftenAsThePlacesProbabilitySays) {
    const std::vector<ProbabilityCase> cases = {
        {"a failed level", false, 20, Config::GameFailInterstitialProbability},
        {"a won level up to level 35", true, 35, Config::GameWinInterstitialProbability2},
        {"a won level from level 36", true, 36, Config::GameWinInterstitialProbability3},
    };
    constexpr int kRuns = 200;
    for (const ProbabilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld world(c.level);
        // Seeded after the boot, so random numbers drawn during start-up do not shift the sequence
        // and a run can be repeated.
        Engine::Random::Seed(20261228);
        int callbacks = 0;
        for (int i = 0; i < kRuns; ++i) {
            // Every level end past the gate: the draw alone decides.
            world.Save()->LastAppResumeAdTime(-1);
            GameAdManager::Instance()->IsShowInterstitialAd(c.won, [&callbacks] { ++callbacks; });
            // Four frames let a shown ad finish; otherwise the next request would join the running
            // ad instead of making its own draw.
            world.harness->Step(4);
        }
        // Each request must call back once, whether its draw showed an ad or not.
        EXPECT_EQ(callbacks, kRuns);
        EXPECT_NEAR(world.ads->script()->showInterstitialCalls, kRuns * c.probability / 100.0, kRuns * 0.1);
    }
}

// The game played from the login screen to the map, where a return from the background may show an
// interstitial.
struct ResumeWorld {
    // Both services are installed before the boot. The wait for the login form is bounded, and its
    // result is kept for the test to assert.
    ResumeWorld() {
        Engine::SdkServices::SetAdMediation(ads);
        Engine::SdkServices::SetAnalytics(analytics);
        harness = std::make_unique<GameHarness>(Fixed());
        atLogin = harness->StepUntil(
            [] {
                return Korvani::Plinthra::UIExtension::GetUIForm(Korvani::Plinthra::GameEntry::UI,
                                                                 Korvani::Plinthra::UIFormId::LoginForm) != nullptr;
            },
            1500);
        harness->Step(30);
    }
    // The harness is destroyed by hand so that the game shuts down while its services are still
    // installed. Left to member destruction, it would go only after the reset.
    ~ResumeWorld() {
        harness.reset();
        Engine::SdkServices::Reset();
    }
    // Returns false if the login form is not open, the tap fails or the main procedure is not
    // reached within the limit; each later part runs only if the one before it succeeded.
    bool Play() {
        auto* login = dynamic_cast<Korvani::Plinthra::LoginForm*>(Korvani::Plinthra::UIExtension::GetUIForm(
            Korvani::Plinthra::GameEntry::UI, Korvani::Plinthra::UIFormId::LoginForm));
        return login != nullptr && harness->TapOn(login->loginBtn()->gameObject()) &&
               harness->StepUntil([] { return Korvani::Plinthra::ProcedureMain::IsInMain(); }, 900);
    }
    // The app goes to the background and comes back.
    void PauseAndResume() {
        // The frames after the return must cover the request, the show and the close, because the
        // test expects no running ad as soon as this method ends.
        harness->Pause(true);
        harness->Step(2);
        harness->Pause(false);
        harness->Step(6);
    }
    // Gives the place of each reported interstitial in the order sent. An event without a place
    // yields an empty string, which then shows up as a mismatch.
    [[nodiscard]] std::vector<std::string> Reported() const {
        std::vector<std::string> places;
        for (const auto& e : analytics->script()->events) {
            if (e.name == "display_interstitial") {
                places.push_back(e.properties.value("place", ""));
            }
        }
        return places;
    }
    std::shared_ptr<Engine::TestAdMediation> ads = std::make_shared<Engine::TestAdMediation>();
    std::shared_ptr<Engine::TestEventAnalytics> analytics = std::make_shared<Engine::TestEventAnalytics>();
    std::unique_ptr<GameHarness> harness;
    bool atLogin = false;
};

TEST(ResumeInterstitial, AReturnFromTheBackgroundShowsOneOnlyOutsideTheStartUpAndWhenArmed) {
    ResumeWorld world;
    ASSERT_TRUE(world.atLogin);
    auto* data = Korvani::Plinthra::UserDataManager::Instance()->GetUserData().get();
    data->Level(20);
    // Confirms that the start-up scene is still the active one, which is the condition the first
    // return is meant to test.
    ASSERT_NE(Engine::World::Get().activeSceneName().find("Launcher"), std::string::npos);
    // On the login screen the start-up scene is active: no ad, and the flag is armed.
    Global::ResumeFromDesktop = false;
    world.PauseAndResume();
    EXPECT_EQ(world.ads->script()->showInterstitialCalls, 0);
    EXPECT_TRUE(Global::ResumeFromDesktop);

    ASSERT_TRUE(world.Play());
    world.harness->Step(30);
    // The raw pointer keeps nothing alive, so the save is fetched again after play has begun
    // instead of relying on the earlier one.
    data = Korvani::Plinthra::UserDataManager::Instance()->GetUserData().get();
    data->Level(20);
    data->LastAppResumeAdTime(-1);
    struct Step {
        const char* name;
        // The resume flag as set before the pause. When false, that one return shows no ad but
        // arms the flag for the next.
        bool armed;
        int level;
        std::int64_t secondsSinceLastAd; // -1: none shown yet
        bool shown;
    };
    const std::vector<Step> steps = {
        {"back from an outside screen", false, 20, -1, false},
        {"level 7", true, 7, -1, false},
        {"level 20", true, 20, -1, true},
        {"again a minute later", true, 20, 60, false},
        {"two minutes after the last", true, 20, 120, true},
    };
    // The script's counter is not reset between steps, so the expected value is a running total:
    // 0, 0, 1, 1, 2.
    int shows = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Global::ResumeFromDesktop = s.armed;
        data->Level(s.level);
        // Overwrites the time stored by an earlier shown ad, so each step sets its own interval.
        data->LastAppResumeAdTime(
            s.secondsSinceLastAd < 0 ? -1 : Korvani::Plinthra::Utils::GetTimeNow() - s.secondsSinceLastAd);
        world.PauseAndResume();
        shows += s.shown ? 1 : 0;
        EXPECT_EQ(world.ads->script()->showInterstitialCalls, shows);
        EXPECT_TRUE(Global::ResumeFromDesktop) << "the flag is armed after every return";
        EXPECT_FALSE(GameAdManager::Instance()->IsInterstitialRunning()) << "the ad closed and its flow ended";
        if (s.shown) {
            EXPECT_GE(data->LastAppResumeAdTime(), Korvani::Plinthra::Utils::GetTimeNow() - 1)
                << "a resume ad delays the next ad after a level too";
        }
    }
    // Builds as many copies of the place as there were shows, here two, so refused returns must
    // not be reported either.
    EXPECT_EQ(world.Reported(), std::vector<std::string>(shows, "GameResume"));
}

} // namespace
