/*
 * Tests the achievement counters, claims and saved values behind the map, without looking at any
 * widget. The save holds one string for each group in the form row_count_flag, and the manager's
 * Init turns those strings into current entries, so tests that prepare a save write to it before
 * calling Init. UpdateProgress adds to a group's count, and GetReward pays a finished row and
 * moves the group to its next one. The tests check both sides after each step, the entry in memory
 * and the string in the save, and one of them boots twice on the same directory to prove that the
 * counts survive.
 */
#include "board/BoosterManager.h"
#include "board/GameLogic.h"
#include "forms/UIExtension.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/Utils.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRAchievement.h"
#include "frame/datatable/DataTableExtension.h"
#include "map/AchievementManager.h"
#include "map/MapEvents.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace Korvani::Plinthra;
using Plinthra::Test::BoardHarness;
using Plinthra::Test::BoardHarnessOptions;
using Plinthra::Test::GameHarness;

namespace {

std::shared_ptr<UserData> Save() {
    return UserDataManager::Instance()->GetUserData();
}

// Makes sure the table is there and tells whether it is. A table that already has rows is used as
// it stands; otherwise the load is started and frames are stepped until it reports back, for at
// most 120 steps.
bool LoadAchievementTable(GameHarness& game) {
    auto* tables = GameEntry::DataTable;
    if (tables == nullptr) {
        return false;
    }
    if (const auto* table = tables->GetDataTable<DRAchievement>(); table != nullptr && table->Count() > 0) {
        return true;
    }
    bool done = false;
    Framework::EventSubscriptions loads;
    loads.On<Framework::LoadDataTableSuccessEventArgs>([&](void*, auto&) { done = true; });
    // A failed load also ends the wait, so the test does not sit through all the steps. The table
    // lookup in the return line then decides the result.
    loads.On<Framework::LoadDataTableFailureEventArgs>([&](void*, auto&) { done = true; });
    DataTableExtension::LoadDataTable(tables, "Achievement", AssetUtility::GetDataTableAsset("Achievement", true),
                                      &game);
    return game.StepUntil([&] { return done; }, 120) && tables->GetDataTable<DRAchievement>() != nullptr;
}

// The first row of every group, in table order.
std::map<int, int> FirstRows() {
    std::map<int, int> first;
    for (const DRAchievement* row : GameEntry::DataTable->GetDataTable<DRAchievement>()->GetAllDataRows()) {
        // try_emplace leaves an existing key alone, so later rows of a group do not replace the
        // first: group 2 stays at row 2 when row 3 comes by.
        first.try_emplace(row->Group(), row->Id());
    }
    return first;
}

// A won rescue level of one animal: one shot pops the pair under the animal, three shots stay for the bonus.
void WinRescueLevel(BoardHarness& board) {
    // A failed ASSERT returns from this helper only, and the calling test goes on; its own checks
    // have to catch a level that was not won.
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1, 1, 1}, "Pet", 1, 4)));
    board.Shoot(0, 2);
    ASSERT_TRUE(board.game().StepUntil([] { return Global::GameStatus == GameEndType::GameWin; }, 600));
    // Callers read the counters straight after this helper, so the game gets another 0.7 s past
    // the win to do its follow-up work.
    board.game().StepSeconds(0.7f);
}

// Boots a board on a save directory of the caller's choice. Two objects made one after the other
// with the same directory act as a run and its restart.
struct Booted {
    explicit Booted(const std::filesystem::path& dir = {}) : board({}, dir) {}
    BoardHarness board;
};

} // namespace

TEST(Achievements, AFreshSaveStartsEveryGroupAtItsFirstRowWithTheLoginDays) {
    Booted run;
    ASSERT_TRUE(run.board.ready());
    ASSERT_TRUE(LoadAchievementTable(run.board.game()));
    // The day count has to be in the save before Init, which copies it into the login groups 7 and
    // 8.
    Save()->Attendence(4);
    AchievementManager* manager = AchievementManager::Instance();
    manager->Init();
    const auto first = FirstRows();
    ASSERT_EQ(first.size(), 8u) << "the table has eight groups";
    for (const auto& [group, rowId] : first) {
        SCOPED_TRACE(group);
        const bool loginDays = group == 7 || group == 8;
        // A fresh group has its first row, a count of zero and a flag of zero, as in "2_0_0" for
        // the stars. The login groups start with the 4 days instead of the first zero.
        EXPECT_EQ(Save()->Achievement().at(std::to_string(group)),
                  std::to_string(rowId) + (loginDays ? "_4_0" : "_0_0"));
        ASSERT_NE(manager->GetCurrentDataByGroup(group), nullptr);
        EXPECT_EQ(manager->GetCurrentDataByGroup(group)->config.Id(), rowId);
    }
    // Group 8 holds the same four days but its target is higher, so group 7 alone is done and is
    // also the one waiting to be announced.
    EXPECT_EQ(manager->GetDownCount(), 1) << "four login days meet the three-day row";
    EXPECT_EQ(manager->GetNotShowAchievement()->config.Group(), 7);
}

TEST(Achievements, FirstClearsAndTheMapFeedEveryGroupAndARestartKeepsThem) {
    // The save goes into a subfolder of the temporary directory, so the clean-up at the end
    // removes the parent.
    const auto dir = GameHarness::MakeTempDir("plinthra-achievements") / "data";
    std::map<int, std::int64_t> expected;
    {
        Booted run(dir);
        ASSERT_TRUE(run.board.ready());
        ASSERT_TRUE(LoadAchievementTable(run.board.game()));
        Save()->Attendence(2);
        Save()->Level(1);
        Framework::EventSubscriptions events;
        int refreshes = 0;
        events.On<MainFormRefreshAchievementEventArgs>([&](void*, auto&) { ++refreshes; });

        WinRescueLevel(run.board);
        const GameLogic& logic = run.board.logic();
        ASSERT_TRUE(logic.FirstPass);
        AchievementManager* manager = AchievementManager::Instance();
        // Copies the numbers of the first win now, because logic is a reference to the live board
        // and the replay below plays on that board. One level cleared and one animal rescued give
        // 1 for groups 3 and 6; the two login days fill groups 7 and 8.
        expected = {{1, 0},
                    {2, logic.Star()},
                    {3, 1},
                    {4, logic.CollectableBubbleNum()},
                    {5, logic.UseSkillNum()},
                    {6, 1},
                    {7, 2},
                    {8, 2}};
        // Without a collected bubble, a group that was not counted at all would also show 0 and
        // pass.
        EXPECT_GT(expected[4], 0);
        EXPECT_GE(refreshes, 5) << "each progress update tells the map";

        // A replay of the won level counts nothing.
        ASSERT_TRUE(run.board.Restart());
        run.board.game().StepSeconds(0.3f);
        run.board.Shoot(0, 2);
        ASSERT_TRUE(run.board.game().StepUntil([] { return Global::GameStatus == GameEndType::GameWin; }, 600));
        run.board.game().StepSeconds(0.7f);

        // The map's refresh counts the linked social account.
        Save()->FacebookId("10001");
        ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::MainForm).has_value());
        ASSERT_TRUE(run.board.game().StepUntil(
            [] { return UIExtension::GetUIForm(GameEntry::UI, UIFormId::MainForm) != nullptr; }, 60));
        expected[1] = 1;
        // Apart from group 1, the values are those of the first win, so this loop also proves that
        // the replay added nothing.
        for (const auto& [group, progress] : expected) {
            SCOPED_TRACE(group);
            EXPECT_EQ(manager->Progress(group), progress);
        }
    }
    {
        // The first run has to be destroyed before this one starts, which is why each sits in its
        // own block: both use the same save directory.
        Booted run(dir);
        ASSERT_TRUE(run.board.ready());
        ASSERT_TRUE(LoadAchievementTable(run.board.game()));
        AchievementManager* manager = AchievementManager::Instance();
        manager->Init();
        // The login-day groups follow the save's day count, which the start-up check has counted afresh.
        expected[7] = expected[8] = Save()->Attendence();
        for (const auto& [group, progress] : expected) {
            SCOPED_TRACE(group);
            EXPECT_EQ(manager->Progress(group), progress) << "the counters came back from the save";
        }
        // Group 3 is still on its first row, 7, with one level counted and no announcement made.
        EXPECT_EQ(Save()->Achievement().at("3"), "7_1_0");
    }
    std::error_code ec;
    // With the error code passed in, a directory that can't be removed does not throw and does not
    // fail the test.
    std::filesystem::remove_all(dir.parent_path(), ec);
}

TEST(Achievements, AClaimPaysOnceAndMovesTheGroupOnWithItsCount) {
    Booted run;
    ASSERT_TRUE(run.board.ready());
    ASSERT_TRUE(LoadAchievementTable(run.board.game()));
    AchievementManager* manager = AchievementManager::Instance();
    manager->Init();
    auto save = Save();
    save->Gold(0);

    // Diamonds: 10 stars reach the first star row (10 diamonds); the next row needs 30.
    manager->UpdateProgress(2, 12);
    // This entry is held across the claim on purpose. The second GetReward gets the old row, not
    // the group's new one, and has to refuse it by itself.
    const auto stars = manager->GetCurrentDataByGroup(2);
    ASSERT_TRUE(stars->Done());
    EXPECT_TRUE(manager->GetReward(stars));
    EXPECT_FALSE(manager->GetReward(stars)) << "a claimed row pays once";
    EXPECT_EQ(save->Gold(), 10);
    // A claim changes the row from 2 to 3 and keeps the count of 12, and the new row is not yet
    // announced.
    EXPECT_EQ(save->Achievement().at("2"), "3_12_0");
    EXPECT_EQ(manager->GetCurrentDataByGroup(2)->config.Id(), 3);
    EXPECT_EQ(manager->CurrentAchievement().back()->config.Group(), 2) << "the moved group goes to the end";
    EXPECT_FALSE(manager->GetReward(manager->GetCurrentDataByGroup(2))) << "12 of 30 is not done";

    // A booster: the 30-star row gives two of booster 1001.
    const int boosters = BoosterManager::Instance()->GetBoosterCount(1001);
    // Progress is added, not set: 12 + 20 = 32 stars pass the 30 of this row.
    manager->UpdateProgress(2, 20);
    EXPECT_TRUE(manager->GetReward(manager->GetCurrentDataByGroup(2)));
    EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(1001), boosters + 2);

    // Lives: refused while full or unlimited, paid when there is room.
    manager->UpdateProgress(6, 90);
    // The 90 animals finish the first row and, kept through this claim, the next one too. That
    // next row, 21, is the one that pays lives.
    ASSERT_TRUE(manager->GetReward(manager->GetCurrentDataByGroup(6)));
    const auto lives = manager->GetCurrentDataByGroup(6);
    ASSERT_EQ(lives->config.Reward(), 3);
    struct Case {
        const char* name;
        int life;
        bool unlimited;
        bool paid;
    };
    // The order matters: both refusals must leave the row claimable, and the paid case comes last
    // because it moves the group on to row 22. The unlimited case has just 1 life, so fullness
    // can't be the reason for its refusal. With room, 2 lives become 4.
    const Case cases[] = {{"full", 5, false, false}, {"unlimited", 1, true, false}, {"room", 2, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save->Life(c.life);
        save->LifeConsumeTime(c.life < Config::LifeTotal ? Utils::GetTimeNow() : -1); // no life regenerates here
        save->UnlimitedLife(c.unlimited);
        EXPECT_EQ(manager->GetReward(lives), c.paid);
        EXPECT_EQ(save->Life(), c.paid ? c.life + 2 : c.life);
        EXPECT_EQ(save->Achievement().at("6"), c.paid ? "22_90_0" : "21_90_0");
    }
    save->UnlimitedLife(false);

    // The last row of a group: the group leaves the list for good.
    manager->UpdateProgress(8, 30);
    EXPECT_TRUE(manager->GetReward(manager->GetCurrentDataByGroup(8)));
    // A finished group has no current entry, so callers must expect null here, while its string
    // stays in the save with a row id of 28.
    EXPECT_EQ(manager->GetCurrentDataByGroup(8), nullptr);
    EXPECT_EQ(save->Achievement().at("8"), "28_30_0");
    manager->UpdateProgress(8, 40);
    EXPECT_EQ(save->Achievement().at("8"), "28_30_0") << "a finished group counts no more";
    // Row 27 is passed in, but the saved value decides, so a finished group does not start over.
    EXPECT_EQ(manager->CreateCurrentDataByGroup(8, 27), nullptr) << "and stays finished when read again";
}

TEST(Achievements, AnUnreadableSavedValueIsRebuiltAndTheOthersKept) {
    Booted run;
    ASSERT_TRUE(run.board.ready());
    ASSERT_TRUE(LoadAchievementTable(run.board.game()));
    auto save = Save();
    // One readable value stands among broken ones: a row that is no number, a missing third part,
    // a count that is no number. They are written before Init because that is where they are read.
    save->Achievement()["2"] = "3_17_1";
    save->Achievement()["3"] = "abc_4_0";
    save->Achievement()["4"] = "12_5";
    save->Achievement()["5"] = "16_x_0";
    save->Achievement()["6"] = "";
    AchievementManager* manager = AchievementManager::Instance();
    manager->Init();
    EXPECT_EQ(save->Achievement().at("2"), "3_17_1") << "a readable value stays as it is";
    EXPECT_EQ(manager->Progress(2), 17);
    EXPECT_TRUE(manager->GetCurrentDataByGroup(2)->show);
    // A rebuilt group goes back to its first row with nothing counted. The readable part is not
    // rescued: "12_5" loses its 5 and becomes "12_0_0".
    const std::map<std::string, std::string> rebuilt = {
        {"3", "7_0_0"}, {"4", "12_0_0"}, {"5", "16_0_0"}, {"6", "20_0_0"}};
    for (const auto& [group, value] : rebuilt) {
        SCOPED_TRACE(group);
        EXPECT_EQ(save->Achievement().at(group), value);
        EXPECT_NE(manager->GetCurrentDataByGroup(std::stoi(group)), nullptr);
    }
    EXPECT_EQ(manager->CurrentAchievement().size(), 8u);
}

TEST(Achievements, ANegativeSavedCounterKeepsItsRowAndCountsFromZero) {
    Booted run;
    ASSERT_TRUE(run.board.ready());
    ASSERT_TRUE(LoadAchievementTable(run.board.game()));
    auto save = Save();
    // Unlike an unreadable value, a negative count costs the group neither its row nor its flag;
    // the count alone becomes 0. The second case is the smallest 64-bit number, which has no
    // positive counterpart, so turning the sign around would not do.
    const struct {
        const char* group;
        const char* saved;
        int row;
        bool shown;
    } cases[] = {{"2", "3_-17_1", 3, true}, {"4", "12_-9223372036854775808_0", 12, false}};
    for (const auto& c : cases) {
        save->Achievement()[c.group] = c.saved;
    }
    AchievementManager* manager = AchievementManager::Instance();
    manager->Init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        const int group = std::stoi(c.group);
        const auto entry = manager->GetCurrentDataByGroup(group);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->config.Id(), c.row) << "the claimed rows stay claimed";
        EXPECT_EQ(entry->show, c.shown);
        EXPECT_EQ(manager->Progress(group), 0);
        EXPECT_GE(entry->GetProgress(), 0.0f) << "the bar never runs backwards";
    }
    // A corrected group must stay in the list along with the untouched ones.
    EXPECT_EQ(manager->CurrentAchievement().size(), 8u);
}
