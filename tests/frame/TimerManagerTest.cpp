#include "frame/TimerManager.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

// One physics step of 0.02 s per frame, so every frame advances each countdown once.
struct Countdowns {
    Countdowns() : h(Options()) { manager = Engine::GameObject::Create("Customs")->AddComponent<TimerManager>(); }
    ~Countdowns() { Engine::Time::SetTimeScale(1.0f); }

    static HarnessOptions Options() {
        HarnessOptions o;
        o.bootGame = false;
        o.startScene = "Empty";
        o.fixedDelta = Engine::Time::kFixedDeltaTime;
        Engine::World::RegisterScene("Empty", [] {});
        return o;
    }

    GameHarness h;
    TimerManager* manager = nullptr;
    std::vector<std::string> calls;
};

} // namespace

TEST(TimerManager, OneShotEndsAtTheFourthAdvanceWithItsKeyFree) {
    Countdowns t;
    bool keyFreeInCallback = false;
    t.manager->AddCountDownTimer("ChangeScene", 0.05f, nullptr, [&] {
        t.calls.push_back("end");
        keyFreeInCallback = !t.manager->HasCountDownTimer("ChangeScene");
    });
    t.h.Step(3);
    EXPECT_TRUE(t.calls.empty()) << "three advances leave it below zero but not yet ended";
    t.h.Step();
    ASSERT_EQ(t.calls, std::vector<std::string>{"end"});
    EXPECT_TRUE(keyFreeInCallback);
    EXPECT_EQ(t.manager->Count(), 0u);
    t.h.Step(10);
    EXPECT_EQ(t.calls.size(), 1u);
}

TEST(TimerManager, ASecondCountdownUnderTheSameKeyIsIgnored) {
    Countdowns t;
    t.manager->AddCountDownTimer("ChangeScene", 0.05f, nullptr, [&] { t.calls.push_back("first"); });
    t.manager->AddCountDownTimer("ChangeScene", 1.0f, nullptr, [&] { t.calls.push_back("second"); });
    EXPECT_EQ(t.manager->Count(), 1u);
    EXPECT_FLOAT_EQ(t.manager->GetCountDownTimer("ChangeScene")->Duration, 0.05f);
    t.h.Step(4);
    EXPECT_EQ(t.calls, std::vector<std::string>{"first"});
}

TEST(TimerManager, CallbackMayAddUnderItsOwnKey) {
    Countdowns t;
    int ends = 0;
    std::function<void()> again = [&] {
        ++ends;
        if (ends < 3) {
            t.manager->AddCountDownTimer("again", 0.0f, nullptr, again);
        }
    };
    t.manager->AddCountDownTimer("again", 0.0f, nullptr, again);
    t.h.Step(10);
    EXPECT_EQ(ends, 3);
}

TEST(TimerManager, CountdownsEndingInOneStepCallBackInOrderAndSkipNone) {
    Countdowns t;
    for (const char* key : {"a", "b", "c"}) {
        t.manager->AddCountDownTimer(key, 0.01f, nullptr, [&t, key] { t.calls.emplace_back(key); });
    }
    t.h.Step(2);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TimerManager, UpdateCallbackSeesTimeLeftNeverBelowZero) {
    Countdowns t;
    std::vector<float> left;
    t.manager->AddCountDownTimer(
        "tick", 0.05f, [&](float l) { left.push_back(l); }, nullptr);
    t.h.Step(5);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_NEAR(left[0], 0.03f, 1e-4);
    EXPECT_NEAR(left[1], 0.01f, 1e-4);
    EXPECT_FLOAT_EQ(left[2], 0.0f);
}

TEST(TimerManager, ZeroOrNegativeLengthEndsAtTheFirstAdvance) {
    Countdowns t;
    t.manager->AddCountDownTimer("zero", 0.0f, nullptr, [&] { t.calls.push_back("zero"); });
    t.manager->AddCountDownTimer("negative", -3.0f, nullptr, [&] { t.calls.push_back("negative"); });
    EXPECT_FLOAT_EQ(t.manager->GetCountDownTimer("negative")->Duration, 0.0f);
    t.h.Step();
    EXPECT_EQ(t.calls, (std::vector<std::string>{"zero", "negative"}));
}

TEST(TimerManager, TimeScaleZeroStopsEveryCountdown) {
    Countdowns t;
    int updates = 0;
    t.manager->AddCountDownTimer(
        "paused", 0.05f, [&](float) { ++updates; }, [&] { t.calls.push_back("end"); });
    Engine::Time::SetTimeScale(0.0f);
    t.h.Step(50);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(t.calls.empty());
    Engine::Time::SetTimeScale(1.0f);
    t.h.Step(4);
    EXPECT_EQ(t.calls, std::vector<std::string>{"end"});
}

TEST(TimerManager, AutoCyclingRepeatsAndUnitsScaleTheLength) {
    Countdowns t;
    int ends = 0;
    t.manager->AddCountDownTimer(
        "cycle", 0.05f / 60.0f, nullptr, [&] { ++ends; }, TimerType::Minute, true);
    EXPECT_NEAR(t.manager->GetCountDownTimer("cycle")->Duration, 0.05f, 1e-6);
    t.h.Step(60); // each cycle is 0.05 s plus the advance that notices the end: four frames
    EXPECT_EQ(ends, 15);
    EXPECT_TRUE(t.manager->HasCountDownTimer("cycle"));
    t.manager->AddCountDownTimer("hour", 1.0f, nullptr, nullptr, TimerType::Hour);
    t.manager->AddCountDownTimer("day", 1.0f, nullptr, nullptr, TimerType::Day);
    EXPECT_FLOAT_EQ(t.manager->GetCountDownTimer("hour")->Duration, 3600.0f);
    EXPECT_FLOAT_EQ(t.manager->GetCountDownTimer("day")->Duration, 86400.0f);
}

TEST(TimerManager, StoppedCountdownWaitsAndRemovalOfUnknownKeyChangesNothing) {
    Countdowns t;
    t.manager->AddCountDownTimer(
        "held", 0.0f, nullptr, [&] { t.calls.push_back("held"); }, TimerType::Seconds, false, false);
    t.manager->RemoveCountDownTimer("nothing");
    t.h.Step(5);
    EXPECT_TRUE(t.calls.empty());
    EXPECT_EQ(t.manager->Count(), 1u);
    t.manager->RemoveCountDownTimer("held");
    EXPECT_EQ(t.manager->Count(), 0u);
}

TEST(TimerManager, DayCountdownRecordsTheLocalDayOfTheMonth) {
    Countdowns t;
    // 20:00 UTC on 10 March is 04:00 on the 11th at UTC+8.
    Engine::WallClock::SetSource([] { return std::int64_t{1773172800} * 1000; });
    Engine::WallClock::SetFixedOffset(8 * 3600);
    t.manager->OnInit();
    ASSERT_TRUE(t.manager->HasCountDownTimer("dayTimer"));
    t.h.Step(52); // one second plus the advance that notices the end
    EXPECT_EQ(t.manager->lastDay, 11);
    EXPECT_TRUE(t.manager->HasCountDownTimer("dayTimer")) << "it cycles";
    t.manager->Close();
    EXPECT_EQ(t.manager->Count(), 0u);
}
