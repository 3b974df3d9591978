// The physics materials of falling bubbles by key: "BucketLow" for iron and thorn bubbles, "BucketHigh" for
// every other dropped bubble, "BucketMax" for reward shots. An unknown key gets the engine's default.
#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <string_view>

namespace Korvani::Plinthra {

[[nodiscard]] inline Engine::PhysicsMaterial BucketMaterial(std::string_view key) {
    if (key == "BucketLow") {
        return {0.6f, 0.1f};
    }
    if (key == "BucketHigh") {
        return {0.3f, 0.45f};
    }
    if (key == "BucketMax") {
        return {0.1f, 0.8f};
    }
    return {};
}

// Collision layers: falling bubbles meet buckets, not each other.
inline constexpr std::uint16_t kBubbleLayer = 0x0002;
inline constexpr std::uint16_t kBucketLayer = 0x0004;

} // namespace Korvani::Plinthra
