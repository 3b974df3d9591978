#include "platform/core/Time.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <vector>

using Framework::EventComponent;
using Framework::GameEventArgs;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

class ScoreEventArgs : public Framework::GameEventArgsOf<ScoreEventArgs> {
public:
    int score = 0;
    void Clear() override { score = 0; }
    static ScoreEventArgs* Create(int s) {
        auto* e = Acquire();
        e->score = s;
        return e;
    }
};

class OtherEventArgs : public Framework::GameEventArgsOf<OtherEventArgs> {
public:
    void Clear() override {}
};

struct Fixture {
    Fixture() : harness(Options()) { events = Engine::GameObject::Create("Event")->AddComponent<EventComponent>(); }
    static HarnessOptions Options() {
        HarnessOptions o;
        o.bootGame = false;
        o.startScene = "Empty";
        Engine::World::RegisterScene("Empty", [] {});
        return o;
    }
    GameHarness harness;
    EventComponent* events = nullptr;
};

} // namespace

TEST(GameEvents, DeliveredExactlyOneUpdateAfterFiring) {
    Fixture f;
    std::vector<std::int64_t> deliveredAt;
    f.events->Subscribe(ScoreEventArgs::EventId,
                        [&](void*, GameEventArgs&) { deliveredAt.push_back(Engine::Time::frameCount()); });
    f.harness.Step();
    std::int64_t firedAt = Engine::Time::frameCount();
    f.events->Fire(nullptr, ScoreEventArgs::Create(5));
    EXPECT_TRUE(deliveredAt.empty());
    f.harness.Step();
    ASSERT_EQ(deliveredAt.size(), 1u);
    EXPECT_EQ(deliveredAt[0], firedAt + 1);
    f.harness.Step(3);
    EXPECT_EQ(deliveredAt.size(), 1u) << "delivered once";
}

TEST(GameEvents, PooledObjectsComeBackReset) {
    Fixture f;
    int seen = -1;
    void* seenSender = nullptr;
    int marker = 0;
    f.events->Subscribe(ScoreEventArgs::EventId, [&](void* sender, GameEventArgs& e) {
        seen = static_cast<ScoreEventArgs&>(e).score;
        seenSender = sender;
    });
    f.events->Fire(&marker, ScoreEventArgs::Create(42));
    f.harness.Step(2);
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(seenSender, &marker);
    ASSERT_GE(Framework::ReferencePool::UnusedCount<ScoreEventArgs>(), 1u);
    auto* reused = ScoreEventArgs::Acquire();
    EXPECT_EQ(reused->score, 0) << "a reused event starts cleared";
    reused->Release();
}

TEST(GameEvents, ChangingSubscriptionsDuringDeliveryIsSafe) {
    Fixture f;
    std::vector<std::string> calls;
    Framework::SubscriptionId second;
    f.events->Subscribe(ScoreEventArgs::EventId, [&](void*, GameEventArgs&) {
        calls.push_back("first");
        f.events->Unsubscribe(second);
        f.events->Subscribe(ScoreEventArgs::EventId, [&](void*, GameEventArgs&) { calls.push_back("late"); });
    });
    second = f.events->Subscribe(ScoreEventArgs::EventId, [&](void*, GameEventArgs&) { calls.push_back("second"); });
    f.events->FireNow(nullptr, ScoreEventArgs::Create(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "removed during delivery: not called; added: not yet";
    calls.clear();
    f.events->FireNow(nullptr, ScoreEventArgs::Create(1));
    EXPECT_EQ(calls[0], "first");
    EXPECT_EQ(calls[1], "late");
}

TEST(GameEvents, HandlersHearOnlyTheirEvent) {
    Fixture f;
    int score = 0;
    int other = 0;
    {
        Framework::EventSubscriptions subs;
        subs.On<ScoreEventArgs>([&](void*, ScoreEventArgs& e) { score += e.score; });
        subs.On<OtherEventArgs>([&](void*, OtherEventArgs&) { ++other; });
        EXPECT_NE(ScoreEventArgs::EventId, OtherEventArgs::EventId);
        f.events->FireNow(nullptr, ScoreEventArgs::Create(3));
        f.events->FireNow(nullptr, OtherEventArgs::Acquire());
    }
    f.events->FireNow(nullptr, ScoreEventArgs::Create(100));
    EXPECT_EQ(score, 3) << "the group unsubscribed when it went";
    EXPECT_EQ(other, 1);
    EXPECT_EQ(f.events->HandlerCount(ScoreEventArgs::EventId), 0);
}
