/*
 * Checks on which frames coroutine routines resume, how they end, and when timers fire. Each test
 * builds a harness over an empty scene with a fixed frame of 0.1 s, starts routines on a component
 * or sets timers directly, and then moves time on through Step, so results can be pinned to exact
 * frames and counts. A routine belongs to the behaviour that started it, and a live count of 0
 * shows that finished, stopped and ownerless routines were let go.
 */
#include "platform/routine/Routine.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/timer/Timers.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <vector>

using Engine::GameObject;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

HarnessOptions EmptyWorld() {
    HarnessOptions o;
    o.bootGame = false;
    // The waits in seconds below are counted in these 0.1 s frames: ten steps make one second, and
    // another value would shift the expected results.
    o.fixedDelta = 0.1f;
    o.startScene = "Empty";
    Engine::World::RegisterScene("Empty", [] {});
    return o;
}

class Host : public Engine::Behaviour {};

Engine::Routine Steps(std::vector<std::int64_t>* frames) {
    frames->push_back(Engine::Time::frameCount());
    co_await Engine::NextFrame();
    frames->push_back(Engine::Time::frameCount());
    co_await Engine::Seconds{0.25};
    frames->push_back(Engine::Time::frameCount());
    // Polled rather than timed: entered at frame 5, it holds until frame 10.
    co_await Engine::Until{[] { return Engine::Time::frameCount() >= 10; }};
    frames->push_back(Engine::Time::frameCount());
}

} // namespace

TEST(Routine, ResumesOnTheRightFrames) {
    GameHarness h(EmptyWorld());
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    h.Step(); // frame 1
    std::vector<std::int64_t> frames;
    host->StartRoutine(Steps(&frames));
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1})) << "the body runs at once up to its first wait";
    h.Step(20);
    // Next frame: 2. 0.25 s at 0.1 s a frame from time 0.2: time reaches 0.5 at frame 5.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 5, 10}));
    EXPECT_EQ(Engine::Routines::Count(), 0);
}

TEST(Routine, StopsWithItsOwner) {
    GameHarness h(EmptyWorld());
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int ticks = 0;
    // The lambda captures nothing and takes its pointer as a parameter: a coroutine copies its
    // parameters into its own frame, while captures stay in the closure object, here a temporary
    // that dies at the end of this statement.
    host->StartRoutine([](int* t) -> Engine::Routine {
        for (;;) {
            ++*t;
            co_await Engine::NextFrame();
        }
    }(&ticks));
    h.Step(3);
    // One tick from the immediate first run, plus one for each of the three steps.
    EXPECT_EQ(ticks, 4);
    GameObject::Destroy(host->gameObject());
    h.Step(3);
    // Destruction waits for the end of the frame, so one more tick is allowed, but not a second.
    EXPECT_LE(ticks, 5);
    EXPECT_EQ(Engine::Routines::Count(), 0);
}

TEST(Routine, ScaledWaitHoldsAtTimeScaleZero) {
    GameHarness h(EmptyWorld());
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    bool scaledDone = false;
    bool realDone = false;
    host->StartRoutine([](bool* d) -> Engine::Routine {
        co_await Engine::Seconds{0.3};
        *d = true;
    }(&scaledDone));
    host->StartRoutine([](bool* d) -> Engine::Routine {
        co_await Engine::RealSeconds{0.3};
        *d = true;
    }(&realDone));
    Engine::Time::SetTimeScale(0);
    // Ten steps make one real second, well past 0.3, while scaled time stands still. The five
    // steps after the reset add 0.5 scaled seconds.
    h.Step(10);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Engine::Time::SetTimeScale(1);
    h.Step(5);
    EXPECT_TRUE(scaledDone);
}

TEST(Routine, WaitsForANestedRoutine) {
    GameHarness h(EmptyWorld());
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    std::vector<int> order;
    host->StartRoutine([](std::vector<int>* o) -> Engine::Routine {
        o->push_back(1);
        co_await [](std::vector<int>* inner) -> Engine::Routine {
            co_await Engine::NextFrame();
            inner->push_back(2);
        }(o);
        o->push_back(3);
    }(&order));
    h.Step(5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Timers, OneShotPeriodicAndCancel) {
    GameHarness h(EmptyWorld());
    int once = 0;
    int every = 0;
    int cancelled = 0;
    Engine::Timers::After(0.35, [&] { ++once; });
    auto periodic = Engine::Timers::Every(0.2, [&] { ++every; });
    auto dropped = Engine::Timers::After(0.1, [&] { ++cancelled; });
    dropped.Cancel();
    h.Step(10); // one second
    EXPECT_EQ(once, 1);
    // Fires at 0.2, 0.4, 0.6, 0.8 and 1.0 s.
    EXPECT_EQ(every, 5);
    EXPECT_EQ(cancelled, 0);
    periodic.Cancel();
    EXPECT_FALSE(periodic.IsActive());
    h.Step(10);
    EXPECT_EQ(every, 5);
}

TEST(Routine, UntilPredicateIsCheckedEachFrameAndFreedOnce) {
    GameHarness h(EmptyWorld());
    bool ready = false;
    int done = 0;
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    host->StartRoutine([](bool* r, int* d) -> Engine::Routine {
        co_await Engine::Until([r] { return *r; });
        ++*d;
    }(&ready, &done));
    // A second routine stopped while it waits: its predicate goes with it.
    auto second = host->StartRoutine(
        [](bool* r) -> Engine::Routine { co_await Engine::Until([r] { return *r && false; }); }(&ready));
    h.Step(3);
    EXPECT_EQ(done, 0);
    ready = true;
    h.Step();
    EXPECT_EQ(done, 1);
    // Its predicate can never be true, so this stop is what takes the second routine out of the
    // count.
    host->StopRoutine(second);
    h.Step();
    EXPECT_EQ(Engine::Routines::Count(), 0);
}
