// Shared helpers: the game's time on the server-synchronised clock (Unix seconds, local wall clock, local
// day starts), countdown texts, URL escaping and the feedback mail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Korvani::Plinthra {

// A calendar date and time without a zone.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const DateTime&) const = default;
};

class Utils {
public:
    // Date-times count 100 ns ticks from 0001-01-01 00:00.
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    // Unix seconds of the server-synchronised UTC clock.
    [[nodiscard]] static std::int64_t GetTimeNow();
    // The local wall clock now, counted as if it were UTC.
    [[nodiscard]] static std::int64_t GetLocalTimeNow();
    [[nodiscard]] static DateTime GetLocalTimeNowDT();
    // Unix seconds of 00:00 local time today, today being the local date of the server clock.
    [[nodiscard]] static std::int64_t GetCurrentDayZeroTimeUTC();
    // Unix seconds of 00:00 local time of the next local date.
    [[nodiscard]] static std::int64_t GetNextDayZeroTimeUTC();

    // The same for a given instant, in the device's time zone.
    [[nodiscard]] static std::int64_t DayZeroTimeUTC(std::int64_t unixSeconds);
    [[nodiscard]] static std::int64_t NextDayZeroTimeUTC(std::int64_t unixSeconds);
    // The instant at which the device's clock shows this local date and time; for a local time that
    // happens twice the first, for one that does not exist the first valid instant after it.
    [[nodiscard]] static std::int64_t LocalToUnixSeconds(const DateTime& local);

    // [H]H:MM:SS from one hour on, MM:SS below; negative counts show as 0.
    [[nodiscard]] static std::string TimeSecondsFormatHmsMore(std::int32_t seconds);
    // MM:SS of the minutes and seconds components; empty above one day; negative counts show as 0.
    [[nodiscard]] static std::string TimeSecondsFormatMs(std::int32_t seconds);

    // Form encoding (UTF-8, a blank becomes "+"), then every "+" becomes "%20".
    [[nodiscard]] static std::string MyEscapeURL(std::string_view url);
    // Opens the feedback mail to the support address with the device facts in its body.
    static void SendEMail();
    [[nodiscard]] static std::string FeedbackMailBody();

    // Calendar helpers.
    [[nodiscard]] static DateTime FromUnixSeconds(std::int64_t seconds);
    [[nodiscard]] static std::int64_t ToUnixSeconds(const DateTime& dateTime);
    [[nodiscard]] static std::int64_t TicksFromUnixMillis(std::int64_t unixMillis);
    [[nodiscard]] static std::int64_t UnixSecondsFromTicks(std::int64_t ticks);
    // "yyyy-MM-dd HH:mm:ss".
    [[nodiscard]] static std::string FormatDateTime(const DateTime& dateTime);
    // Reads exactly "yyyy-MM-dd HH:mm:ss" (a valid date and time); anything else gives nothing.
    [[nodiscard]] static std::optional<DateTime> ParseDateTime(std::string_view text);

    // The device clock, in Unix milliseconds.
    [[nodiscard]] static std::int64_t DeviceNowMillis();
    // The device's local date and time of an instant, as "yyyy-MM-dd HH:mm:ss" or with ",fff" added.
    [[nodiscard]] static std::string FormatLocalSeconds(std::int64_t unixSeconds);
    [[nodiscard]] static std::string FormatLocalMillis(std::int64_t unixMillis);
};

} // namespace Korvani::Plinthra
