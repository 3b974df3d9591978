// The time-zone environment ("TZ": "Europe/Berlin", "EST5EDT,M3.2.0,M11.1.0", "<+0545>-5:45") as the wall
// clock reads the local offset from it.
#include "FuzzSupport.h"

#include "platform/core/WallClock.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    std::string zone(Plinthra::Fuzz::Text(data, size));
    zone = zone.substr(0, zone.find('\0'));
    // A zone naming a device or process file could wait on a terminal forever; the game is never given one.
    for (const char* device : {"dev/", "proc/", "sys/", "fd/"}) {
        if (zone.find(device) != std::string::npos) {
            return 0;
        }
    }
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
    constexpr int kTwoDays = 2 * 24 * 3600;
    for (const std::int64_t instant : {std::int64_t{0}, std::int64_t{1'700'000'000}, std::int64_t{1'720'000'000},
                                       std::int64_t{-2'000'000'000}, std::int64_t{4'000'000'000}}) {
        const int offset = Engine::WallClock::UtcOffsetSeconds(instant);
        Check(offset == Engine::WallClock::UtcOffsetSeconds(instant), "the same zone and instant, the same offset");
        Check(offset > -kTwoDays && offset < kTwoDays, "a local offset is under two days");
    }
    return 0;
}
