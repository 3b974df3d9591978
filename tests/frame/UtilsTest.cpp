/*
 * Checks the time, URL, mail and version helpers against values worked out beforehand, mostly in
 * tables whose loops print the failing input. Where a result depends on the zone, a scoped guard
 * swaps the process's TZ and restores it. Tests that need the game clock or the record of opened
 * URLs run on a harness that boots no game. Settings, channel and the resume flag are shared by
 * the process, so a test that changes them sets them again at its end.
 */
#include "frame/Utils.h"
#include "frame/GameSettings.h"
#include "frame/Global.h"
#include "frame/GlobalVariables.h"
#include "platform/core/Application.h"
#include "platform/core/WallClock.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

// Runs the test in a real time zone of the tz database, as the device would be set.
class InTimeZone {
public:
    explicit InTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copied into a string, because the pointer from getenv may no longer hold once setenv
            // changes the same variable.
            m_old = old;
        }
        setenv("TZ", zone, 1);
        // The C library works from its own copy of the zone, so a changed TZ takes reliable effect
        // only after tzset.
        tzset();
        Engine::WallClock::Reset();
    }
    ~InTimeZone() {
        if (m_old) {
            setenv("TZ", m_old->c_str(), 1);
        } else {
            // An unset TZ must be unset again: leaving any value there would keep overriding the
            // system's zone for later tests.
            unsetenv("TZ");
        }
        tzset();
    }
    InTimeZone(const InTimeZone&) = delete;
    InTimeZone& operator=(const InTimeZone&) = delete;

private:
    std::optional<std::string> m_old;
};

HarnessOptions NoGame() {
    HarnessOptions o;
    o.bootGame = false;
    o.startScene = "Empty";
    // Runs while the harness's argument is built, so the scene named in startScene is registered
    // before the harness exists.
    Engine::World::RegisterScene("Empty", [] {});
    return o;
}

} // namespace

TEST(Utils, CountdownTexts) {
    struct Case {
        int seconds;
        const char* hmsMore;
        const char* ms;
    };
    // Hours appear from 3600 on and do not wrap at a day: 360000 / 3600 gives 100. The shorter
    // form drops them, so 3661 leaves 61 s, 01:01; it still answers at 86400 but is empty at
    // 86401. Negative input counts as zero.
    const Case cases[] = {
        {0, "00:00", "00:00"},        {9, "00:09", "00:09"},        {59, "00:59", "00:59"},
        {61, "01:01", "01:01"},       {3599, "59:59", "59:59"},     {3600, "01:00:00", "00:00"},
        {3661, "01:01:01", "01:01"},  {35999, "09:59:59", "59:59"}, {36000, "10:00:00", "00:00"},
        {86400, "24:00:00", "00:00"}, {86401, "24:00:01", ""},      {360000, "100:00:00", ""},
        {-5, "00:00", "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::TimeSecondsFormatHmsMore(c.seconds), c.hmsMore) << c.seconds;
        EXPECT_EQ(Utils::TimeSecondsFormatMs(c.seconds), c.ms) << c.seconds;
    }
}

TEST(Utils, EscapesUrlsWithBlanksAsPercentTwenty) {
    EXPECT_EQ(Utils::MyEscapeURL("a b"), "a%20b");
    EXPECT_EQ(Utils::MyEscapeURL("Plinthra+Feedback"), "Plinthra%2BFeedback");
    EXPECT_EQ(Utils::MyEscapeURL("x=1&y=2\n"), "x%3D1%26y%3D2%0A");
    EXPECT_EQ(Utils::MyEscapeURL("Az09-_.*"), "Az09-_.*");
    // The character is escaped byte by byte; its UTF-8 form has three bytes, hence three groups.
    EXPECT_EQ(Utils::MyEscapeURL("版"), "%E7%89%88");
}

TEST(Utils, ReadsOnlyTheServerTimeForm) {
    const std::optional<DateTime> read = Utils::ParseDateTime("2026-02-28 23:59:07");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, (DateTime{2026, 2, 28, 23, 59, 7}));
    EXPECT_EQ(Utils::FormatDateTime(*read), "2026-02-28 23:59:07");
    EXPECT_TRUE(Utils::ParseDateTime("2024-02-29 00:00:00").has_value()) << "leap day";
    // Wrong dates fail as well as wrong shapes: 2026 has no 29 February, hour 24 and minute 60 are
    // out of range, and a T, a trailing Z or an unpadded month breaks the fixed form.
    for (const char* bad : {"", "2026-02-29 00:00:00", "2026-13-01 00:00:00", "2026-01-01 24:00:00",
                            "2026-01-01 00:60:00", "2026-01-01T00:00:00", "2026-01-01 00:00:00Z", "01/02/2026 10:00:00",
                            "2026-1-01 00:00:00", "now", "2026-01-01 00:00"}) {
        EXPECT_FALSE(Utils::ParseDateTime(bad).has_value()) << bad;
    }
}

TEST(Utils, UnixSecondsAndTicksAgree) {
    EXPECT_EQ(Utils::ToUnixSeconds(DateTime{1970, 1, 1}), 0);
    EXPECT_EQ(Utils::ToUnixSeconds(DateTime{2026, 3, 10, 20, 0, 0}), 1773172800);
    // Before the epoch the day must round down: -1 is second 86399 of day -1, not a time on day 0.
    EXPECT_EQ(Utils::FromUnixSeconds(-1), (DateTime{1969, 12, 31, 23, 59, 59}));
    EXPECT_EQ(Utils::UnixSecondsFromTicks(Utils::TicksFromUnixMillis(1773172800123)), 1773172800);
}

TEST(Utils, DayStartsAreLocalMidnights) {
    struct Case {
        const char* zone;
        std::int64_t now;
        std::int64_t today;
        std::int64_t next;
        const char* why;
    };
    // Adding 86400 s to a midnight is not enough: the spring row for New York spans 1773028800 -
    // 1772946000 = 82800 s, 23 hours, and the autumn row 90000 s, 25 hours.
    const Case cases[] = {
        {"Asia/Shanghai", 1773172800, 1773158400, 1773244800, "20:00 UTC is 04:00 of the next local date"},
        {"UTC", 1773172800, 1773100800, 1773187200, "UTC itself"},
        {"America/New_York", 1772971200, 1772946000, 1773028800, "23-hour day when summer time starts"},
        {"America/New_York", 1793507400, 1793505600, 1793595600, "25-hour day: 00:30 plus 24 h is still today"},
        {"America/Santiago", 1788609600, 1788580800, 1788667200, "the next midnight does not exist: 01:00"},
        {"America/Santiago", 1788696000, 1788667200, 1788750000, "a day that starts at 01:00"},
    };
    for (const Case& c : cases) {
        // Built inside the loop, so each zone is restored before the next case saves TZ.
        InTimeZone zone(c.zone);
        EXPECT_EQ(Utils::DayZeroTimeUTC(c.now), c.today) << c.zone << ": " << c.why;
        EXPECT_EQ(Utils::NextDayZeroTimeUTC(c.now), c.next) << c.zone << ": " << c.why;
        EXPECT_GT(Utils::NextDayZeroTimeUTC(c.now), c.now) << c.zone << ": the next day start is never past";
    }
}

TEST(Utils, DayStartsFollowTheGameClock) {
    InTimeZone zone("Asia/Shanghai");
    GameHarness h(NoGame());
    // The source counts in milliseconds; widening to 64 bits first keeps the product from
    // overflowing an int, and the extra 250 ms must vanish from the seconds.
    Engine::WallClock::SetSource([] { return std::int64_t{1773172800} * 1000 + 250; });
    EXPECT_EQ(Utils::GetTimeNow(), 1773172800);
    EXPECT_EQ(Utils::GetCurrentDayZeroTimeUTC(), 1773158400);
    EXPECT_EQ(Utils::GetNextDayZeroTimeUTC(), 1773244800);
}

TEST(Utils, FeedbackMailOpensTheMailProgram) {
    GameHarness h(NoGame());
    GameSettingsValues settings;
    settings.supportMail = "help@plinthra.test";
    settings.appVersion = "2.3.4";
    GameSettings::Set(settings);
    GlobalVariables::Channel = "GooglePlay";
    Global::ResumeFromDesktop = true;
    const std::size_t opened = Engine::Application::OpenedUrls().size();

    Utils::SendEMail();

    EXPECT_FALSE(Global::ResumeFromDesktop) << "cleared before leaving for the mail program";
    ASSERT_EQ(Engine::Application::OpenedUrls().size(), opened + 1);
    const std::string url = Engine::Application::OpenedUrls().back();
    const std::string head = "mailto:help@plinthra.test?subject=Plinthra%2BFeedback&body=My%2Bsuggestion%2Bis%3A";
    EXPECT_EQ(url.rfind(head, 0), 0u) << url;
    std::string twentyBreaks;
    for (int i = 0; i < 20; ++i) {
        twentyBreaks += "%0A";
    }
    EXPECT_NE(url.find("is%3A" + twentyBreaks + "Please%2Bdo%20not%2Bdelete"), std::string::npos);
    for (const char* piece :
         {"Game%2BVersion%3A%20%202.3.4%0A", "Channel%2BInfo%3A%20%20GooglePlay%0A",
          "Screen%2BResolution%3A%20%20540%20x%20960%0A", "UserLevel%3A%20%200%0A", "Time%3A%20%20"}) {
        EXPECT_NE(url.find(piece), std::string::npos) << piece;
    }
    GameSettings::Reset();
    GlobalVariables::Channel.clear();
    Global::ResumeFromDesktop = true;
}

TEST(GlobalVariables, VersionTextAsOneNumber) {
    struct Case {
        const char* text;
        int number;
    };
    // Each part shifts the number by two digits: 1.2.13 gives (1 * 100 + 2) * 100 + 13 = 10213.
    // One bad part makes the whole 0, as do six parts, whose 10203040506 would not fit a 32-bit
    // int.
    const Case cases[] = {{"1.2.13", 10213}, {"2.0", 200}, {"7", 7},   {"", 0},
                          {"1.10.9", 11009}, {"1.x.3", 0}, {"a.1", 0}, {"1.2.3.4.5.6", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GlobalVariables::GetVersion(c.text), c.number) << c.text;
    }
    GameSettingsValues settings;
    settings.appVersion = "3.1.4";
    GameSettings::Set(settings);
    EXPECT_EQ(GlobalVariables::GetVersion(), 30104) << "the configured version";
    GameSettings::Reset();
}
