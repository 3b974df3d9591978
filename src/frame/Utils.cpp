/*
 * Converts between instants and local dates, formats and parses them as text, and builds the
 * feedback mail. The current time comes from TimerHelper when it has an instance, and from the
 * device clock otherwise. Local time is carried as a second count with the zone offset already
 * added, so FromUnixSeconds and ToUnixSeconds do plain calendar arithmetic. The way back to a real
 * instant goes through LocalToUnixSeconds, because the offset depends on the very instant being
 * sought.
 */
#include "frame/Utils.h"

#include "frame/GameSettings.h"
#include "frame/Global.h"
#include "frame/GlobalVariables.h"
#include "frame/SaveReadout.h"
#include "frame/TimerHelper.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Screen.h"
#include "platform/core/WallClock.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace Korvani::Plinthra {
namespace {
constexpr std::int64_t kSecondsPerDay = 86400;

// Rounds towards negative infinity where C++ division rounds towards zero, so times before 1970
// land in the right day: -1 / 86400 gives -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0 for 1 March; 1 January gives (153 * 10 + 2) / 5 + 0 =
    // 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years always have 146097 days, and 719468 is the day count from 0000-03-01 to
    // 1970-01-01, which therefore comes out as 0.
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, using the same March-based years and 400-year eras.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Taking out the leap days first makes the division by 365 exact at year ends: the last day of
    // an era, 146096, gives 145999 / 365 = 399 and not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// The month must be 1 to 12, since it indexes the table unchecked. 2000 is a leap year, 1900 is
// not.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Seconds to add to UTC to get local time at this instant; the argument must be a real instant,
// not a local count.
int Offset(std::int64_t unixSeconds) {
    return Engine::WallClock::UtcOffsetSeconds(unixSeconds);
}

// Expects a value of 0 or more; callers clamp negative counts first.
std::string TwoDigits(std::int32_t value) {
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

std::string_view LanguageName(Engine::SystemLanguage language) {
    using Engine::SystemLanguage;
    switch (language) {
    case SystemLanguage::English:
        return "English";
    case SystemLanguage::German:
        return "German";
    case SystemLanguage::French:
        return "French";
    case SystemLanguage::Spanish:
        return "Spanish";
    case SystemLanguage::Portuguese:
        return "Portuguese";
    case SystemLanguage::Japanese:
        return "Japanese";
    case SystemLanguage::Korean:
        return "Korean";
    case SystemLanguage::Russian:
        return "Russian";
    case SystemLanguage::Arabic:
        return "Arabic";
    case SystemLanguage::Chinese:
        return "Chinese";
    case SystemLanguage::ChineseSimplified:
        return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional:
        return "ChineseTraditional";
    case SystemLanguage::Italian:
        return "Italian";
    case SystemLanguage::Other:
        return "Other";
    case SystemLanguage::Unknown:
        return "Unknown";
    }
    // Reached only by a value outside the cases above.
    return "Unknown";
}

// The region of the environment's locale, "US" of "en_US.UTF-8".
std::string RegionName() {
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(name);
        // An unset or empty variable passes the turn to the next one; the first non-empty one
        // decides, even when it has no region, as with "C".
        if (value == nullptr || *value == '\0') {
            continue;
        }
        std::string locale(value);
        const std::size_t underscore = locale.find('_');
        if (underscore == std::string::npos) {
            return {};
        }
        std::string region = locale.substr(underscore + 1);
        // Cuts off the encoding or modifier: "DE@euro" gives "DE".
        return region.substr(0, region.find_first_of(".@"));
    }
    return {};
}

// tzset fills tzname from the environment, so it has to run first; entry 0 is the standard name,
// also during summer time.
std::string StandardZoneName() {
    tzset();
    return tzname[0] != nullptr ? tzname[0] : "";
}
} // namespace

// One millisecond is 10,000 ticks, so the conversion loses nothing.
std::int64_t Utils::TicksFromUnixMillis(std::int64_t unixMillis) {
    return unixMillis * (kTicksPerSecond / 1000) + kUnixEpochTicks;
}

// Integer division drops the fraction: 15,000,000 ticks after the Unix epoch give 1.
std::int64_t Utils::UnixSecondsFromTicks(std::int64_t ticks) {
    return (ticks - kUnixEpochTicks) / kTicksPerSecond;
}

std::int64_t Utils::GetTimeNow() {
    TimerHelper* clock = TimerHelper::Instance();
    const std::int64_t ticks = clock != nullptr ? clock->GetServerUtcNow() : TicksFromUnixMillis(DeviceNowMillis());
    return UnixSecondsFromTicks(ticks);
}

// The result already contains the offset, so it must not be passed to methods that add it again,
// such as DayZeroTimeUTC or FormatLocalSeconds.
std::int64_t Utils::GetLocalTimeNow() {
    TimerHelper* clock = TimerHelper::Instance();
    if (clock == nullptr) {
        const std::int64_t now = DeviceNowMillis() / 1000;
        return now + Offset(now);
    }
    return UnixSecondsFromTicks(clock->GetServerLocalNow());
}

DateTime Utils::GetLocalTimeNowDT() {
    return FromUnixSeconds(GetLocalTimeNow());
}

std::int64_t Utils::GetCurrentDayZeroTimeUTC() {
    return DayZeroTimeUTC(GetTimeNow());
}

std::int64_t Utils::GetNextDayZeroTimeUTC() {
    return NextDayZeroTimeUTC(GetTimeNow());
}

std::int64_t Utils::DayZeroTimeUTC(std::int64_t unixSeconds) {
    DateTime local = FromUnixSeconds(unixSeconds + Offset(unixSeconds));
    local.hour = local.minute = local.second = local.millisecond = 0;
    // The offset at midnight can differ from the one at the given instant when the clocks change
    // that day, so it is worked out anew instead of subtracting the one used above.
    return LocalToUnixSeconds(local);
}

std::int64_t Utils::NextDayZeroTimeUTC(std::int64_t unixSeconds) {
    // The next calendar date, not now + 24 h: on a 25-hour day that would still be today.
    const DateTime today = FromUnixSeconds(unixSeconds + Offset(unixSeconds));
    // Adding one to the day number carries over month and year ends without special cases: 31
    // January 1970 is day 30, and day 31 is 1 February.
    DateTime next = FromUnixSeconds((DaysFromCivil(today.year, today.month, today.day) + 1) * kSecondsPerDay);
    return LocalToUnixSeconds(next);
}

std::int64_t Utils::LocalToUnixSeconds(const DateTime& local) {
    const std::int64_t wall = ToUnixSeconds(local);
    // Every offset that can be in force near this wall time: at the instants it would map to under each
    // other, and two days either side for zones whose offset loops back.
    std::vector<int> offsets;
    // Takes the wall time as if it were UTC for a first guess, then refines it with the offset
    // found at each resulting instant.
    int o = Offset(wall);
    for (int i = 0; i < 3; ++i) {
        offsets.push_back(o);
        o = Offset(wall - o);
    }
    offsets.push_back(Offset(wall - 2 * kSecondsPerDay));
    offsets.push_back(Offset(wall + 2 * kSecondsPerDay));

    std::optional<std::int64_t> earliest;
    for (int candidate : offsets) {
        const std::int64_t instant = wall - candidate;
        // A candidate counts only if the zone really uses it at the instant it leads to. When
        // clocks go back from +7200 to +3600, both pass for a repeated time, and the smaller
        // instant, wall - 7200, wins.
        if (Offset(instant) == candidate && (!earliest || instant < *earliest)) {
            earliest = instant;
        }
    }
    if (earliest) {
        return *earliest;
    }
    // The wall time falls in a gap: the first instant whose wall clock reads it or later.
    const auto [lowOffset, highOffset] = std::minmax_element(offsets.begin(), offsets.end());
    // The largest offset gives the earliest instant. For 02:30 in a jump from +1 h to +2 h at
    // 01:00 UTC, the search runs from 00:30 to 01:30 UTC and ends at 01:00 UTC, when the clock
    // reads 03:00.
    std::int64_t lo = wall - *highOffset;
    std::int64_t hi = wall - *lowOffset;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (mid + Offset(mid) >= wall) {
            hi = mid;
        } else {
            // mid is rounded down and has been ruled out, so stepping past it makes the loop end.
            lo = mid + 1;
        }
    }
    return lo;
}

// Hours are not capped at a day: 3725 gives "01:02:05", 59 gives "00:59" and 360000 gives
// "100:00:00".
std::string Utils::TimeSecondsFormatHmsMore(std::int32_t seconds) {
    seconds = std::max(seconds, 0);
    const std::int32_t hours = seconds / 3600;
    const std::int32_t minutes = seconds % 3600 / 60;
    const std::int32_t secs = seconds % 3600 % 60;
    std::string text;
    if (seconds >= 3600) {
        // 35999 is 9:59:59, the last count with a one-digit hour.
        text = (seconds <= 35999 ? "0" : "") + std::to_string(hours) + ":";
    }
    return text + TwoDigits(minutes) + ":" + TwoDigits(secs);
}

// Whole hours are dropped, so 3725 gives "02:05"; exactly 86400 is still accepted and gives
// "00:00".
std::string Utils::TimeSecondsFormatMs(std::int32_t seconds) {
    if (seconds > 86400) {
        return {};
    }
    seconds = std::max(seconds, 0);
    return TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

// Works byte by byte, so a UTF-8 character of several bytes becomes several escapes; a line break
// becomes "%0A" and a literal "+" becomes "%2B".
std::string Utils::MyEscapeURL(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size() * 3);
    for (const char c : url) {
        // Without the unsigned cast a byte above 127 could be negative and index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '*';
        if (plain) {
            out += c;
        } else if (byte == ' ') {
            out += "%20";
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

// Returns plain text; SendEMail does the escaping. The level shows as 0 when the save gives none,
// and the time is the device clock's, not the server's.
std::string Utils::FeedbackMailBody() {
    std::string body = "My+suggestion+is:";
    body.append(20, '\n');
    body += "Please+do not+delete+the important info+below!\n";
    body += "Game+Version:  " + GameSettings::Get().appVersion + "\n";
    body += "System+Info:  " + Engine::Device::OperatingSystem() + "\n";
    body += "Channel+Info:  " + GlobalVariables::Channel + "\n";
    body += "Device+Info:  " + Engine::Device::Model() + "\n";
    body += "Timezone:  " + StandardZoneName() + "\n";
    body += "Screen+Resolution:  " + std::to_string(Engine::Screen::width()) + " x " +
            std::to_string(Engine::Screen::height()) + "\n";
    body += "UserLevel:  " + std::to_string(SaveReadout::Level().value_or(0)) + "\n";
    body += "System+Language:  " + std::string(LanguageName(Engine::Device::Language())) + "\n";
    body += "UID:  " + Engine::Device::UniqueIdentifier() + "\n";
    body += "Country:  " + RegionName() + "\n";
    body += "Time:  " + FormatLocalSeconds(DeviceNowMillis() / 1000) + "\n";
    return body;
}

void Utils::SendEMail() {
    // Cleared before OpenURL, so the flag is already false when the mail program is opened.
    Global::ResumeFromDesktop = false;
    const std::string body = FeedbackMailBody();
    // Subject and body are escaped separately, which keeps the separators of the URL itself
    // intact.
    Engine::Application::OpenURL("mailto:" + GameSettings::Get().supportMail +
                                 "?subject=" + MyEscapeURL("Plinthra+Feedback") + "&body=" + MyEscapeURL(body));
}

// Floor division keeps the rest within 0 to 86399: -1 gives day -1 and 1969-12-31 23:59:59. The
// millisecond field stays 0.
DateTime Utils::FromUnixSeconds(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const std::int64_t rest = seconds - days * kSecondsPerDay;
    DateTime dt;
    CivilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(rest / 3600);
    dt.minute = static_cast<int>(rest % 3600 / 60);
    dt.second = static_cast<int>(rest % 60);
    return dt;
}

// Does no range checks and leaves out milliseconds; the hours and minutes are widened before
// multiplying.
std::int64_t Utils::ToUnixSeconds(const DateTime& dateTime) {
    return DaysFromCivil(dateTime.year, dateTime.month, dateTime.day) * kSecondsPerDay +
           std::int64_t{dateTime.hour} * 3600 + std::int64_t{dateTime.minute} * 60 + dateTime.second;
}

std::string Utils::FormatDateTime(const DateTime& dateTime) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", dateTime.year, dateTime.month, dateTime.day,
                  dateTime.hour, dateTime.minute, dateTime.second);
    return text;
}

std::optional<DateTime> Utils::ParseDateTime(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    static constexpr std::string_view kPattern = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kPattern.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) {
            return std::nullopt;
        }
    }
    // Relies on the loop above having proved that these positions hold digits.
    auto number = [text](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    DateTime dt;
    dt.year = number(0, 4);
    dt.month = number(5, 2);
    dt.day = number(8, 2);
    dt.hour = number(11, 2);
    dt.minute = number(14, 2);
    dt.second = number(17, 2);
    // The month is tested before DaysInMonth uses it as an index. "2023-02-29" fails here, as do
    // year 0000 and second 60.
    if (dt.year < 1 || dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > DaysInMonth(dt.year, dt.month) ||
        dt.hour > 23 || dt.minute > 59 || dt.second > 59) {
        return std::nullopt;
    }
    return dt;
}

std::int64_t Utils::DeviceNowMillis() {
    return Engine::WallClock::NowUnixMillis();
}

// Uses the offset in force at that instant, so a winter time formatted in summer keeps its winter
// offset.
std::string Utils::FormatLocalSeconds(std::int64_t unixSeconds) {
    return FormatDateTime(FromUnixSeconds(unixSeconds + Offset(unixSeconds)));
}

std::string Utils::FormatLocalMillis(std::int64_t unixMillis) {
    // Rounding down keeps the millisecond part within 0 to 999: -1 gives second -1 and ",999".
    const std::int64_t seconds = FloorDiv(unixMillis, 1000);
    char millis[8];
    std::snprintf(millis, sizeof millis, ",%03d", static_cast<int>(unixMillis - seconds * 1000));
    return FormatLocalSeconds(seconds) + millis;
}

} // namespace Korvani::Plinthra
