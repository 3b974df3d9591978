/*
 * Checks the move from the old game's SQLite database to the current save. Boot puts the database,
 * and if wanted a current save, into a new data folder and then runs the game's own start-up,
 * which does the migration on the way to the login screen. The tests then read the live save, the
 * save on disk, the database file and the migrated flag. A migration that went through removes the
 * database; one that finds no player row or can't read the file leaves both the database and the
 * save alone.
 */
#include "playerdata/UserDataRecover.h"
#include "frame/GameEntry.h"
#include "frame/datatable/DRLevel.h"
#include "frame/procedure/ProcedureLogin.h"
#include "platform/core/Prefs.h"
#include "platform/framework/CoreComponents.h"
#include "platform/framework/Procedure.h"
#include "platform/storage/SqliteScript.h"
#include "playerdata/UserDataManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;

namespace {

// The old game's two tables, with every column the migration reads.
const std::string kSchema = R"sql(
CREATE TABLE UserData (Life INTEGER, Level TEXT, LifeConsumeTime INTEGER, Gold INTEGER,
  VideoRewardBoosterToday INTEGER, Music INTEGER, Sound INTEGER, NotificationEnabled INTEGER,
  UnlimitedLife INTEGER, UnlimitedLifeTM INTEGER, UnlimitedLifeStartTM INTEGER, StreakWinCount INTEGER,
  SuperStreakStartTM INTEGER, SuperStreakWaitTM INTEGER, SuperStreakWaitStartTM INTEGER,
  LifeUseupRewardVideoPlayTM INTEGER, LotteryRewardVideoPlayTM INTEGER, NumberOfLotteryUsedToday INTEGER,
  Attendence INTEGER, LastLoginTM INTEGER, ConnectedFacebook INTEGER, LoginCount INTEGER,
  ThreeBall INTEGER, ThreeBallUnlocked INTEGER, GuideLine INTEGER, GuideLineUnlocked INTEGER,
  Achievement1 INTEGER, Achievement2 INTEGER, Achievement3 INTEGER, Achievement4 INTEGER,
  StarNum INTEGER, ShootBubbleNum INTEGER, UseSkillNum INTEGER, SaveBabyNum INTEGER);
CREATE TABLE LevelData (Level INTEGER, Star INTEGER, HighScore INTEGER, Passed INTEGER);
)sql";

// Boots the game with the old database in its data folder and runs start-up to the login screen, where
// the save step is over.
class Migration : public ::testing::Test {
protected:
    // `save`: a save already on disk from the current version (level, gold, lives).
    void Boot(const std::string& sql, bool asDatabase = true, std::optional<std::array<int, 3>> save = {}) {
        // The harness comes first because it supplies the data folder, and both files must lie
        // there before the first frame, or start-up would run without them.
        h = std::make_unique<GameHarness>();
        if (save) {
            UserData stored;
            stored.Level((*save)[0]);
            stored.Gold((*save)[1]);
            stored.Life((*save)[2]);
            std::ofstream(h->dataDir() / UserData::kFileName, std::ios::binary) << stored.Serialize();
        }
        db = h->dataDir() / UserDataRecover::kDatabaseName;
        if (asDatabase) {
            std::string error;
            ASSERT_TRUE(Engine::SqliteScript::Run(db, sql, &error)) << error;
        } else {
            std::ofstream(db, std::ios::binary) << sql;
        }
        // The predicate is called from early start-up on, when the procedure component may not be
        // set yet, hence the null test.
        ASSERT_TRUE(h->StepUntil(
            [] {
                return GameEntry::Procedure != nullptr && GameEntry::Procedure->Manager().IsCurrent<ProcedureLogin>();
            },
            2000));
    }
    [[nodiscard]] std::shared_ptr<UserData> Save() const { return UserDataManager::Instance()->GetUserData(); }
    // Parsing is told not to throw, so a missing or damaged file gives a discarded value. Callers
    // check for an object before reading fields.
    [[nodiscard]] nlohmann::json SaveFile() const {
        std::ifstream in(h->dataDir() / UserData::kFileName, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }

    std::unique_ptr<GameHarness> h;
    std::filesystem::path db;
};

TEST_F(Migration, FullDatabaseBecomesTheSaveOnDiskBeforeTheFileGoes) {
    // The first insert names no columns, so its values must follow the schema's order. StarNum is
    // 11 while the level rows add up to 3 + 2 + 1 + 3 + 0 = 9; the 11 in the second achievement
    // therefore comes from the player row and not from a sum.
    Boot(kSchema + R"sql(
INSERT INTO UserData VALUES (3, '5', 1699950000, 120, 2, 1, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 1, 3, 1699900000, 0, 7,
  4, 1, 2, 0, 1, 2, 1, 0, 11, 900, 6, 0);
INSERT INTO LevelData VALUES (1, 3, 1000, 1), (2, 2, 2000, 1), (3, 1, 3000, 1), (4, 3, 4000, 1), (5, 0, 0, 1);
)sql");
    EXPECT_FALSE(std::filesystem::exists(db));
    auto save = Save();
    EXPECT_EQ(save->Level(), 5);
    EXPECT_EQ(save->Life(), 3);
    EXPECT_EQ(save->Gold(), 120);
    EXPECT_EQ(save->LifeConsumeTime(), 1699950000);
    EXPECT_TRUE(save->MusicOn());
    EXPECT_FALSE(save->SoundOn());
    EXPECT_EQ(save->StreakWinCount(), 4);
    // The old count was 7; the start that migrates it is counted as well.
    EXPECT_EQ(save->LoginCount(), 8);
    EXPECT_EQ(save->Star(), (UserData::IntMap{{"1", 3}, {"2", 2}, {"3", 1}, {"4", 3}})) << "no entry for level 5";
    EXPECT_EQ(save->HighScore().at("4"), 4000);
    EXPECT_EQ(save->Booster().at("1001"), 4);
    EXPECT_EQ(save->Booster().at("1002"), 2);
    EXPECT_EQ(save->Booster().at("1010"), 0) << "a missing column is 0";
    // ThreeBallUnlocked is 1 and GuideLineUnlocked is 0, so only 1001 is listed although both
    // boosters have a stock.
    EXPECT_EQ(save->UnlockBooster(), (UserData::IntList{1001}));
    // Group 2's second achievement is row 3; group 3 counts level 5 as passed; group 4 wants position 0.
    EXPECT_EQ(save->Achievement(), (UserData::TextMap{{"1", "1_0_1"}, {"2", "3_11_1"}, {"3", "7_5_1"}}));
    // This reads the disk and not the live object: with the database gone, the file is the only
    // lasting copy.
    nlohmann::json file = SaveFile();
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file.value("level", -1), 5) << "the migrated save was written";
}

TEST_F(Migration, ADatabaseWithoutAPlayerRowLeavesTheSaveAsItIs) {
    struct Case {
        const char* name;
        std::string sql;
        bool asDatabase;
    };
    // SQLite takes a file of zero bytes for an empty database, so the first case opens without an
    // error and fails only for want of tables. It is written directly, as there is no SQL to run.
    const Case cases[] = {
        {"zero bytes", "", false},
        {"no tables", "CREATE TABLE Other (x INTEGER);", true},
        {"tables without rows", kSchema, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(c.sql, c.asDatabase, std::array<int, 3>{12, 500, 3});
        EXPECT_EQ(Save()->Level(), 12);
        EXPECT_EQ(Save()->Gold(), 500);
        EXPECT_EQ(Save()->Life(), 3);
        EXPECT_TRUE(std::filesystem::exists(db));
        EXPECT_EQ(Engine::Prefs::GetInt(UserDataRecover::kMigratedKey, 0), 0);
        // Boot builds the new harness before the assignment would destroy the old one. Letting go
        // of it here keeps two games from being alive at once.
        h.reset();
    }
}

TEST_F(Migration, TheSaveAMigrationReplacesIsKeptBesideIt) {
    // Level 4 replaces level 12, so the old database wins even when it is behind. That makes the
    // copy beside the save the only place where the replaced progress survives.
    Boot(kSchema + "INSERT INTO UserData (Level, Life, Gold) VALUES ('4', 1, 20);", true,
         std::array<int, 3>{12, 500, 3});
    EXPECT_EQ(Save()->Level(), 4);
    EXPECT_FALSE(std::filesystem::exists(db));
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(h->dataDir())) {
        if (entry.path().filename().string().starts_with(std::string(UserData::kFileName) + ".before-migration-")) {
            kept.push_back(entry.path());
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto copy = UserData::Deserialize(text.str());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Level(), 12);
    EXPECT_EQ(copy->Gold(), 500);
    EXPECT_EQ(copy->Life(), 3);
}

// The column is text, so it can hold anything. Text without a number and negative levels become 0,
// 99999 drops to the table's row count, and 10 passes unchanged. Each row still migrates, which
// the lives and the removed file show.
TEST_F(Migration, LevelIsClampedToTheLevelTable) {
    // -1 stands for the number of rows of the shipped level table.
    struct Case {
        const char* level;
        int expected;
    } cases[] = {{"99999", -1}, {"abc", 0}, {"-4", 0}, {"10", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Boot(kSchema + "INSERT INTO UserData (Level, Life) VALUES ('" + c.level + "', 2);");
        const auto* levels = GameEntry::DataTable->GetDataTable<DRLevel>();
        ASSERT_NE(levels, nullptr);
        const int expected = c.expected >= 0 ? c.expected : static_cast<int>(levels->GetAllDataRows().size());
        EXPECT_EQ(Save()->Level(), expected);
        EXPECT_EQ(Save()->Life(), 2);
        EXPECT_FALSE(std::filesystem::exists(db));
        h.reset();
    }
}

TEST_F(Migration, ABrokenFileStaysAndTheSaveIsUntouched) {
    Boot("this is not a database", false);
    EXPECT_TRUE(std::filesystem::exists(db));
    // A default object supplies the expected values, so the test holds if the defaults change.
    const UserData fresh;
    EXPECT_EQ(Save()->Level(), fresh.Level());
    EXPECT_EQ(Save()->Gold(), fresh.Gold());
    EXPECT_EQ(Engine::Prefs::GetInt(UserDataRecover::kMigratedKey, 0), 0);
}

TEST_F(Migration, AFileLeftAfterAMigrationIsNotReadAgain) {
    h = std::make_unique<GameHarness>();
    // The flag is set before the first frame so that no start-up step can see the database as new.
    // Recover is then called directly instead of through Boot, which leaves room to raise the
    // level first.
    Engine::Prefs::SetInt(UserDataRecover::kMigratedKey, 1);
    db = h->dataDir() / UserDataRecover::kDatabaseName;
    std::string error;
    ASSERT_TRUE(
        Engine::SqliteScript::Run(db, kSchema + "INSERT INTO UserData (Level, Gold) VALUES ('1', 999);", &error))
        << error;
    h->Step();
    auto save = Save();
    save->Level(7);
    UserDataRecover::Instance()->Recover();
    EXPECT_FALSE(std::filesystem::exists(db));
    EXPECT_EQ(save->Level(), 7) << "newer progress is kept";
    EXPECT_NE(save->Gold(), 999);
}

} // namespace
