/*
 * Checks which local notifications InformTimeSystem schedules, and when, against a device clock
 * frozen at kNow. The fixture boots a bare scene holding just the event component. Pass then
 * writes lives, the last life use and the notification switch into the save, triggers OnLoginOut,
 * and returns the schedule as delays from kNow. Start must run before Pass, and calling it again
 * gives a new run in another time zone or over a prepared data directory.
 */
#include "frame/InformTimeSystem.h"
#include "platform/core/Prefs.h"
#include "platform/core/WallClock.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/LocalNotifications.h"
#include "playerdata/UserDataManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <map>
#include <memory>

using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

// 2023-11-14 10:00:00 UTC.
constexpr std::int64_t kNow = 1'699'956'000;

class Notifications : public ::testing::Test {
protected:
    void SetUp() override { Start(0); }

    // A new run whose device clock stands at kNow in a zone `offsetSeconds` east of UTC.
    void Start(int offsetSeconds, const std::filesystem::path& dataDir = {}) {
        // The old harness goes before the new one is built. Assigning the new one directly would
        // construct it while the old one still exists.
        h.reset();
        // The scene is registered before the harness is made, since startScene refers to it by
        // name.
        Engine::World::RegisterScene("NotificationWorld", [] {
            Engine::GameObject::Create("Event")->AddComponent<Framework::EventComponent>();
        });
        HarnessOptions o;
        o.bootGame = false;
        o.startScene = "NotificationWorld";
        o.dataDir = dataDir;
        h = std::make_unique<GameHarness>(o);
        Engine::Prefs::SetInt("UserLocalTime", 1);
        // The clock source returns milliseconds while kNow is in seconds. The source and the
        // offset are set before the first Step, so the scene's first frame already sees the fixed
        // time.
        Engine::WallClock::SetSource([] { return kNow * 1000; });
        Engine::WallClock::SetFixedOffset(offsetSeconds);
        h->Step();
    }

    // Lives and the notification switch into the save, then the pass; the schedule as id -> delay.
    std::map<int, std::int64_t> Pass(int life, bool unlimited, std::int64_t sinceConsume, bool on = true) {
        auto save = UserDataManager::Instance()->GetUserData();
        save->Life(life);
        save->UnlimitedLife(unlimited);
        save->LifeConsumeTime(kNow - sinceConsume);
        save->NotificationOn(on);
        InformTimeSystem::Instance()->OnLoginOut();
        return Schedule();
    }
    static std::map<int, std::int64_t> Schedule() {
        std::map<int, std::int64_t> out;
        for (const auto& n : Engine::LocalNotifications::Scheduled()) {
            // Keyed by id, so two entries with one id would show up as one.
            out[n.id] = n.fireTimeUnix - kNow;
        }
        return out;
    }

    std::unique_ptr<GameHarness> h;
};

// A life takes 1800 seconds to come back. With no lives, notice 1001 announces the next one: 1800
// - 600 = 1200. With 2 lives, 1002 announces the full five: 3 * 1800 - 600 = 4800. Unlimited play
// with 0 lives uses 1002 as well, at 5 * 1800 - 600 = 8400.
TEST_F(Notifications, LifeNoticeFollowsTheLivesLeft) {
    struct Case {
        int life;
        bool unlimited;
        std::int64_t since;
        int id; // 0: none
        std::int64_t delay;
    } cases[] = {
        {0, false, 600, 1001, 1200},
        {2, false, 600, 1002, 4800},
        {5, false, 600, 0, 0},
        {7, false, 600, 0, 0},
        {5, true, 600, 0, 0},
        {0, true, 600, 1002, 9000 - 600},
        // The regeneration time has passed: nothing to announce.
        {0, false, 1800, 0, 0},
        {0, false, 4000, 0, 0},
    };
    // The cases share one run, so a pass must also drop the notice of the pass before: the third
    // case expects none right after the second scheduled 1002.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "life " << c.life << " unlimited " << c.unlimited << " since " << c.since);
        auto schedule = Pass(c.life, c.unlimited, c.since);
        EXPECT_EQ(schedule.count(1001) + schedule.count(1002), c.id == 0 ? 0u : 1u);
        if (c.id != 0) {
            ASSERT_TRUE(schedule.contains(c.id));
            EXPECT_EQ(schedule[c.id], c.delay);
        }
        EXPECT_EQ(schedule.size(), (c.id == 0 ? 0u : 1u) + 8u) << "the eight reminders are always there";
    }
}

TEST_F(Notifications, RemindersFallOn1831LocalTimeInEachTimeZone) {
    struct Zone {
        int offsetSeconds;
        std::int64_t localSecondsOfDay;
    } zones[] = {
        {0, 10 * 3600},        // 10:00 local
        {9 * 3600, 19 * 3600}, // 19:00 local, past 18:31: tomorrow's is less than a day away
    };
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.offsetSeconds);
        Start(z.offsetSeconds);
        // Five lives leave no life notice, so the map holds reminders alone and can be compared
        // whole.
        auto schedule = Pass(5, false, 0);
        std::map<int, std::int64_t> expected;
        for (int d : {2, 3}) {
            // 19740 seconds is the span from 18:31 to midnight, so reminder d fires at 18:31 on
            // the day d - 1 days from today. At 10:00 with d = 2 that is 172800 - 36000 - 19740 =
            // 117060, or 32 hours 31 minutes, which is tomorrow evening.
            expected[2000 + d] = d * 86400 - z.localSecondsOfDay - 19740;
        }
        for (int d : {5, 7, 9, 12, 15, 25}) {
            expected[3000 + d] = d * 86400 - z.localSecondsOfDay - 19740;
        }
        EXPECT_EQ(schedule, expected);
    }
    EXPECT_EQ(InformTimeSystem::ReminderDelay(2, 10, 0, 0), 117060);
    // At 20:00 the same reminder is 172800 - 72000 - 19740 = 81060 seconds away, still tomorrow's
    // 18:31.
    EXPECT_EQ(InformTimeSystem::ReminderDelay(2, 20, 0, 0), 81060);
}

TEST_F(Notifications, SwitchedOffLeavesTheScheduleAloneAndFocusClearsIt) {
    auto first = Pass(2, false, 0);
    // One life notice and eight reminders.
    ASSERT_EQ(first.size(), 9u);
    // The lives differ from the first pass on purpose: with the switch on, 0 lives would have
    // replaced 1002 by 1001.
    EXPECT_EQ(Pass(0, false, 0, false), first) << "off: neither cancelled nor scheduled";
    InformTimeSystem::Instance()->OnApplicationFocus(true);
    EXPECT_TRUE(Schedule().empty());
    auto channels = Engine::LocalNotifications::Channels();
    // Gaining focus empties the schedule but leaves the channel registered.
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "Plinthra");
    EXPECT_EQ(channels[0].importance, 4);
}

TEST_F(Notifications, AScheduledIdIsNotReplaced) {
    auto* system = InformTimeSystem::Instance();
    system->AddNotifiction(1002, "Plinthra", "first", 100);
    // The first entry wins, text and time alike. A caller that wants new values for an id has to
    // cancel the old entry first.
    system->AddNotifiction(1002, "Plinthra", "second", 500);
    auto scheduled = Engine::LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].text, "first");
    EXPECT_EQ(scheduled[0].fireTimeUnix, kNow + 100);
    EXPECT_EQ(scheduled[0].channelId, "Plinthra");
}

TEST_F(Notifications, AScheduleOfAnotherShapeIsReplacedByAFreshOne) {
    // The texts are valid JSON with a wrong type somewhere: in a list, a field or the top level.
    // 99999999999 is a number, but too large for a 32-bit id.
    const char* cases[] = {
        R"({"channels":[1]})",
        R"({"channels":"Plinthra"})",
        R"({"scheduled":[{"id":"1002","fireTime":5}]})",
        R"({"scheduled":[{"id":1002,"fireTime":"soon"}]})",
        R"({"channels":[{"id":7,"importance":"high"}]})",
        R"({"scheduled":[{"id":99999999999}]})",
        R"([1, 2])",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The running harness is closed before the file is prepared, so the next Start is what
        // reads it.
        h.reset();
        const std::filesystem::path dir = GameHarness::MakeTempDir("plinthra-schedule");
        std::ofstream(dir / "notifications.json", std::ios::binary) << text;
        Start(0, dir); // the channel is registered at start, over the file as it is
        // Nine entries again, as for a run without an old file: nothing of the odd content
        // survives or blocks the new schedule.
        EXPECT_EQ(Pass(2, false, 0).size(), 9u);
        auto channels = Engine::LocalNotifications::Channels();
        ASSERT_EQ(channels.size(), 1u);
        EXPECT_EQ(channels[0].id, "Plinthra");
        // The harness uses dir as its data directory, so it is shut down before the directory is
        // deleted.
        h.reset();
        std::filesystem::remove_all(dir);
    }
}

} // namespace
