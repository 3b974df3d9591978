/*
 * Draws all numbers from one shared 64-bit Mersenne Twister, used without a lock and seeded from
 * random_device until Seed is called. Each draw advances it, so a replay needs the same calls in
 * the same order.
 */
#include "platform/core/Random.h"

#include <random>

namespace Engine {
namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}
} // namespace

void Random::Seed(std::uint64_t seed) noexcept {
    engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) noexcept {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends, hence the minus 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine());
}

float Random::Range(float minInclusive, float maxInclusive) noexcept {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(engine());
}

float Random::Value() noexcept {
    return Range(0.0f, 1.0f);
}
std::uint64_t Random::Next() noexcept {
    return engine()();
}

} // namespace Engine
