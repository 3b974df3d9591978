// The device's wall clock and time zone. Tests replace both so that days, midnights and notification
// times are repeatable.
#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

class WallClock {
public:
    [[nodiscard]] static std::int64_t NowUnixMillis();
    [[nodiscard]] static std::int64_t NowUnixSeconds() { return NowUnixMillis() / 1000; }
    // Seconds east of UTC in force at the given instant in the device's time zone.
    [[nodiscard]] static int UtcOffsetSeconds(std::int64_t unixSeconds);

    static void SetSource(std::function<std::int64_t()> unixMillis);
    static void SetFixedOffset(int secondsEastOfUtc);
    // Back to the system clock and zone.
    static void Reset();
};

} // namespace Engine
