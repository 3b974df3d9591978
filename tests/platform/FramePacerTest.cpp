#include "platform/timer/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using Engine::FramePacer;
using namespace std::chrono_literals;

namespace {

using Ms = std::chrono::duration<double, std::milli>;

// A clock that moves only when the loop works or the pacer waits, and a record of every wait.
struct FakeTime {
    FramePacer::Clock::time_point now{};
    std::vector<Ms> sleeps; // one entry a frame: 0 when the pacer did not sleep
    std::vector<Ms> eventWaits;
    bool slept = false;

    FramePacer::Sources Sources() {
        FramePacer::Sources s;
        s.now = [this] { return now; };
        s.sleepUntil = [this](FramePacer::Clock::time_point until) {
            ASSERT_GE(until, now) << "asked to sleep into the past";
            sleeps.push_back(until - now);
            slept = true;
            now = until;
        };
        s.waitForEvents = [this](FramePacer::Clock::duration wait) {
            eventWaits.push_back(wait);
            now += wait;
        };
        return s;
    }

    // Runs one frame that takes `work`, then lets the pacer end it.
    void Frame(FramePacer& pacer, Ms work, bool shown = true) {
        now += std::chrono::duration_cast<FramePacer::Clock::duration>(work);
        slept = false;
        pacer.EndFrame(shown);
        if (!slept && shown) {
            sleeps.push_back(Ms(0));
        }
    }
};

void ExpectNear(const std::vector<Ms>& got, const std::vector<double>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].count(), want[i], 0.001) << what << ", frame " << i;
    }
}

} // namespace

// At 50 frames a second every slot is 20 ms; the pacer sleeps what the frame left of its slot.
TEST(FramePacer, SleepsTheRemainderOfEachSlot) {
    struct Case {
        const char* name;
        std::vector<double> workMs;
        std::vector<double> sleepMs;
    };
    const Case cases[] = {
        {"light frames sleep the rest of their slot; the first opens the first slot", {5, 5, 5, 12}, {0, 15, 15, 8}},
        {"a frame that fills its slot does not sleep", {5, 20, 5}, {0, 0, 15}},
        {"a slightly late frame shortens the next slot, keeping the rate", {5, 22, 5}, {0, 0, 13}},
        {"a stall of more than a slot starts over instead of rushing", {5, 50, 5, 5}, {0, 0, 15, 15}},
        {"fractions of a millisecond are slept, not rounded away", {5, 4.25, 0.5}, {0, 15.75, 19.5}},
    };
    for (const Case& c : cases) {
        FakeTime time;
        FramePacer pacer(true, 50.0, time.Sources());
        for (double work : c.workMs) {
            time.Frame(pacer, Ms(work));
        }
        ExpectNear(time.sleeps, c.sleepMs, c.name);
        EXPECT_TRUE(time.eventWaits.empty()) << c.name;
    }
}

TEST(FramePacer, RunsNoMoreThanSixtyFramesASecond) {
    FakeTime time;
    FramePacer pacer(true, 60.0, time.Sources());
    const auto start = time.now;
    // Frames far cheaper than a slot, some with odd lengths.
    for (int i = 0; i < 601; ++i) {
        time.Frame(pacer, Ms(i % 3 == 0 ? 0.3 : 2.7));
    }
    // 601 frames end 600 slots after the first one ended.
    const double seconds = std::chrono::duration<double>(time.now - start).count();
    EXPECT_GE(seconds, 10.0 - 1e-6);
    EXPECT_LT(seconds, 10.0 + 0.01);
}

TEST(FramePacer, HiddenWindowWaitsForEventsThenOpensANewSlot) {
    FakeTime time;
    FramePacer pacer(true, 50.0, time.Sources());
    time.Frame(pacer, Ms(5));
    time.Frame(pacer, Ms(5), false);
    time.Frame(pacer, Ms(5), false);
    ASSERT_EQ(time.eventWaits.size(), 2u);
    EXPECT_EQ(time.eventWaits[0], FramePacer::kHiddenWait);
    // Shown again: the first frame back does not sleep off a slot that began before the wait.
    time.Frame(pacer, Ms(5));
    time.Frame(pacer, Ms(5));
    ExpectNear(time.sleeps, {0, 0, 15}, "shown frames");
}

TEST(FramePacer, UnpacedNeverWaits) {
    FramePacer::Sources fail;
    fail.now = [] {
        ADD_FAILURE() << "an unpaced run read the clock";
        return FramePacer::Clock::time_point{};
    };
    fail.sleepUntil = [](FramePacer::Clock::time_point) { ADD_FAILURE() << "an unpaced run slept"; };
    fail.waitForEvents = [](FramePacer::Clock::duration) { ADD_FAILURE() << "an unpaced run waited for events"; };
    FramePacer headless(false, 60.0, fail);
    EXPECT_FALSE(headless.paced());
    for (int i = 0; i < 10; ++i) {
        headless.EndFrame(i % 2 == 0);
    }
    // No rate at all is no pacing either.
    FramePacer noRate(true, 0.0, fail);
    EXPECT_FALSE(noRate.paced());
    noRate.EndFrame(true);
    noRate.EndFrame(true);
}
