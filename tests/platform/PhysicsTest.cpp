// The 2D physics world: falling bodies, solid and trigger shapes, entry notices after the step (also when a
// notice destroys a body), bodies that outlive their world, and the game's world stepped by the frame loop.
#include "platform/physics/PhysicsWorld.h"

#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace {

constexpr float kStep = 0.02f;

void StepFor(PhysicsWorld& world, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
        world.Step(kStep);
    }
}

struct FallCase {
    const char* name;
    float gravityScale;
    Vec2 velocity;
    bool enabled;
    Vec2 expected; // position after 1 s from the origin
    float tolerance;
};

TEST(PhysicsBody, MovesByGravityScaleVelocityAndEnabledFlag) {
    const std::vector<FallCase> cases = {
        {"free fall", 1.0f, {0, 0}, true, {0, -0.5f * 9.81f}, 0.15f},
        {"no gravity keeps its velocity", 0.0f, {2, 1}, true, {2, 1}, 0.01f},
        {"thrown up falls back", 1.0f, {0, 9.81f}, true, {0, 9.81f / 2}, 0.15f},
        {"disabled stays put", 1.0f, {3, 3}, false, {0, 0}, 0.0001f},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        Body body(world, BodyType::Dynamic, {0, 0});
        body.AddCircle(0.3f);
        body.SetGravityScale(c.gravityScale);
        body.SetVelocity(c.velocity);
        body.SetEnabled(c.enabled);
        StepFor(world, 1.0f);
        EXPECT_NEAR(body.position().x, c.expected.x, c.tolerance);
        EXPECT_NEAR(body.position().y, c.expected.y, c.tolerance);
    }
}

TEST(PhysicsBody, SpinsAtItsAngularVelocity) {
    PhysicsWorld world;
    Body body(world, BodyType::Dynamic, {0, 0});
    body.AddCircle(0.3f);
    body.SetGravityScale(0);
    body.SetAngularVelocity(90.0f);
    StepFor(world, 1.0f);
    EXPECT_NEAR(body.angularVelocity(), 90.0f, 0.01f);
    EXPECT_NEAR(body.angle(), 90.0f, 1.0f);
}

TEST(PhysicsBody, LandsOnASolidBoxAndPassesThroughATrigger) {
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        PhysicsWorld world;
        Body floor(world, BodyType::Static, {0, -2});
        ShapeOptions options;
        options.trigger = trigger;
        floor.AddBox({5, 0.5f}, {}, options);
        Body ball(world, BodyType::Dynamic, {0, 0});
        ball.AddCircle(0.25f);
        int entries = 0;
        Body* entered = nullptr;
        floor.OnTriggerEnter([&](Body& other) {
            ++entries;
            entered = &other;
        });
        StepFor(world, 2.0f);
        if (trigger) {
            EXPECT_LT(ball.position().y, -3.0f) << "a trigger does not hold the ball";
            EXPECT_EQ(entries, 1) << "one entry, however many steps the overlap lasts";
            EXPECT_EQ(entered, &ball);
        } else {
            EXPECT_NEAR(ball.position().y, -1.25f, 0.05f) << "resting on the box top";
            EXPECT_EQ(entries, 0) << "solid shapes give no entry";
        }
    }
}

TEST(PhysicsBody, TriggerBodyEnteringATriggerIsReportedToBoth) {
    PhysicsWorld world;
    Body area(world, BodyType::Static, {0, -1});
    ShapeOptions sensor;
    sensor.trigger = true;
    area.AddBox({2, 0.5f}, {}, sensor);
    Body shot(world, BodyType::Dynamic, {0, 0});
    shot.AddCircle(0.2f, {}, sensor);
    int areaEntries = 0;
    int shotEntries = 0;
    area.OnTriggerEnter([&](Body&) { ++areaEntries; });
    shot.OnTriggerEnter([&](Body&) { ++shotEntries; });
    StepFor(world, 1.0f);
    EXPECT_EQ(areaEntries, 1);
    EXPECT_EQ(shotEntries, 1);
}

TEST(PhysicsBody, EntryHandlerMayDestroyTheEnteringBodies) {
    PhysicsWorld world;
    Body area(world, BodyType::Static, {0, -1});
    ShapeOptions sensor;
    sensor.trigger = true;
    area.AddBox({3, 0.5f}, {}, sensor);
    // Two balls side by side enter in the same step; the first entry destroys both.
    std::vector<std::unique_ptr<Body>> balls;
    for (const float x : {-1.0f, 1.0f}) {
        balls.push_back(std::make_unique<Body>(world, BodyType::Dynamic, Vec2{x, 0}));
        balls.back()->AddCircle(0.2f);
    }
    int entries = 0;
    area.OnTriggerEnter([&](Body&) {
        ++entries;
        balls.clear();
    });
    StepFor(world, 1.0f);
    EXPECT_EQ(entries, 1) << "the second ball was gone before its entry";
    EXPECT_EQ(world.bodyCount(), 1);
}

TEST(PhysicsBody, MovedHandleKeepsItsBodyAndOutlivesItsWorld) {
    Body kept;
    {
        PhysicsWorld world;
        Body made(world, BodyType::Dynamic, {1, 2});
        made.AddCircle(0.5f);
        kept = std::move(made);
        EXPECT_FALSE(made.valid());
        ASSERT_TRUE(kept.valid());
        EXPECT_EQ(world.bodyCount(), 1);
        EXPECT_FLOAT_EQ(kept.position().x, 1.0f);
    }
    EXPECT_FALSE(kept.valid()) << "inert once the world is gone";
    kept.SetVelocity({1, 1});
    EXPECT_FLOAT_EQ(kept.position().x, 0.0f);
}

TEST(PhysicsWorldMain, IsSteppedByTheFrameLoop) {
    Plinthra::Test::HarnessOptions options;
    options.bootGame = false;
    options.fixedDelta = 0.02f;
    Plinthra::Test::GameHarness game(options);
    Body body(PhysicsWorld::Main(), BodyType::Dynamic, {0, 0});
    body.AddCircle(0.3f);
    game.StepSeconds(1.0f);
    EXPECT_NEAR(body.position().y, -0.5f * 9.81f, 0.3f);
}

} // namespace
