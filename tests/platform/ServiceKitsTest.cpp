#include "support/GameHarness.h"

#include "platform/codec/Json.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/DesktopAdMediation.h"
#include "platform/sdk/DesktopCrashReporting.h"
#include "platform/sdk/DesktopEventAnalytics.h"
#include "platform/sdk/TestAdMediation.h"
#include "platform/sdk/TestCrashReporting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

constexpr float kDelta = 0.02f;

// Boots no game, so the kits are driven by the tests alone. Rendering is off unless asked for; the
// fixture that saves a screenshot turns it on.
HarnessOptions Bare(bool render = false) {
    HarnessOptions o;
    o.bootGame = false;
    o.fixedDelta = kDelta;
    o.render = render;
    return o;
}

// A line that does not parse fails the test and is left out, so the entry count checked by the
// caller is wrong as well. A file that cannot be opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        auto parsed = Json::Parse(line);
        EXPECT_TRUE(parsed.has_value()) << line;
        if (parsed) {
            lines.push_back(*parsed);
        }
    }
    return lines;
}

// What a listener heard, with the frame each notice came on.
struct Heard {
    std::vector<AdNoticeKind> kinds;
    std::vector<std::int64_t> frames;
};

// The listener keeps a reference, so heard must stay alive for as long as notices can arrive.
// Assigning an empty value to heard clears the record without setting the listener again.
IAdMediation::Listener Record(Heard& heard) {
    return [&heard](const AdNotice& notice) {
        heard.kinds.push_back(notice.kind);
        heard.frames.push_back(Time::frameCount());
    };
}

// ---- ad mediation ---------------------------------------------------------------------------------------

struct ScriptedShow {
    const char* name;
    bool available;
    // What the script asks for, as against what the listener should hear. The two differ only when
    // no video is available: the script is then ignored and a single failure notice comes instead.
    std::vector<AdNoticeKind> sequence;
    std::vector<AdNoticeKind> expected;
};

TEST(AdMediationDouble, SendsTheScriptedNoticesOnePerFrameAfterTheShow) {
    using K = AdNoticeKind;
    const std::vector<ScriptedShow> cases = {
        {"rewarded before closed",
         true,
         {K::RewardedVideoOpened, K::RewardedVideoRewarded, K::RewardedVideoClosed},
         {K::RewardedVideoOpened, K::RewardedVideoRewarded, K::RewardedVideoClosed}},
        {"closed before rewarded",
         true,
         {K::RewardedVideoOpened, K::RewardedVideoClosed, K::RewardedVideoRewarded},
         {K::RewardedVideoOpened, K::RewardedVideoClosed, K::RewardedVideoRewarded}},
        {"closed only",
         true,
         {K::RewardedVideoOpened, K::RewardedVideoClosed},
         {K::RewardedVideoOpened, K::RewardedVideoClosed}},
        {"never closed",
         true,
         {K::RewardedVideoOpened, K::RewardedVideoStarted},
         {K::RewardedVideoOpened, K::RewardedVideoStarted}},
        {"show failed", false, {K::RewardedVideoOpened, K::RewardedVideoClosed}, {K::RewardedVideoShowFailed}},
    };
    for (const ScriptedShow& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness harness(Bare());
        harness.Step();
        TestAdMediation ads;
        ads.script()->videoAvailable = c.available;
        ads.script()->rewardedSequence = c.sequence;
        Heard heard;
        ads.SetListener(Record(heard));
        // Notice i is due at frame asked + 1 + i: for a script of three, the frames asked + 1,
        // asked + 2 and asked + 3.
        const std::int64_t asked = Time::frameCount();
        ads.ShowRewardedVideo();
        EXPECT_TRUE(heard.kinds.empty()) << "a notice arrived inside the call";
        // Three frames more than the script needs, so that a repeated or extra notice would be
        // heard too.
        harness.Step(static_cast<int>(c.sequence.size()) + 3);
        EXPECT_EQ(heard.kinds, c.expected);
        for (std::size_t i = 0; i < heard.frames.size(); ++i) {
            EXPECT_EQ(heard.frames[i], asked + static_cast<std::int64_t>(i) + 1);
        }
    }
}

TEST(AdMediationDouble, AnInterstitialThatIsNotReadyFailsToShow) {
    GameHarness harness(Bare());
    harness.Step();
    TestAdMediation ads;
    ads.script()->interstitialReady = false;
    Heard heard;
    ads.SetListener(Record(heard));
    ads.ShowInterstitial();
    harness.Step(3);
    EXPECT_EQ(heard.kinds, std::vector<AdNoticeKind>{AdNoticeKind::InterstitialShowFailed});
}

class DesktopAds : public ::testing::Test {
protected:
    // Initialises the kit, gives it two frames to settle and throws away what was heard, so that
    // each test sees only the notices of its own calls.
    void StartMediation() {
        ads.SetListener(Record(heard));
        ads.Init("0123abcde");
        harness.Step(2);
        heard = {};
    }
    // Looked up afresh on each use, because the overlay is destroyed when an ad ends and a stored
    // pointer would dangle.
    [[nodiscard]] static GameObject* Overlay() { return GameObject::Find(DesktopAdMediation::kOverlayName); }

    // Declared before the kit, so the runtime exists when the kit is built and is still there when
    // the kit is destroyed.
    GameHarness harness{Bare(true)};
    DesktopAdMediation ads;
    Heard heard;
};

TEST_F(DesktopAds, AVideoWatchedToItsEndIsRewardedThenClosed) {
    using K = AdNoticeKind;
    StartMediation();
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo();
    harness.Step(3);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "a second video while one plays";
    // The half second on top is 25 frames of 0.02 s, room for the closing notices and for the
    // overlay to be removed.
    harness.StepSeconds(static_cast<float>(DesktopAdMediation::kVideoSeconds) + 0.5f);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(heard.kinds, (std::vector<K>{K::RewardedVideoOpened, K::RewardedVideoStarted, K::RewardedVideoEnded,
                                           K::RewardedVideoRewarded, K::RewardedVideoClosed}));
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST_F(DesktopAds, AVideoClosedEarlyWithItsButtonIsOnlyClosed) {
    using K = AdNoticeKind;
    StartMediation();
    ads.ShowRewardedVideo();
    harness.Step(3);
    ASSERT_NE(Overlay(), nullptr);
    const std::filesystem::path picture = std::filesystem::current_path() / "simulated_video_ad.png";
    // Writes the picture to the working directory while the overlay is up; the test stops here if
    // it cannot be saved.
    ASSERT_TRUE(harness.runtime().SaveScreenshot(picture));
    // The close button sits at the top right of the 540x960 screen.
    harness.Tap(470, 80);
    harness.Step(3);
    EXPECT_EQ(Overlay(), nullptr);
    // Neither Ended nor Rewarded may appear: a video broken off early earns nothing.
    EXPECT_EQ(heard.kinds, (std::vector<K>{K::RewardedVideoOpened, K::RewardedVideoStarted, K::RewardedVideoClosed}));
    // Runs past the moment the video would have ended, to catch a timer that survived the close
    // and would still send the reward.
    harness.StepSeconds(static_cast<float>(DesktopAdMediation::kVideoSeconds));
    EXPECT_EQ(heard.kinds.size(), 3u) << "the closed video still ran on";
}

TEST_F(DesktopAds, AnInterstitialShowsOnceLoadedAndFailsOtherwise) {
    using K = AdNoticeKind;
    StartMediation();
    // Nothing has been loaded yet, so the show is answered with a failure notice and no overlay
    // appears.
    ads.ShowInterstitial();
    harness.Step(2);
    EXPECT_EQ(heard.kinds, std::vector<K>{K::InterstitialShowFailed});
    EXPECT_EQ(Overlay(), nullptr);

    heard = {};
    ads.LoadInterstitial();
    EXPECT_FALSE(ads.IsInterstitialReady()) << "ready inside the load call";
    harness.Step(2);
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    // The show uses up the loaded ad, so another one needs a new LoadInterstitial.
    harness.StepSeconds(static_cast<float>(DesktopAdMediation::kInterstitialSeconds) + 0.5f);
    EXPECT_EQ(heard.kinds, (std::vector<K>{K::InterstitialReady, K::InterstitialOpened, K::InterstitialShowSucceeded,
                                           K::InterstitialClosed}));
    EXPECT_FALSE(ads.IsInterstitialReady()) << "one load serves one show";
}

TEST(DesktopAdsBeforeStart, NothingIsAvailableBeforeInit) {
    GameHarness harness(Bare());
    DesktopAdMediation ads;
    Heard heard;
    ads.SetListener(Record(heard));
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    // Without Init a request is still answered, with a failure notice, so a caller waiting for a
    // result is not left hanging. The notices keep the order of the requests.
    ads.ShowRewardedVideo();
    ads.LoadInterstitial();
    harness.Step(4);
    EXPECT_EQ(heard.kinds,
              (std::vector<AdNoticeKind>{AdNoticeKind::RewardedVideoShowFailed, AdNoticeKind::InterstitialLoadFailed}));
    EXPECT_EQ(GameObject::Find(DesktopAdMediation::kOverlayName), nullptr);
}

// ---- event analytics ------------------------------------------------------------------------------------

TEST(DesktopAnalytics, AppendsEachEventWithItsPropertiesAndTheUserPropertiesAsAJsonLine) {
    GameHarness harness(Bare());
    DesktopEventAnalytics analytics;
    const std::filesystem::path file = harness.dataDir() / DesktopEventAnalytics::kFileName;

    // Neither this event nor the user property set next may reach the file, because both come
    // before Start: two lines are expected below, and "lost" is in neither.
    analytics.Track("dropped", {{"before", "start"}});
    analytics.SetUserProperties({{"lost", 1}});
    analytics.Start("0123456789abcdef0123456789abcdef", "https://analytics.example");
    analytics.Login("u-42");
    analytics.SetUserProperties({{"channel", "GooglePlay"}, {"level", 3}});
    analytics.Track("play_level", {{"level", 7}, {"energy", 5}});
    // Merged by key into what is already set: level goes from 3 to 4 and channel stays.
    analytics.SetUserProperties({{"level", 4}});
    analytics.Track("restore_data", nlohmann::json::object());

    // Read while the kit is still alive, so each event must be in the file by the time Track
    // returns and not only at shutdown.
    const std::vector<nlohmann::json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "play_level");
    EXPECT_EQ(lines[0]["properties"], (nlohmann::json{{"level", 7}, {"energy", 5}}));
    // User properties are copied into a line when the event is tracked, so the later change to
    // level 4 does not alter this one.
    EXPECT_EQ(lines[0]["user"], (nlohmann::json{{"channel", "GooglePlay"}, {"level", 3}}));
    EXPECT_EQ(lines[0]["account"], "u-42");
    EXPECT_EQ(lines[1]["event"], "restore_data");
    EXPECT_TRUE(lines[1]["properties"].empty());
    EXPECT_EQ(lines[1]["user"], (nlohmann::json{{"channel", "GooglePlay"}, {"level", 4}}));
    EXPECT_FALSE(analytics.DistinctId().empty());
}

TEST(DesktopAttributionKit, KeepsTheCustomerUserId) {
    DesktopAttribution attribution;
    attribution.Start();
    attribution.SetCustomerUserId("distinct-7");
    EXPECT_TRUE(attribution.IsStarted());
    EXPECT_EQ(attribution.CustomerUserId(), "distinct-7");
}

// ---- crash reports --------------------------------------------------------------------------------------

struct CheckCase {
    const char* name;
    CrashDependencyStatus status;
};

TEST(CrashReportingKits, TheDependencyCheckAnswersOnAWorkerThread) {
    const std::vector<CheckCase> cases = {
        {"available", CrashDependencyStatus::Available},
        {"missing", CrashDependencyStatus::UnavailableMissing},
        {"updating", CrashDependencyStatus::UnavailableUpdating},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> answered{false};
        // A plain variable, like got below: the callback writes both on the worker, and they are
        // read only after the join.
        std::thread::id answeredOn;
        // Starts with a status that no case uses, so an answer that never came cannot pass for a
        // right one.
        CrashDependencyStatus got = CrashDependencyStatus::UnavailableOther;
        {
            TestCrashReporting kit;
            kit.script()->status = c.status;
            kit.CheckAndFixDependencies([&](CrashDependencyStatus status) {
                got = status;
                answeredOn = std::this_thread::get_id();
                answered = true;
            });
        } // the kit joins its worker before it goes
        ASSERT_TRUE(answered.load());
        EXPECT_EQ(got, c.status);
        // The answer arrives on another thread, so a caller has to pass the result over to its own
        // thread before using state that is not guarded.
        EXPECT_NE(answeredOn, std::this_thread::get_id());
    }
    TestCrashReporting refusing;
    refusing.script()->throwOnCheck = true;
    // The exception comes out of the call itself on the calling thread, so no callback is needed
    // to see it.
    EXPECT_THROW(refusing.CheckAndFixDependencies(nullptr), std::runtime_error);
}

TEST(CrashReportingKits, TheDesktopKitWritesEachReportWithItsLinesKeysAndUser) {
    GameHarness harness(Bare());
    DesktopCrashReporting kit;
    std::atomic<bool> usable{false};
    kit.CheckAndFixDependencies(
        [&](CrashDependencyStatus status) { usable = status == CrashDependencyStatus::Available; });
    kit.SetUserId("u-1");
    kit.SetCustomKey("scene", "Level");
    kit.Log("NullReference in Update");
    kit.Log("at Board.Step");
    kit.RecordException("Error: u-1_2026-12-27 10:00:00,000");
    // Applies from the next report on; the one already written keeps "u-1".
    kit.SetUserId("u-2");
    kit.RecordException("second");

    const std::vector<nlohmann::json> lines = ReadLines(harness.dataDir() / DesktopCrashReporting::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["user_id"], "u-1");
    EXPECT_EQ(lines[0]["log"], (nlohmann::json{"NullReference in Update", "at Board.Step"}));
    EXPECT_EQ(lines[0]["keys"], (nlohmann::json{{"scene", "Level"}}));
    EXPECT_EQ(lines[0]["message"], "Error: u-1_2026-12-27 10:00:00,000");
    EXPECT_EQ(lines[1]["user_id"], "u-2");
    // Log lines belong to one report and are cleared once it is written, while custom keys stay
    // set for the reports that follow.
    EXPECT_TRUE(lines[1]["log"].empty()) << "a report's lines were sent again";
    EXPECT_EQ(lines[1]["keys"], (nlohmann::json{{"scene", "Level"}}));
    harness.Step();
}

} // namespace
