// One physics step with 200 falling bubbles over the five bucket triggers, as the board drops them: circle
// bodies that meet only the buckets, with the "BucketHigh" material and the drop's random start velocities.
#include "board/BucketMaterial.h"
#include "platform/assets/Assets.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
using Korvani::Plinthra::kBubbleLayer;
using Korvani::Plinthra::kBucketLayer;

// Times the world's step alone: the clock is paused while bubbles that have fallen past the
// buckets are launched again. Bubbles are dynamic circles and buckets are static triggers whose
// callbacks add to one shared counter. Launch serves both the first placement and each relaunch,
// so the number of bodies stays the same however long the run lasts.
constexpr float kRadius = 0.25f;
constexpr float kBucketTop = -4.5f;

// The index picks a slot in a grid 20 wide: k = 45 gives column 5 and row 2, so x = -1.2 and y =
// 1.0. Velocity and spin are overwritten too, so a relaunched bubble does not keep the speed of
// its last fall.
void Launch(Engine::Body& body, int k) {
    body.SetPosition({-2.5f + static_cast<float>(k % 20) * 0.26f, static_cast<float>(k / 20) * 0.5f});
    body.SetVelocity({static_cast<float>(Engine::Random::Range(-120, 120)) / 60.0f,
                      static_cast<float>(Engine::Random::Range(-50, 50)) / 60.0f});
    body.SetAngularVelocity(static_cast<float>(Engine::Random::Range(300, 500)));
}

void BM_PhysicsStep200FallingBubbles(benchmark::State& state) {
    std::string text;
    // These values stay in use when the file cannot be read or its text does not parse.
    Engine::PhysicsMaterial material{0.3f, 0.45f};
    if (Engine::Assets::ReadFile(Engine::DataFolder::AssetPath() / "physics" / "BucketHigh.json", text, nullptr)) {
        material = Korvani::Plinthra::ParseBucketMaterial(text).value_or(material);
    }
    // Launch draws from this generator, so it is seeded before the first bubble is placed, to
    // start each run from the same sequence.
    Engine::Random::Seed(7);
    Engine::PhysicsWorld world;
    std::vector<Engine::Body> buckets;
    int landed = 0;
    for (int k = 0; k < 5; ++k) {
        auto& bucket = buckets.emplace_back(world, Engine::BodyType::Static,
                                            Engine::Vec2{-2.16f + 1.08f * static_cast<float>(k), kBucketTop - 0.3f});
        Engine::ShapeOptions options;
        options.trigger = true;
        options.category = kBucketLayer;
        options.mask = kBubbleLayer;
        bucket.AddBox({0.54f, 0.3f}, {}, options);
        bucket.OnTriggerEnter([&landed](Engine::Body&) { ++landed; });
    }
    std::vector<Engine::Body> bubbles;
    bubbles.reserve(static_cast<std::size_t>(state.range(0)));
    for (int k = 0; k < state.range(0); ++k) {
        auto& body = bubbles.emplace_back(world, Engine::BodyType::Dynamic, Engine::Vec2{});
        Engine::ShapeOptions options;
        options.category = kBubbleLayer;
        options.mask = kBucketLayer;
        options.material = material;
        body.AddCircle(kRadius * 0.9f, {}, options);
        body.SetGravityScale(1.0f);
        Launch(body, k);
    }
    for (auto _ : state) {
        world.Step(0.02f);
        state.PauseTiming();
        // Keep every bubble in the air: one that has passed the buckets starts again at the top.
        for (std::size_t k = 0; k < bubbles.size(); ++k) {
            // The limit is -5.5, one unit below kBucketTop, so a bubble is moved only after
            // falling past that height.
            if (bubbles[k].position().y < kBucketTop - 1.0f) {
                Launch(bubbles[k], static_cast<int>(k));
            }
        }
        state.ResumeTiming();
    }
    state.counters["landed"] = landed;
}
BENCHMARK(BM_PhysicsStep200FallingBubbles)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
