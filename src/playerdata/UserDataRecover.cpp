/*
 * Moves a player's progress from an old SQLite database into the current save, once per
 * installation. Recover drives it: ReadOldData turns the rows into a separate UserData,
 * TryRecoverOldData copies that onto the save held by UserDataManager, and only then are the save
 * written, the migrated flag set and the old file deleted. That order matters, because an
 * interruption at any step must leave either the old file or a written save to go on from.
 * Unreadable values become 0 with a warning, whereas a missing player row stops the migration.
 */
#include "playerdata/UserDataRecover.h"

#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/datatable/DRAchievement.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRLevel.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Device.h"
#include "platform/core/Prefs.h"
#include "platform/framework/DataTable.h"
#include "platform/storage/SaveSerializer.h"
#include "platform/storage/SqliteReader.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/analytics/TALogUserPropertyManager.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace Korvani::Plinthra {
namespace {

constexpr const char* kCategory = "UserDataRecover";

// One row of a table, read by column with the old game's rules: anything missing or unreadable is 0.
class OldRow {
public:
    // The error text belongs to a failed query and is shown when a value is asked of a row that
    // was not found.
    OldRow(std::optional<Engine::SqliteReader::Row> row, std::string table, std::string error)
        : m_row(std::move(row)), m_table(std::move(table)), m_error(std::move(error)) {}

    // Returns 0 with a warning when the row is absent, the column is absent or NULL, or the text
    // is not entirely a number of type T. So "12" gives 12, while "12a", "1.5" and an empty text
    // give 0.
    template <class T> T Number(const std::string& column) const {
        if (!m_row) {
            DebugUtils::Warning(kCategory, m_table + "." + column + ": " + m_error + "; 0 used");
            return 0;
        }
        auto it = m_row->find(column);
        if (it == m_row->end() || !it->second) {
            DebugUtils::Warning(kCategory, m_table + "." + column + " is missing; 0 used");
            return 0;
        }
        const std::string& text = *it->second;
        T value = 0;
        // A value too large for T is an error too: "3000000000" gives 0 through Int but is read in
        // full through Long. That is why the time columns use Long.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) {
            DebugUtils::Warning(kCategory, m_table + "." + column + " '" + text + "' is not a number; 0 used");
            return 0;
        }
        return value;
    }
    [[nodiscard]] std::int32_t Int(const std::string& column) const { return Number<std::int32_t>(column); }
    [[nodiscard]] std::int64_t Long(const std::string& column) const { return Number<std::int64_t>(column); }
    // Only 1 counts as true; any other number, like a missing value, is false.
    [[nodiscard]] bool Bool(const std::string& column) const { return Number<std::int64_t>(column) == 1; }

private:
    std::optional<Engine::SqliteReader::Row> m_row;
    std::string m_table;
    std::string m_error;
};

OldRow UserRow(Engine::SqliteReader& db) {
    std::string error;
    auto row = db.FirstRow("UserData", &error);
    return {std::move(row), "UserData", error};
}

// The level is part of the table name so that a warning points at the row, as in
// "LevelData[7].Star".
OldRow LevelRow(Engine::SqliteReader& db, std::int32_t level) {
    std::string error;
    auto row = db.FirstRowWhere("LevelData", "Level", level, &error);
    return {std::move(row), "LevelData[" + std::to_string(level) + "]", error};
}

// Gives an empty list when the data tables or this one are not loaded, so callers can loop without
// a check. The pointers are not owned by the caller.
template <class Row> std::vector<const Row*> Rows() {
    auto* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<Row>() : nullptr;
    return table != nullptr ? table->GetAllDataRows() : std::vector<const Row*>{};
}

} // namespace

std::filesystem::path UserDataRecover::DatabasePath() {
    // The desktop has no separate activity files folder: the data folder is where the old file would lie.
    return Engine::DataFolder::Path() / kDatabaseName;
}

// Does nothing without an old file, so it can run at each start. Every failure before the flag is
// set leaves both file and flag as they were, and the next run tries again.
void UserDataRecover::Recover() {
    const std::filesystem::path path = DatabasePath();
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // absent.
    if (!std::filesystem::exists(path, ec)) {
        return;
    }
    if (Engine::Prefs::GetInt(kMigratedKey, 0) != 0) {
        // Migrated before, but the file survived its deletion: newer progress must not be overwritten.
        std::filesystem::remove(path, ec);
        DebugUtils::Warning(kCategory, "old database already migrated; deleting it again" +
                                           (ec ? ": " + ec.message() : std::string()));
        return;
    }
    try {
        std::string error;
        auto db = Engine::SqliteReader::Open(path, &error);
        if (!db) {
            DebugUtils::Error(kCategory, "cannot open " + path.string() + ": " + error);
            return;
        }
        // An empty or table-less file (zero bytes open as an empty database) has nothing to take over: it
        // must not replace a save with zeros.
        if (!db->FirstRow("UserData", &error)) {
            DebugUtils::Error(kCategory, path.string() + " holds no player row (" + error +
                                             "); nothing is migrated and the file stays");
            return;
        }
        // The old values go into an object of their own, so an exception while reading them leaves
        // the current save untouched.
        std::shared_ptr<UserData> migrated = ReadOldData(*db);
        // The database is closed before the file is removed further down; Windows refuses to
        // delete a file that is still open.
        db.reset();
        UserDataManager* manager = UserDataManager::Instance();
        // This may create a new save that has no file yet, which is why the copy kept aside below
        // depends on the file existing.
        std::shared_ptr<UserData> current = manager != nullptr ? manager->GetUserData() : nullptr;
        if (current == nullptr) {
            DebugUtils::Error(kCategory, "no current save to migrate into");
            return;
        }
        // Whatever the migration replaces can be recovered.
        if (std::filesystem::exists(current->savePath(), ec) &&
            !Engine::SaveSerializer::KeepCopy(current->savePath(), "before-migration")) {
            DebugUtils::Error(kCategory, "the current save could not be kept aside; the old file stays");
            return;
        }
        if (!TryRecoverOldData(*current, *migrated)) {
            DebugUtils::Error(kCategory, "the old values could not be copied; the old file stays");
            return;
        }
        // On disk before the old file goes, so a crash in between loses nothing.
        current->Save();
        // Set after the save is written and before the file is deleted. If the program stops
        // between the two, the next run finds the flag and only deletes the file, without copying
        // old values over newer ones.
        Engine::Prefs::SetInt(kMigratedKey, 1);
        Engine::Prefs::Save();
        std::filesystem::remove(path, ec);
        // A failed deletion is only logged, because the flag makes the next run try the deletion
        // again.
        if (ec) {
            DebugUtils::Error(kCategory, "old database could not be deleted: " + ec.message());
        }
        DebugUtils::Info(kCategory, "Connected to db");
    } catch (const std::exception& e) {
        DebugUtils::Error(kCategory, std::string("migration failed: ") + e.what());
    }
}

// Builds a fresh UserData from the single player row, the level rows and the booster and
// achievement tables. The level is settled first, since the level loop and the progress of group 3
// depend on it.
std::shared_ptr<UserData> UserDataRecover::ReadOldData(Engine::SqliteReader& db) {
    auto data = std::make_shared<UserData>();
    const OldRow user = UserRow(db);
    data->Life(user.Int("Life"));
    std::int32_t level = user.Int("Level");
    // The number of rows in the level table is the highest level accepted. With 300 rows, a stored
    // 450 becomes 300; a stored -3 becomes 0 further down.
    const std::size_t levels = Rows<DRLevel>().size();
    // Without a level table still a level a save can hold: each level below it is one query.
    const std::int32_t most = levels > 0 ? static_cast<std::int32_t>(levels) : UserData::kMaxLevel;
    if (level > most) {
        DebugUtils::Warning(kCategory, "level " + std::to_string(level) + " beyond the level table; " +
                                           std::to_string(most) + " used");
        level = most;
    }
    if (level < 0) {
        DebugUtils::Warning(kCategory, "negative level " + std::to_string(level) + "; 0 used");
        level = 0;
    }
    data->Level(level);
    data->LifeConsumeTime(user.Long("LifeConsumeTime"));
    data->Gold(user.Int("Gold"));
    data->VideoRewardBoosterToday(user.Int("VideoRewardBoosterToday"));
    data->MusicOn(user.Bool("Music"));
    data->SoundOn(user.Bool("Sound"));
    data->NotificationOn(user.Bool("NotificationEnabled"));
    data->UnlimitedLife(user.Bool("UnlimitedLife"));
    data->UnlimitedLifeTM(user.Int("UnlimitedLifeTM"));
    data->UnlimitedLifeStartTM(user.Long("UnlimitedLifeStartTM"));
    data->StreakWinCount(user.Int("StreakWinCount"));
    data->SuperStreakStartTM(user.Long("SuperStreakStartTM"));
    data->SuperStreakWaitTM(user.Int("SuperStreakWaitTM"));
    data->SuperStreakWaitStartTM(user.Long("SuperStreakWaitStartTM"));
    data->LifeUseupRewardVideoPlayTM(user.Long("LifeUseupRewardVideoPlayTM"));
    data->LotteryRewardVideoPlayTM(user.Long("LotteryRewardVideoPlayTM"));
    data->NumberOfLotteryUsedToday(user.Int("NumberOfLotteryUsedToday"));
    data->Attendence(user.Int("Attendence"));
    data->LastLoginTM(user.Long("LastLoginTM"));
    data->ConnectedFacebook(user.Bool("ConnectedFacebook"));
    data->LoginCount(user.Int("LoginCount"));

    // Stops before the current level: level 4 reads rows 1, 2 and 3, while levels 0 and 1 read
    // none. A missing row still makes an entry, with 0 stars and score 0.
    for (std::int32_t l = 1; l < level; ++l) {
        const OldRow row = LevelRow(db, l);
        data->Star()[std::to_string(l)] = row.Int("Star");
        data->HighScore()[std::to_string(l)] = row.Int("HighScore");
    }

    // The column names come from the booster table: an ItemName of "Bomb" would read
    // "BombUnlocked" and "Bomb". The save refers to boosters by id, so renaming an item in the
    // table would make its old columns unreachable.
    for (const DRBooster* booster : Rows<DRBooster>()) {
        if (user.Int(booster->ItemName() + "Unlocked") == 1) {
            data->UnlockBooster().push_back(booster->Id());
        }
        data->Booster()[std::to_string(booster->Id())] = user.Int(booster->ItemName());
    }

    // Finds the progress figure for an achievement group from the old columns. It is called only
    // for a row that is stored, so the extra level query of group 3 runs only when needed.
    auto progressOf = [&](int group) -> std::int32_t {
        switch (group) {
        case 1:
            return data->ConnectedFacebook() ? 1 : 0;
        case 2:
            return user.Int("StarNum");
        case 3:
            // The current level counts only once it is passed: at level 12 this gives 12 with
            // Passed at 1, otherwise 11.
            return LevelRow(db, level).Int("Passed") == 1 ? level : level - 1;
        case 4:
            return user.Int("ShootBubbleNum");
        case 5:
            return user.Int("UseSkillNum");
        case 6:
            return user.Int("SaveBabyNum");
        case 7:
        case 8:
            return user.Int("Attendence");
        default:
            return 0;
        }
    };
    // The old database stores, for each group, the position of an achievement within that group,
    // counted from 1, and the save needs the row's id instead. The loop counts positions as it
    // goes, so the rows of a group must stand together in the table; a group that came back later
    // would be counted from 1 again.
    int currentGroup = 0;
    bool first = true;
    std::int32_t wanted = 0;
    std::int32_t position = 0;
    for (const DRAchievement* row : Rows<DRAchievement>()) {
        // The flag makes the first row start a group even if its group number is 0, the starting
        // value of currentGroup.
        if (first || row->Group() != currentGroup) {
            first = false;
            currentGroup = row->Group();
            wanted = user.Int("Achievement" + std::to_string(currentGroup));
            position = 0;
        }
        ++position;
        // A stored 0 matches nothing, as positions start at 1, and the group then gets no entry.
        if (position == wanted) {
            // If Achievement2 is 3, the third row of group 2 has id 203 and StarNum is 57, the
            // entry under "2" becomes "203_57_1".
            data->Achievement()[std::to_string(currentGroup)] =
                std::to_string(row->Id()) + "_" + std::to_string(progressOf(currentGroup)) + "_1";
        }
    }
    return data;
}

// Copies onto the existing object instead of replacing it, so everyone who shares the current save
// sees the new values. False tells Recover to keep the old file and leave the flag unset.
bool UserDataRecover::TryRecoverOldData(UserData& current, const UserData& migrated) {
    try {
        // The id comes from this device, not from the old data.
        current.Uid(Engine::Device::UniqueIdentifier());
        current.AppleUserID(migrated.AppleUserID());
        current.GoogleUserID(migrated.GoogleUserID());
        current.FacebookId(migrated.FacebookId());
        current.Email(migrated.Email());
        // Stars and scores, like the boosters and achievements below, are replaced as a whole and
        // not merged with what the current save held.
        current.Star(migrated.Star());
        current.HighScore(migrated.HighScore());
        current.Level(migrated.Level());
        current.Life(migrated.Life());
        current.Gold(migrated.Gold());
        current.UnlockBooster(migrated.UnlockBooster());
        current.Booster(migrated.Booster());
        current.VideoRewardBoosterToday(migrated.VideoRewardBoosterToday());
        current.LastQuitTM(migrated.LastQuitTM());
        current.MusicOn(migrated.MusicOn());
        current.SoundOn(migrated.SoundOn());
        current.UnlimitedLife(migrated.UnlimitedLife());
        current.StreakWinCount(migrated.StreakWinCount());
        current.SuperStreakStartTM(migrated.SuperStreakStartTM());
        current.SuperStreakWaitTM(migrated.SuperStreakWaitTM());
        current.LifeConsumeTime(migrated.LifeConsumeTime());
        current.UnlimitedLifeTM(migrated.UnlimitedLifeTM());
        current.UnlimitedLifeStartTM(migrated.UnlimitedLifeStartTM());
        current.SuperStreakWaitStartTM(migrated.SuperStreakWaitStartTM());
        current.LifeUseupRewardVideoPlayTM(migrated.LifeUseupRewardVideoPlayTM());
        current.LotteryRewardVideoPlayTM(migrated.LotteryRewardVideoPlayTM());
        current.NumberOfLotteryUsedToday(migrated.NumberOfLotteryUsedToday());
        current.Achievement(migrated.Achievement());
        current.Attendence(migrated.Attendence());
        current.LastLoginTM(migrated.LastLoginTM());
        current.NotificationOn(migrated.NotificationOn());
        current.ConnectedFacebook(migrated.ConnectedFacebook());
        // The migrating start is counted as one more login: 41 in the old data becomes 42.
        current.LoginCount(migrated.LoginCount() + 1);
        current.CheckUserData();
        if (auto* properties = TALogUserPropertyManager::Instance()) {
            properties->TALogCommonPropertys();
        }
        return true;
    } catch (const std::exception& e) {
        DebugUtils::Error(kCategory, std::string("copy of the old values failed: ") + e.what());
        return false;
    }
}

} // namespace Korvani::Plinthra
