/*
 * Boots the game with test doubles for the analytics, attribution and crash kits and checks what
 * reaches them: the order of the start calls, which events pass the filters and how logged
 * exceptions become reports. The doubles are installed before the harness is built and are read
 * back through their recorded calls, events and reports. Kit start-up is awaited by stepping
 * frames, while the crash kit's check answers on a worker thread and is mostly awaited with real
 * time passing too. Its result is held in static flags, which outlive a single test.
 */
#include "frame/DebugUtils.h"
#include "frame/GMConfigManager.h"
#include "frame/GlobalVariables.h"
#include "platform/core/Log.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestCrashReporting.h"
#include "platform/sdk/TestEventAnalytics.h"
#include "playerdata/UserDataManager.h"
#include "services/FirebaseManager.h"
#include "services/SdkManager.h"
#include "services/ServiceEvents.h"
#include "services/analytics/DataAnalyticsManager.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"
#include "services/analytics/ThinkingAnalyticsManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

// The three kits as test doubles, installed before the game asks for them.
struct Kits {
    // Clearing the flags matters as much as installing the doubles: a value left by an earlier
    // boot would satisfy a wait before this boot's check has answered.
    Kits() {
        Engine::SdkServices::SetAnalytics(analytics);
        Engine::SdkServices::SetAttribution(attribution);
        Engine::SdkServices::SetCrashReporting(crash);
        SdkManager::firebaseInitFinished = false;
        SdkManager::firebaseInitSuccess = false;
    }
    std::shared_ptr<Engine::TestEventAnalytics> analytics = std::make_shared<Engine::TestEventAnalytics>();
    std::shared_ptr<Engine::TestAttribution> attribution = std::make_shared<Engine::TestAttribution>();
    std::shared_ptr<Engine::TestCrashReporting> crash = std::make_shared<Engine::TestCrashReporting>();
};

// The start-up test compares the app id, server and time host with these literals, so they have to
// change together. Only the store flag varies between cases.
std::filesystem::path WriteConfig(const std::filesystem::path& dir, bool amazon) {
    const std::filesystem::path file = dir / "config.json";
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // file is complete before its path is returned.
    std::ofstream(file)
        << R"({"amazonStore": )" << (amazon ? "true" : "false")
        << R"(, "analyticsAppId": "00112233445566778899aabbccddeeff",)"
        << R"( "analyticsServer": "https://ta.example", "ntpHost": "ntp.example", "settingsPassPhrase": "p"})";
    return file;
}

// The crash kit answers on a worker thread, which a loaded machine may schedule late: frames are stepped
// while real time passes, up to a generous limit, instead of a count of frames that may all run before it.
template <class Pred> bool StepUntilTheWorkerAnswers(GameHarness& harness, Pred done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the deadline, so one that already holds returns true without
    // stepping a frame, and an answer found after the last step still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        harness.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Can be polled from the first frame on, because a manager that does not exist yet counts as not
// started.
bool KitsStarted() {
    SdkManager* sdk = SdkManager::Existing();
    return sdk != nullptr && sdk->kitsStarted();
}

struct StartCase {
    const char* name;
    bool amazon;
    // Expected both in the game's global channel variable and in the user property sent to
    // analytics.
    const char* channel;
};

TEST(ServiceKitStartUp, StartsTheKitsInOrderWithTheAccountAndTheUserProperties) {
    const std::vector<StartCase> cases = {
        {"Google Play build", false, "GooglePlay"},
        {"Amazon build", true, "Amazon"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path configDir = GameHarness::MakeTempDir("plinthra-config");
        // Declared ahead of the harness so that the doubles are in place when the game boots.
        Kits kits;
        int taInitFinished = 0;
        HarnessOptions options;
        options.configFile = WriteConfig(configDir, c.amazon);
        GameHarness harness(options);
        Framework::EventSubscriptions subscriptions;
        harness.Step();
        // Subscribed before the kits have started; a later subscription would miss the first
        // announcement and leave the count at 0.
        subscriptions.On<TaInitFinishEventArgs>([&taInitFinished](void*, TaInitFinishEventArgs&) { ++taInitFinished; });
        ASSERT_TRUE(harness.StepUntil(KitsStarted, 300));
        harness.Step(2);

        const auto& ta = *kits.analytics->script();
        // Comparing the whole list checks the order and also fails on a missing, repeated or
        // additional call. Login comes last, after the settings have been made.
        EXPECT_EQ(ta.calls, (std::vector<std::string>{"start", "own-log", "ntp", "auto-track", "attribution-sharing",
                                                      "every-network", "login"}));
        EXPECT_EQ(ta.appId, "00112233445566778899aabbccddeeff");
        EXPECT_EQ(ta.serverUrl, "https://ta.example");
        EXPECT_EQ(ta.ntpHost, "ntp.example");
        EXPECT_FALSE(ta.ownLog);
        auto* users = Korvani::Plinthra::UserDataManager::Instance();
        ASSERT_NE(users, nullptr);
        EXPECT_EQ(ta.accountId, users->GetUserData()->Uid());
        // Needed beside the comparison above, which would also pass if both ids were empty.
        EXPECT_FALSE(ta.accountId.empty());
        EXPECT_EQ(taInitFinished, 1);

        EXPECT_EQ(kits.attribution->calls, (std::vector<std::string>{"customer-user-id", "start"}));
        // The attribution kit is given the analytics kit's distinct id, and the call list shows
        // that this happens before it starts.
        EXPECT_EQ(kits.attribution->CustomerUserId(), ta.distinctId);

        EXPECT_EQ(GlobalVariables::Channel, c.channel);
        ASSERT_FALSE(ta.userProperties.empty());
        const nlohmann::json& props = ta.userProperties.front();
        EXPECT_EQ(props.value("channel", ""), c.channel);
        EXPECT_EQ(props.value("device_id", ""), "test-device");
        EXPECT_TRUE(props.contains("os"));
        EXPECT_TRUE(props.contains("device_type"));

        // The check answers on a worker thread; the flags say so once it has.
        ASSERT_TRUE(StepUntilTheWorkerAnswers(harness, [] { return SdkManager::firebaseInitFinished.load(); }));
        EXPECT_TRUE(SdkManager::firebaseInitSuccess);
        EXPECT_EQ(kits.crash->script()->checkCalls, 1);

        // A regain of focus announces the kit again.
        harness.SetFocus(false);
        // A frame runs between losing and regaining focus, so the game gets to run once in the
        // unfocused state.
        harness.Step();
        harness.SetFocus(true);
        harness.Step(2);
        EXPECT_EQ(taInitFinished, 2);
        // Shut down explicitly so the game has ended before its configuration folder is deleted;
        // the harness's destructor would run only at the end of the loop body.
        harness.Shutdown();
        std::filesystem::remove_all(configDir);
    }
}

TEST(ServiceKitStartUp, AFailedCrashKitCheckLeavesCrashReportsOff) {
    Kits kits;
    // Set before the harness exists, because the check is made during start-up.
    kits.crash->script()->status = Engine::CrashDependencyStatus::UnavailableMissing;
    GameHarness harness;
    // Waits for the finished flag, since the success flag stays false in this case and waiting for
    // it would run into the time limit.
    ASSERT_TRUE(StepUntilTheWorkerAnswers(harness, [] { return SdkManager::firebaseInitFinished.load(); }));
    EXPECT_FALSE(SdkManager::firebaseInitSuccess);
    Engine::Log::Write(Engine::LogLevel::Exception, "", "lost report");
    harness.Step(3);
    EXPECT_TRUE(kits.crash->Reports().empty());
}

// ---- the analytics filters --------------------------------------------------------------------------------

TEST(AnalyticsFilters, EventsReachTheKitOnlyOnceItHasStartedAndWhileThePanelIsShut) {
    // Follows events through three states: before the kit has started, with the panel open, and
    // with the kit running and the panel shut. Only those from the last state may arrive.
    Kits kits;
    GameHarness harness;
    harness.Step();
    // Listening from the first frame, so the kit's own filter is what drops the early event.
    DataAnalyticsManager::Instance()->Init();
    // Reported before the kit has started: dropped, not kept.
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::invite);
    ASSERT_TRUE(harness.StepUntil(KitsStarted, 300));
    harness.Step(2);
    auto names = [&kits] {
        std::vector<std::string> out;
        for (const auto& e : kits.analytics->script()->events) {
            out.push_back(e.name);
        }
        return out;
    };
    // The kit may already hold events of the game's own, so later checks compare with this list
    // instead of expecting an empty one.
    const std::vector<std::string> before = names();
    EXPECT_EQ(std::count(before.begin(), before.end(), "invite"), 0) << "an event from before the start was sent";

    ASSERT_NE(GMConfigManager::instance, nullptr);
    GMConfigManager::instance->SetGmOpen(true);
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::send_life,
                                                            {{"type", std::string("SendOne")}});
    // These frames run with the panel still open, so the event is handled in that state. The
    // frames after closing it show that the event was dropped and not merely held back.
    harness.Step(2);
    GMConfigManager::instance->SetGmOpen(false);
    harness.Step(2);
    EXPECT_EQ(names(), before) << "an event reported with the panel open was sent";

    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(
        AnalyticsEvent::finish_level,
        {{"result", std::string("win")}, {"play_time", 12.5}, {"level", std::int64_t{3}}});
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::receive_life);
    harness.Step(2);
    const auto& events = kits.analytics->script()->events;
    // Guards the index below: the size is unsigned, so subtracting 2 from a smaller one would wrap
    // around to a huge value.
    ASSERT_GE(events.size(), 2u);
    const auto& finish = events[events.size() - 2];
    EXPECT_EQ(finish.name, "finish_level");
    EXPECT_EQ(finish.properties, (nlohmann::json{{"result", "win"}, {"play_time", 12.5}, {"level", 3}}));
    // JSON equality compares integers and floats by value, so the number's type needs a check of
    // its own.
    EXPECT_TRUE(finish.properties["play_time"].is_number_float());
    EXPECT_EQ(events.back().name, "receive_life");
    EXPECT_TRUE(events.back().properties.empty());
}

// ---- crash reports -----------------------------------------------------------------------------------------

TEST(CrashReportRoad, AnExceptionOnAnyThreadBecomesOneReportMadeOnTheMainThread) {
    Kits kits;
    GameHarness harness;
    // Waits for success and not just for an answer, since a failed check would leave reports
    // switched off.
    ASSERT_TRUE(StepUntilTheWorkerAnswers(harness, [] { return SdkManager::firebaseInitSuccess.load(); }));
    ASSERT_NE(FirebaseManager::Existing(), nullptr) << "the crash-report hook is not placed in the start scene";
    // Joined at once, so the exception is already logged when the main thread steps its next
    // frames. The error after it must not add a second report.
    std::thread([] { Engine::Log::Write(Engine::LogLevel::Exception, "", "worker blew up"); }).join();
    Engine::Log::Error("Game", "an error, not an exception");
    harness.Step(3);
    const auto reports = kits.crash->Reports();
    ASSERT_EQ(reports.size(), 1u);
    const Engine::CrashReportRecord& report = reports.front();
    ASSERT_FALSE(report.logLines.empty());
    EXPECT_NE(report.logLines.front().find("worker blew up"), std::string::npos);
    auto* users = Korvani::Plinthra::UserDataManager::Instance();
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(report.userId, users->GetUserData()->Uid());
    // A reverse search limited to position 0 is a prefix test: for a user id of 42 the message
    // must begin with "Error: 42_".
    EXPECT_EQ(report.message.rfind("Error: " + report.userId + "_", 0), 0u) << report.message;
}

TEST(CrashReportRoad, ExceptionsBeforeTheKitIsReadyAreSentOnceItIs) {
    Kits kits;
    GameHarness harness;
    harness.Step();
    // The exception below counts as early only if the check has not answered yet.
    ASSERT_FALSE(SdkManager::firebaseInitFinished.load());
    Engine::Log::Write(Engine::LogLevel::Exception, "", "early failure");
    harness.Step();
    EXPECT_TRUE(kits.crash->Reports().empty());
    // Nothing is logged again, so the report that appears must come from the exception kept since
    // before the kit was ready.
    ASSERT_TRUE(harness.StepUntil([&kits] { return !kits.crash->Reports().empty(); }, 300));
    EXPECT_NE(kits.crash->Reports().front().logLines.front().find("early failure"), std::string::npos);
}

} // namespace
