/*
 * Answers time and zone queries from a replacement if one is set, otherwise from the system. The
 * mutex guards both replacements.
 */
#include "platform/core/WallClock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>

namespace Engine {
namespace {
std::mutex g_mutex;
std::function<std::int64_t()> g_source;
std::optional<int> g_offset;
} // namespace

std::int64_t WallClock::NowUnixMillis() {
    std::function<std::int64_t()> source;
    {
        std::lock_guard lock(g_mutex);
        // Copied under the lock and called outside it, so a source may itself call WallClock
        // without deadlock.
        source = g_source;
    }
    if (source) {
        return source();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int WallClock::UtcOffsetSeconds(std::int64_t unixSeconds) {
    {
        std::lock_guard lock(g_mutex);
        // Being an optional, an offset of 0 still counts as set.
        if (g_offset) {
            return *g_offset;
        }
    }
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // The offset includes daylight saving at that instant: 3600 for Berlin in winter, 7200 in
    // summer.
    return static_cast<int>(local.tm_gmtoff);
}

void WallClock::SetSource(std::function<std::int64_t()> unixMillis) {
    std::lock_guard lock(g_mutex);
    g_source = std::move(unixMillis);
}

void WallClock::SetFixedOffset(int secondsEastOfUtc) {
    std::lock_guard lock(g_mutex);
    g_offset = secondsEastOfUtc;
}

void WallClock::Reset() {
    std::lock_guard lock(g_mutex);
    g_source = nullptr;
    g_offset.reset();
}

} // namespace Engine
