// The physics materials of falling bubbles, loaded by key: "BucketLow" for iron and thorn bubbles,
// "BucketHigh" for every other dropped bubble, "BucketMax" for reward shots.
#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Korvani::Plinthra {

// The material of `key` from its asset ({"friction": f, "bounciness": b}). A missing or broken asset is
// logged and the shipped values of the key stand in; an unknown key gets the engine's default.
[[nodiscard]] Engine::PhysicsMaterial BucketMaterial(std::string_view key);
// The material in a material asset's text; nullopt unless both values are numbers from 0 to 1.
[[nodiscard]] std::optional<Engine::PhysicsMaterial> ParseBucketMaterial(std::string_view text);

// Collision layers: falling bubbles meet buckets, not each other.
inline constexpr std::uint16_t kBubbleLayer = 0x0002;
inline constexpr std::uint16_t kBucketLayer = 0x0004;

} // namespace Korvani::Plinthra
