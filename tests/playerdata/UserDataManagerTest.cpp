/*
 * Checks how the local save is created, loaded, repaired and changed, with the clock and the files
 * on disk set by the test. Loading happens when the user data is first asked for, so the save file
 * and the time must be in place before that call. Later calls hand out the same object, which is
 * why the load tests build a new world for each case, while tests of the manager's operations can
 * reuse one save and set its fields again. Events raised on the way are collected by the fixture
 * and read after stepping frames.
 */
#include "SaveWorld.h"

#include "platform/core/Device.h"
#include "platform/storage/SaveSerializer.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserAllDataManager.h"
#include "services/ServiceEvents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

using Korvani::Plinthra::AccountEnum;
using Korvani::Plinthra::UserAllDataManager;
using Korvani::Plinthra::UserDataManager;
using nlohmann::json;
using Plinthra::Test::kDay;
using Plinthra::Test::kMidnight;
using Plinthra::Test::SaveWorld;
namespace fs = std::filesystem;

namespace {

class SaveManager : public ::testing::Test {
protected:
    // Analytics events as the analytics manager would receive them.
    std::vector<std::pair<AnalyticsEvent, AnalyticsProperties>> Analytics() {
        // Two frames run first so that an event raised by the test's last call has reached the
        // handler before the list is copied.
        world.h.Step(2);
        return m_analytics;
    }
    void SetUp() override {
        m_events.On<TaLogEventArgs>(
            [this](void*, TaLogEventArgs& e) { m_analytics.emplace_back(e.eventName, e.properties); });
        m_events.On<Korvani::Plinthra::UpdateGoldEventArgs>([this](void*, auto&) { ++goldRefreshes; });
    }

    SaveWorld world;
    int goldRefreshes = 0;

private:
    std::vector<std::pair<AnalyticsEvent, AnalyticsProperties>> m_analytics;
    // Declared last and so destroyed first, while the list, the counter and the world its handlers
    // belong with still exist.
    Framework::EventSubscriptions m_events;
};

// Directory order is unspecified, so callers check that there is exactly one match before they use
// the first.
std::vector<fs::path> KeptAside(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("UserData.unreadable-")) {
            kept.push_back(entry.path());
        }
    }
    return kept;
}

// Floats above 16,777,216 are 2 apart, so 17,279,999 becomes 17,280,000, and divided by 86,400
// that is exactly 200. Elsewhere the fraction is dropped: 86,399 s is 0 days. Times of 0, below 0
// or in the future also give 0.
TEST_F(SaveManager, DayCountsUseSinglePrecision) {
    const std::int64_t now = kMidnight + 5 * 3600;
    world.SetNow(now);
    struct Case {
        std::int64_t time;
        std::int32_t days;
    };
    // 17,279,999 s is a hair under 200 days but rounds up to 200 in single precision.
    for (const Case& c : {Case{now - 86'399, 0}, Case{now - 86'400, 1}, Case{now - 17'279'999, 200},
                          Case{now - 3 * kDay - 1, 3}, Case{0, 0}, Case{-1, 0}, Case{now, 0}, Case{now + 60, 0}}) {
        EXPECT_EQ(UserDataManager::GetIntervalDay(c.time), c.days) << "time " << c.time;
    }
}

// Only a stored day before today resets the counters. A stored 0 does not, and neither does a time
// one day ahead, as after the clock was set back.
TEST_F(SaveManager, DailyCountersResetOnTheFirstCheckOfALaterDay) {
    struct Case {
        std::int64_t lastQuitTM;
        bool reset;
    };
    const std::int64_t now = kMidnight + 10 * 3600;
    for (const Case& c :
         {Case{kMidnight, false}, Case{kMidnight - kDay, true}, Case{0, false}, Case{now + kDay, false}}) {
        world.SetNow(now);
        auto save = SaveWorld::Manager().GetUserData();
        save->VideoRewardBoosterToday(4);
        save->NumberOfLotteryUsedToday(2);
        save->LastQuitTM(c.lastQuitTM);
        SaveWorld::Manager().CheckVideoReward();
        EXPECT_EQ(save->VideoRewardBoosterToday(), c.reset ? 0 : 4) << c.lastQuitTM;
        EXPECT_EQ(save->NumberOfLotteryUsedToday(), c.reset ? 0 : 2) << c.lastQuitTM;
        // The check stamps today's midnight and not the current 10:00, whether or not it reset
        // anything, so a stamp lying in the future is pulled back too.
        EXPECT_EQ(save->LastQuitTM(), kMidnight);
    }
}

// With 4 days before, a load on the same day keeps 4, one on the next day gives 5, and a gap of
// two days starts again at 1.
TEST(SaveLoad, AttendanceCountsDaysInARow) {
    struct Case {
        std::int64_t lastLoginTM;
        std::int32_t before, after;
    };
    const std::int64_t now = kMidnight + 9 * 3600;
    for (const Case& c :
         {Case{kMidnight, 4, 4}, Case{kMidnight - kDay, 4, 5}, Case{kMidnight - 2 * kDay, 4, 1}, Case{-1, 0, 1}}) {
        SaveWorld fresh;
        fresh.SetNow(now);
        fresh.WriteSave({{"attendence", c.before}, {"lastLoginTM", c.lastLoginTM}, {"loginCount", 8}});
        auto save = SaveWorld::Manager().GetUserData();
        EXPECT_EQ(save->Attendence(), c.after) << c.lastLoginTM;
        EXPECT_EQ(save->LastLoginTM(), kMidnight);
        EXPECT_EQ(save->LoginCount(), 9);
        EXPECT_EQ(save->Uid(), Engine::Device::UniqueIdentifier());
    }
}

TEST(SaveLoad, ADaylightSavingDayStillCountsByElapsedSeconds) {
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may invalidate what getenv returned; afterwards the old
    // pointer is only compared with null.
    const std::string saved = old ? old : "";
    setenv("TZ", "America/New_York", 1);
    tzset();
    SaveWorld fresh;
    Engine::WallClock::Reset();
    // 2024-03-10 was 23 hours long in New York; its midnight is 05:00 UTC, the next one 04:00 UTC.
    const std::int64_t march10 = 1'710'046'800;
    // This is 00:30 on 11 March local time, but only 84,600 s after the stored midnight. That is
    // less than 86,400, so no day has passed and attendance stays at 3 although the date changed.
    fresh.SetNow(march10 + 23 * 3600 + 1800);
    fresh.WriteSave({{"attendence", 3}, {"lastLoginTM", march10}});
    EXPECT_EQ(SaveWorld::Manager().GetUserData()->Attendence(), 3);
    // The time zone belongs to the whole process, so later tests would inherit it. An unset TZ is
    // removed again, since an empty one is a different setting.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(SaveManager, DiamondsNeverGoBelowZeroAndASpendBeyondThemIsRefused) {
    struct Case {
        std::int32_t held, amount;
        bool done;
        std::int32_t after;
    };
    // A spend is refused only when it goes beyond what is held: 3 - 5 leaves 3. Adding to a
    // negative balance succeeds and is floored, so -4 + 2 gives 0. At the top, 2,147,483,000 +
    // 1000 would overflow and stops at 2,147,483,647.
    for (const Case& c : {Case{3, -5, false, 3}, Case{3, -3, true, 0}, Case{-4, 10, true, 6}, Case{-4, 2, true, 0},
                          Case{30, 0, true, 30}, Case{2'147'483'000, 1000, true, 2'147'483'647}}) {
        auto save = SaveWorld::Manager().GetUserData();
        save->Gold(c.held);
        EXPECT_EQ(SaveWorld::Manager().AddGold(c.amount, false), c.done) << c.held << " " << c.amount;
        EXPECT_EQ(save->Gold(), c.after) << c.held << " " << c.amount;
    }
}

TEST_F(SaveManager, ARefusedSpendReportsTheLevelAndARefreshIsAnnounced) {
    auto save = SaveWorld::Manager().GetUserData();
    save->Gold(3);
    save->Level(22);
    EXPECT_FALSE(SaveWorld::Manager().AddGold(-5, true));
    EXPECT_TRUE(SaveWorld::Manager().AddGold(7, true));
    // Fetching the analytics also steps the frames that the gold refresh needs, so it comes before
    // the check of the counter.
    auto analytics = Analytics();
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].first, AnalyticsEvent::no_gold_level);
    EXPECT_EQ(std::get<std::int64_t>(analytics[0].second.at("level")), 22);
    EXPECT_EQ(goldRefreshes, 1) << "only the completed change refreshes";
}

TEST_F(SaveManager, BestStarsAndScoresAreNeverLowered) {
    struct Case {
        std::int32_t first, second, kept;
    };
    auto& manager = SaveWorld::Manager();
    std::int32_t level = 1;
    for (const Case& c : {Case{3, 2, 3}, Case{2, 2, 2}, Case{1, 3, 3}}) {
        manager.SetLevelStar(level, c.first);
        manager.SetLevelStar(level, c.second);
        EXPECT_EQ(manager.GetLevelStar(level), c.kept);
        manager.SetLevelScore(level, c.first * 1000);
        manager.SetLevelScore(level, c.second * 1000);
        EXPECT_EQ(manager.GetLevelScore(level), c.kept * 1000);
        // Each case gets a level of its own, so a best value from the case before can't decide the
        // result.
        ++level;
    }
    EXPECT_EQ(manager.GetLevelStar(99), 0);
    EXPECT_EQ(manager.GetLevelScore(99), 0);
    EXPECT_EQ(manager.GetUserData()->Star().count("99"), 0u) << "reading does not add an entry";
}

TEST_F(SaveManager, ALoadedSaveKeepsOnlyTheStrongestLinkedAccount) {
    world.WriteSave({{"googleUserID", "g-1"},
                     {"facebookId", "fb-1"},
                     {"appleUserID", "ap-1"},
                     {"uid", "someone-else"},
                     {"deviceID", "old-phone"}});
    // Facebook wins over Google and Apple, and the ids that lose are cleared. The uid and device
    // id in the file are replaced by this device's own.
    auto save = SaveWorld::Manager().GetUserData();
    EXPECT_EQ(save->FacebookId(), "fb-1");
    EXPECT_EQ(save->GoogleUserID(), "");
    EXPECT_EQ(save->AppleUserID(), "");
    EXPECT_EQ(save->Uid(), Engine::Device::UniqueIdentifier());
    EXPECT_EQ(save->DeviceID(), Engine::Device::UniqueIdentifier());
    EXPECT_EQ(SaveWorld::Manager().CurAccountEnum(), AccountEnum::Facebook);

    SaveWorld::Manager().ResetAccountAuth();
    EXPECT_EQ(save->FacebookId(), "");
    EXPECT_EQ(SaveWorld::Manager().CurAccountEnum(), AccountEnum::None);
}

TEST_F(SaveManager, ANewSaveStartsWithTheFirstCreationValues) {
    const std::int64_t now = kMidnight + 4321;
    world.SetNow(now);
    auto save = SaveWorld::Manager().GetUserData();
    EXPECT_EQ(save->LoginCount(), 1);
    EXPECT_EQ(save->FirstLoginTM(), now);
    EXPECT_EQ(save->Uid(), Engine::Device::UniqueIdentifier());
    EXPECT_EQ(save->Attendence(), 0) << "attendance starts at the next load";
    EXPECT_EQ(SaveWorld::Manager().GetUserData(), save);
    // The save was asked for twice but is registered with the scheduler once.
    auto* scheduler = UserAllDataManager::Instance();
    ASSERT_EQ(scheduler->KVSaves().size(), 1u);
    EXPECT_EQ(scheduler->KVSaves().front(), save);
    EXPECT_FALSE(fs::exists(world.SavePath())) << "nothing is written before the scheduler saves";
}

TEST_F(SaveManager, AnUnreadableSaveIsKeptAndNotReplacedByDefaults) {
    // The closing brace is missing, so the text can't be parsed even though its level looks
    // readable.
    const std::string broken = R"({"level": 57, "gold": 12)";
    world.WriteFile(world.SavePath(), broken);
    auto save = SaveWorld::Manager().GetUserData();
    EXPECT_EQ(save->Level(), 0);
    EXPECT_EQ(save->LoginCount(), 1);

    // This save writes the defaults to the normal path, which would destroy the broken text had it
    // not been moved aside at load.
    UserAllDataManager::Instance()->AllSave(false);
    auto kept = KeptAside(world.h.dataDir());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(SaveWorld::ReadFile(kept[0]), broken);
    EXPECT_EQ(json::parse(SaveWorld::ReadFile(world.SavePath()))["level"], 0);
}

TEST_F(SaveManager, ASaveTooBigToBeOneIsKeptAsideUnreadAndANewOneStarts) {
    // JSON allows trailing spaces, so this text is valid and only its size, a little over 17 MiB,
    // can be the reason for refusing it. Level 0 instead of 57 shows it was not used.
    const std::string huge = R"({"level": 57, "gold": 12})" + std::string(17u << 20, ' ');
    world.WriteFile(world.SavePath(), huge);
    auto save = SaveWorld::Manager().GetUserData();
    EXPECT_EQ(save->Level(), 0);
    auto kept = KeptAside(world.h.dataDir());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fs::file_size(kept[0]), huge.size());
}

TEST(SaveLoad, TheCopyHeldDuringAnExchangeIsReadWhenTheSaveIsLostOrBroken) {
    struct Case {
        const char* save; // nullptr: missing
        bool keptAside;
    };
    // Both cases end with the backup's level 31. Only the second has a file to set aside; a
    // missing save leaves nothing to keep.
    for (const Case& c : {Case{nullptr, false}, Case{"not json", true}}) {
        SaveWorld fresh;
        if (c.save != nullptr) {
            fresh.WriteFile(fresh.SavePath(), c.save);
        }
        fresh.WriteFile(Engine::SaveSerializer::BackupPath(fresh.SavePath()), json{{"level", 31}}.dump());
        auto save = SaveWorld::Manager().GetUserData();
        EXPECT_EQ(save->Level(), 31);
        EXPECT_EQ(KeptAside(fresh.h.dataDir()).size(), c.keptAside ? 1u : 0u);
    }
}

TEST(SaveLoad, ALocalSaveOutsideThePlayedRangesIsBroughtBackWithinThem) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        json stored;
        int level, life, gold, loginCount, star;
    };
    // The numbers after each stored save are level, life, gold, login count and the star of level
    // 1. The load itself counts as a login, so a missing or negative count ends at 1, while a
    // count already at the maximum stays there instead of wrapping round.
    const Case cases[] = {
        {{{"level", 1'000'000'000}, {"life", -5}, {"gold", 7}}, 100'000, 0, 7, 1, 0},
        {{{"level", -7}, {"life", kMax}, {"gold", -40}, {"loginCount", kMax}}, 0, 1'000, 0, kMax, 0},
        {{{"level", 12}, {"life", 3}, {"gold", 500}, {"star", {{"1", 9}}}, {"loginCount", -3}}, 12, 3, 500, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        SaveWorld fresh;
        fresh.WriteSave(c.stored);
        auto save = SaveWorld::Manager().GetUserData();
        EXPECT_EQ(save->Level(), c.level);
        EXPECT_EQ(save->Life(), c.life);
        EXPECT_EQ(save->Gold(), c.gold);
        EXPECT_EQ(save->LoginCount(), c.loginCount);
        EXPECT_EQ(save->Star().count("1") ? save->Star().at("1") : 0, c.star);
    }
}

TEST_F(SaveManager, TheFirstSessionIsReportedOnceOnPause) {
    world.WriteSave({{"firstTMCanSend", true}, {"firstLoginTM", kMidnight}, {"level", 6}});
    world.SetNow(kMidnight + 600);
    auto save = SaveWorld::Manager().GetUserData();
    // Resuming must not report. The first real pause reports 600 s, the time since the first
    // login, and clears the flag, so the second pause adds nothing.
    world.h.Pause(false);
    world.h.Pause(true);
    world.h.Step();
    world.h.Pause(true);
    world.h.Step();
    auto analytics = Analytics();
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].first, AnalyticsEvent::first_session_play);
    EXPECT_EQ(std::get<std::int64_t>(analytics[0].second.at("time")), 600);
    EXPECT_EQ(std::get<std::int64_t>(analytics[0].second.at("level")), 6);
    EXPECT_FALSE(save->FirstTMCanSend());
}

} // namespace
