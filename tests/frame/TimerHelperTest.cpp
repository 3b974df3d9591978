#include "frame/TimerHelper.h"
#include "frame/GameSettings.h"
#include "frame/Utils.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/net/Http.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"
#include "support/TestHttpsServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;
using Plinthra::Test::RecordedRequest;
using Plinthra::Test::Reply;
using Plinthra::Test::TestHttpsServer;

namespace {

constexpr std::int64_t kDeviceNow = 1773172800; // 2026-03-10 20:00:00 UTC
constexpr const char* kPath = "/fenmoor/get_server_time.php";

// The game server fixture answering the server-time path, and a run of the engine pointed at it.
class ServerClock : public ::testing::Test {
protected:
    void SetUp() override {
        GameSettingsValues settings;
        settings.gameServer = server.BaseUrl();
        settings.caBundle = server.CaFile();
        GameSettings::Set(settings);
        Engine::World::RegisterScene("Empty", [] {});
        HarnessOptions o;
        o.bootGame = false;
        o.startScene = "Empty";
        harness = std::make_unique<GameHarness>(o);
        SetDeviceClock(kDeviceNow);
        token =
            Engine::Log::Subscribe([this](Engine::LogLevel level, std::string_view category, std::string_view text) {
                if (level == Engine::LogLevel::Error && category == "TimerHelper") {
                    errors.emplace_back(text);
                }
            });
    }
    void TearDown() override {
        Engine::Log::Unsubscribe(token);
        harness.reset();
        Engine::Http::Shutdown(); // closes kept-alive connections, so the fixture stops at once
        Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        GameSettings::Reset();
    }

    void Answer(std::function<Reply()> reply) {
        server.Get(kPath, [reply = std::move(reply)](const RecordedRequest&) { return reply(); });
    }
    static void SetDeviceClock(std::int64_t unixSeconds) {
        Engine::WallClock::SetSource([unixSeconds] { return unixSeconds * 1000; });
    }
    // Frames with a little real time each, so the local server can answer.
    bool StepUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            harness->Step();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void StepFor(std::chrono::milliseconds realTime) {
        const auto end = std::chrono::steady_clock::now() + realTime;
        while (std::chrono::steady_clock::now() < end) {
            harness->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    TestHttpsServer server;
    std::unique_ptr<GameHarness> harness;
    std::vector<std::string> errors;
    int token = 0;
};

std::string ServerText(std::int64_t unixSeconds) {
    return Utils::FormatDateTime(Utils::FromUnixSeconds(unixSeconds));
}

} // namespace

TEST_F(ServerClock, AnAnswerSyncsTheClockAndRealTimeCarriesItForward) {
    Answer([] { return Reply{200, "  " + ServerText(kDeviceNow + 90) + "\r\n"}; });
    TimerHelper* clock = TimerHelper::Instance();
    clock->OnInit();
    EXPECT_EQ(Utils::GetTimeNow(), kDeviceNow) << "the device clock until the answer";
    ASSERT_TRUE(StepUntil([clock] { return clock->isServerTimeSet(); }));
    EXPECT_EQ(Utils::GetTimeNow(), kDeviceNow + 90);
    EXPECT_EQ(server.RequestCount(), 1u);

    SetDeviceClock(kDeviceNow + 5000); // the player changes the phone's date
    harness->Step(60);                 // one second of real time at 60 frames a second
    EXPECT_EQ(Utils::GetTimeNow(), kDeviceNow + 91);
    EXPECT_EQ(TimerHelper::GetLocalTimestamp(), kDeviceNow + 5000) << "account deletion reads the device";

    clock->OnInit(); // Launch stamps again: the answer stays
    harness->Step();
    EXPECT_EQ(Utils::GetTimeNow(), kDeviceNow + 91);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ServerClock, FourFailedTriesFallBackToTheDeviceAndWaitForTheNetwork) {
    Answer([] { return Reply{500, "busy"}; });
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    TimerHelper* clock = TimerHelper::Instance();
    ASSERT_TRUE(StepUntil([clock] { return clock->isWaitingForNetwork(); }));
    EXPECT_EQ(server.RequestCount(), 4u) << "three retries";
    EXPECT_TRUE(clock->isServerTimeSet());
    EXPECT_EQ(Utils::GetTimeNow(), kDeviceNow);
    SetDeviceClock(kDeviceNow + 600);
    harness->Step(120);
    EXPECT_EQ(Utils::GetTimeNow(), kDeviceNow + 2) << "the fallback moment carried forward by real time";

    StepFor(std::chrono::milliseconds(100));
    EXPECT_EQ(server.RequestCount(), 4u) << "nothing more while offline";

    Answer([] { return Reply{200, ServerText(kDeviceNow + 3600)}; });
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(StepUntil([this] { return Utils::GetTimeNow() >= kDeviceNow + 3600; }));
    EXPECT_EQ(server.RequestCount(), 5u);
    EXPECT_FALSE(clock->isWaitingForNetwork());
}

TEST_F(ServerClock, ARefusingServerIsAskedAfterGrowingWaitsEvenWhileTheNetworkIsUp) {
    Answer([] { return Reply{503, "down"}; });
    TimerHelper* clock = TimerHelper::Instance();
    const double start = Engine::Time::unscaledTime();
    ASSERT_TRUE(StepUntil([clock] { return clock->isWaitingForNetwork(); }));
    EXPECT_EQ(server.RequestCount(), 4u);
    const double run = Engine::Time::unscaledTime() - start;
    EXPECT_GE(run, TimerHelper::kFirstRetrySeconds * (1 + 2 + 4)) << "waits of 1, 2 and 4 seconds between the tries";
    EXPECT_TRUE(clock->isServerTimeSet()) << "the device clock stands in";

    // The network never went away, yet that is no reason to ask again at once.
    harness->StepSeconds(static_cast<float>(TimerHelper::kFirstPauseSeconds) - 1.0f);
    StepFor(std::chrono::milliseconds(50));
    EXPECT_EQ(server.RequestCount(), 4u) << "nothing during the pause after a failed run";
    ASSERT_TRUE(StepUntil([this] { return server.RequestCount() >= 5u; })) << "asked again after the pause";

    // Each failed run makes the next pause longer, up to its cap.
    EXPECT_EQ(TimerHelper::Backoff(TimerHelper::kFirstPauseSeconds, TimerHelper::kMaxPauseSeconds, 2),
              2 * TimerHelper::kFirstPauseSeconds);
    EXPECT_EQ(TimerHelper::Backoff(TimerHelper::kFirstPauseSeconds, TimerHelper::kMaxPauseSeconds, 40),
              TimerHelper::kMaxPauseSeconds);
    EXPECT_EQ(TimerHelper::Backoff(TimerHelper::kFirstRetrySeconds, TimerHelper::kMaxRetrySeconds, 3),
              4 * TimerHelper::kFirstRetrySeconds);
}

TEST_F(ServerClock, AnUnreadableAnswerLeavesTheLiveDeviceClockAndAsksNoMore) {
    Answer([] { return Reply{200, "03/10/2026 20:01:30"}; });
    TimerHelper* clock = TimerHelper::Instance();
    ASSERT_TRUE(StepUntil([this] { return !errors.empty(); }));
    EXPECT_EQ(errors[0].rfind("FormatException:", 0), 0u) << errors[0];
    EXPECT_FALSE(clock->isServerTimeSet());
    SetDeviceClock(kDeviceNow + 42);
    EXPECT_EQ(Utils::GetTimeNow(), kDeviceNow + 42);
    StepFor(std::chrono::milliseconds(100));
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_FALSE(clock->isWaitingForNetwork());
}

TEST_F(ServerClock, RegainingFocusAsksAgain) {
    Answer([] { return Reply{200, ServerText(kDeviceNow - 30)}; });
    TimerHelper* clock = TimerHelper::Instance();
    ASSERT_TRUE(StepUntil([clock] { return clock->isServerTimeSet() && !clock->isRequesting(); }));
    Answer([] { return Reply{200, ServerText(kDeviceNow + 7200)}; });
    harness->SetFocus(false);
    harness->Step();
    EXPECT_EQ(server.RequestCount(), 1u) << "losing focus does nothing";
    harness->SetFocus(true);
    ASSERT_TRUE(StepUntil([] { return Utils::GetTimeNow() >= kDeviceNow + 7200; }));
    EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(ServerClock, TheLocalTimePreferenceNeverAsks) {
    Answer([] { return Reply{200, ServerText(kDeviceNow + 90)}; });
    Engine::Prefs::SetInt(TimerHelper::kUserLocalTimeKey, 1);
    TimerHelper* clock = TimerHelper::Instance();
    harness->SetFocus(true);
    StepFor(std::chrono::milliseconds(150));
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_FALSE(clock->isServerTimeSet());
    SetDeviceClock(kDeviceNow + 7);
    EXPECT_EQ(Utils::GetTimeNow(), kDeviceNow + 7);
}

TEST_F(ServerClock, WithoutAGameServerTheClockFallsBackAtOnce) {
    GameSettings::Reset();
    TimerHelper* clock = TimerHelper::Instance();
    EXPECT_EQ(clock->serverTimeUrl(), "");
    ASSERT_TRUE(StepUntil([clock] { return clock->isServerTimeSet(); }));
    EXPECT_FALSE(clock->isWaitingForNetwork()) << "no server: the network's return would change nothing";
    StepFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(clock->isRequesting());
    EXPECT_EQ(Utils::GetTimeNow(), kDeviceNow);
    EXPECT_EQ(server.RequestCount(), 0u);
}
