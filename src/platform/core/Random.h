// The game's one random source; seedable so that a seeded level replays the same.
#pragma once

#include <cstdint>

namespace Engine {

class Random {
public:
    static void Seed(std::uint64_t seed) noexcept;
    // minInclusive..maxExclusive; returns minInclusive when the range is empty.
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive) noexcept;
    // minInclusive..maxInclusive
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive) noexcept;
    [[nodiscard]] static float Value() noexcept; // 0..1
    [[nodiscard]] static std::uint64_t Next() noexcept;
};

} // namespace Engine
