/*
 * Tests two singleton bases: SceneSingleton, whose instance is a component on an object in the
 * world, found or created on demand, and Singleton, a plain object made once. The small classes
 * below count set-ups or constructions in static members, which outlive a harness, so tests that
 * read a counter reset it first. The harness runs without the game, on two tiny scenes.
 */
#include "frame/Singleton.h"
#include "frame/SceneSingleton.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

using Engine::GameObject;
using Engine::World;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

class ScoreKeeper : public SceneSingleton<ScoreKeeper> {
public:
    void Init() override { ++inits; }
    static inline int inits = 0;
};

// Reaches its own Instance from inside its set-up, as some managers do.
class SelfCaller : public SceneSingleton<SelfCaller> {
public:
    // Gives the same object only if the instance is already known before Init runs.
    void Init() override { seenInInit = Instance(); }
    SelfCaller* seenInInit = nullptr;
};

class Plain : public Singleton<Plain> {
public:
    Plain() { ++made; }
    static inline int made = 0;
};

// Called as the harness's constructor argument, so "Empty" is registered before the harness needs
// it as start scene.
HarnessOptions Worlds() {
    HarnessOptions o;
    o.bootGame = false;
    o.startScene = "Empty";
    World::RegisterScene("Empty", [] {});
    World::RegisterScene("WithKeeper", [] { GameObject::Create("Placed")->AddComponent<ScoreKeeper>(); });
    return o;
}

} // namespace

TEST(SceneSingleton, FirstUseCreatesOneObjectNamedAfterTheClass) {
    ScoreKeeper::inits = 0;
    GameHarness h(Worlds());
    ScoreKeeper* a = ScoreKeeper::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "ScoreKeeper");
    EXPECT_EQ(ScoreKeeper::inits, 1) << "Init ran before Instance returned";
    EXPECT_EQ(ScoreKeeper::Instance(), a);
    EXPECT_EQ(ScoreKeeper::inits, 1);
}

TEST(SceneSingleton, FindsTheOneAlreadyInTheScene) {
    ScoreKeeper::inits = 0;
    GameHarness h(Worlds());
    World::Get().LoadScene("WithKeeper");
    h.Step();
    EXPECT_EQ(ScoreKeeper::inits, 1) << "the placed object set itself up when it was made";
    ScoreKeeper* found = ScoreKeeper::Instance();
    EXPECT_EQ(found->gameObject()->name(), "Placed");
    EXPECT_EQ(ScoreKeeper::inits, 1);
}

TEST(SceneSingleton, SecondInstanceDestroysItsOwnObject) {
    ScoreKeeper::inits = 0;
    GameHarness h(Worlds());
    ScoreKeeper* first = ScoreKeeper::Instance();
    // Keeps the first instance through the scene load, so the placed one arrives as a duplicate.
    first->gameObject()->DontDestroyOnLoad();
    World::Get().LoadScene("WithKeeper");
    h.Step();
    EXPECT_EQ(ScoreKeeper::Instance(), first);
    EXPECT_EQ(ScoreKeeper::inits, 1) << "the duplicate never ran Init";
    // One more step lets the destruction take effect before the lookup by name.
    h.Step();
    EXPECT_EQ(GameObject::Find("Placed"), nullptr) << "the duplicate's whole object went";
}

TEST(SceneSingleton, DestroyedManagerIsMadeAfreshOnNextUse) {
    ScoreKeeper::inits = 0;
    GameHarness h(Worlds());
    // A weak reference can tell that its object has gone; a raw pointer could equal the new one if
    // the memory were reused.
    Engine::WeakRef<ScoreKeeper> old(ScoreKeeper::Instance());
    World::Get().LoadScene("Empty"); // not a survivor
    h.Step();
    EXPECT_FALSE(old);
    ScoreKeeper* fresh = ScoreKeeper::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(old == Engine::WeakRef<ScoreKeeper>(fresh)) << "a new object, even at a reused address";
    EXPECT_EQ(ScoreKeeper::inits, 2);
}

TEST(SceneSingleton, NothingWhileQuitting) {
    GameHarness h(Worlds());
    ASSERT_NE(ScoreKeeper::Instance(), nullptr);
    // Shows that there was something to remove, so the zero after shutdown means more than an
    // empty world.
    std::size_t before = World::Get().ObjectCount();
    h.Shutdown(); // the quit notice reaches every behaviour
    // Asked for before the count below, which then also proves that this call made no new object.
    EXPECT_EQ(ScoreKeeper::Instance(), nullptr);
    EXPECT_EQ(World::Get().ObjectCount(), 0u);
    EXPECT_GT(before, 0u);
}

TEST(SceneSingleton, OwnInstanceFromInsideInitIsTheSameObject) {
    GameHarness h(Worlds());
    SelfCaller* s = SelfCaller::Instance();
    EXPECT_EQ(s->seenInInit, s);
    // The "Empty" scene adds nothing, so a count of 1 means the nested call made no second object.
    EXPECT_EQ(World::Get().ObjectCount(), 1u);
}

TEST(Singleton, SameObjectOnEveryCall) {
    Plain::made = 0;
    GameHarness h(Worlds());
    Plain* p = Plain::Instance();
    EXPECT_EQ(Plain::Instance(), p);
    EXPECT_EQ(Plain::made, 1);
}
