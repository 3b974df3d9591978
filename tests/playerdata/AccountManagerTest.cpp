/*
 * Checks account deletion with a grace period, from the request to the server through the pending
 * state kept in Prefs to the wipe of the data folder. The start-up check reads a flag and a
 * timestamp from Prefs, counts the days left, and either opens the waiting form or wipes the
 * files. Deleting and undeleting change that state only after the server has answered with
 * success. The tests move a controlled clock and switch the server's reply modes to reach each
 * outcome.
 */
#include "playerdata/AccountManager.h"
#include "platform/core/DataFolder.h"

#include "ServerWorld.h"

using namespace Plinthra::Test;

namespace {

class AccountDeletion : public ServerWorld {
protected:
    // Puts the game in the state that a confirmed deletion leaves behind, without going through
    // the server.
    void Pending(std::int64_t stampedAt) {
        Engine::Prefs::SetInt(AccountManager::kDeleteAccountKey, 1);
        Engine::Prefs::SetString(AccountManager::kDeleteAccountTimestampKey, std::to_string(stampedAt));
    }
    // Creates three files at the top level and one in a subfolder, so a test can tell how deep a
    // wipe reaches.
    void WriteFiles() {
        std::filesystem::create_directories(h->dataDir() / "sub");
        for (const char* name : {"UserData", "Plinthra.dat", "logx.txt", "sub/kept.txt"}) {
            std::ofstream(h->dataDir() / name) << "x";
        }
    }
    // Directory iteration has no defined order, so the names are sorted to make them comparable
    // with a fixed list. Subfolders are neither entered nor listed.
    [[nodiscard]] std::vector<std::string> TopLevelFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(h->dataDir())) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The result is 7 minus the elapsed whole days, with the division cut toward zero. At 6 days 23
// hours, 6 days count and 1 is left; a stamp 1 day 12 hours ahead counts as -1 day and gives 8,
// while one second less than a day ahead still gives 7.
TEST(AccountDeletionGrace, DaysLeftCountWholeDaysTowardZero) {
    struct Case {
        std::int64_t elapsed;
        const char* stamp; // null: the stamp is now - elapsed
        int daysLeft;
    };
    constexpr std::int64_t hour = 3600;
    const std::vector<Case> cases = {
        {0, nullptr, 7},
        {6 * kDay + 23 * hour, nullptr, 1},
        {7 * kDay, nullptr, 0},
        {7 * kDay - 1, nullptr, 1},
        {-(kDay + 12 * hour), nullptr, 8},
        {-(kDay - 1), nullptr, 7},
        // A stamp of 0 is 19675 whole days before kNow; a text that is not a decimal integer counts as 0.
        {0, "0", -19668},
        {0, "12abc", -19668},
        {0, "", -19668},
        {0, "1699956000 ", -19668},
        {0, "-86400", -19669},
        // More than 2^31 seconds back wraps to a negative 32-bit difference, which counts as days ahead.
        {0, "-500000000", 24254},
    };
    EXPECT_LE(AccountManager::LeftDelDays(kNow, "0"), 0) << "a stamp of 0 has always run out";
    for (const auto& c : cases) {
        const std::string stamp = c.stamp != nullptr ? c.stamp : std::to_string(kNow - c.elapsed);
        EXPECT_EQ(AccountManager::LeftDelDays(kNow, stamp), c.daysLeft) << "stamp " << stamp;
    }
}

TEST_F(AccountDeletion, StartUpWaitsInGraceAndWipesOnceRunOut) {
    WriteFiles();
    const std::string deviceId = Engine::Device::UniqueIdentifier();
    // One hour short of seven days: the count is 1, so the game still waits.
    Pending(kNow - (6 * kDay + 23 * 3600));
    auto* manager = AccountManager::Instance();
    EXPECT_EQ(manager->CheckPendingDeletion(), AccountManager::PendingDeletion::InProcess);
    EXPECT_TRUE(Opened(UIFormId::DelAccountInProcessForm, "1"));
    // The three files from WriteFiles plus the folder's own marker file.
    EXPECT_EQ(TopLevelFiles().size(), 4u) << "nothing is wiped while in grace";

    // Exactly seven days have now passed, the count reaches 0, and the same check wipes.
    SetNow(kNow + 3600);
    EXPECT_EQ(manager->CheckPendingDeletion(), AccountManager::PendingDeletion::RunOut);
    EXPECT_EQ(TopLevelFiles(), std::vector<std::string>{Engine::DataFolder::kMarkerFile});
    EXPECT_TRUE(std::filesystem::exists(h->dataDir() / "sub/kept.txt"));
    // The wipe clears the flag but leaves the timestamp. The flag alone decides whether a deletion
    // is pending, which is why the last check below answers None.
    EXPECT_FALSE(Engine::Prefs::HasKey(AccountManager::kDeleteAccountKey));
    EXPECT_TRUE(Engine::Prefs::HasKey(AccountManager::kDeleteAccountTimestampKey));
    EXPECT_EQ(Engine::Device::UniqueIdentifier(), deviceId) << "the device id is not in the data folder";

    EXPECT_EQ(manager->CheckPendingDeletion(), AccountManager::PendingDeletion::None);
}

TEST_F(AccountDeletion, AWipedSaveIsNotWrittenBackByTheNextSave) {
    // This progress lives in memory too, so removing the files is not enough: the next automatic
    // save would write level 42 back unless the wipe also drops the loaded data.
    Save()->Level(42);
    WriteFiles();
    Pending(kNow - 8 * kDay);
    ASSERT_EQ(AccountManager::Instance()->CheckPendingDeletion(), AccountManager::PendingDeletion::RunOut);
    h->SetFocus(false); // the scheduler writes the save on every loss of focus
    h->Step(2);
    auto fresh = UserDataManager::Instance()->GetUserData();
    EXPECT_NE(fresh->Level(), 42) << "the deleted progress came back";
}

// Without the marker file DelCache removes nothing and answers 0, which keeps it from emptying a
// folder that is not known to be the game's.
TEST_F(AccountDeletion, WipeNeedsTheGamesMarker) {
    WriteFiles();
    std::filesystem::remove(h->dataDir() / Engine::DataFolder::kMarkerFile);
    EXPECT_EQ(AccountManager::Instance()->DelCache(), 0);
    EXPECT_EQ(TopLevelFiles().size(), 3u);
}

TEST_F(AccountDeletion, DeleteRecordsThePendingDeletionOnlyWhenTheServerTookIt) {
    Save()->FacebookId("fb-3");
    auto* manager = AccountManager::Instance();
    // The failed attempt runs first, so that any trace it left in the pending state would show
    // before the successful one.
    server->SetMode(Route::Delete, Mode::Fail);
    manager->DeleteAccount();
    EXPECT_TRUE(AccountDialogs::IsLoadingMaskShown());
    Settle();
    EXPECT_TRUE(Opened(UIFormId::NoNetTiplForm));
    EXPECT_FALSE(Opened(UIFormId::DelAccountTipsForm));
    EXPECT_FALSE(manager->IsAccountDeleted());
    EXPECT_FALSE(AccountDialogs::IsLoadingMaskShown());

    server->SetMode(Route::Delete, Mode::Normal);
    manager->DeleteAccount();
    Settle();
    EXPECT_TRUE(server->IsDeleted(GameServerFixture::Key("facebookId", "fb-3")));
    EXPECT_TRUE(Opened(UIFormId::DelAccountTipsForm));
    EXPECT_TRUE(manager->IsAccountDeleted());
    // The stamp is the time at which the deletion was accepted, so the full seven days are still
    // left.
    EXPECT_EQ(Engine::Prefs::GetString(AccountManager::kDeleteAccountTimestampKey), std::to_string(kNow));
    EXPECT_EQ(manager->GetLeftDelDays(), 7);

    // Puts files in place so that the wipe in ConfirmDeleted has something to remove before it
    // asks the game to quit.
    WriteFiles();
    manager->ConfirmDeleted();
    EXPECT_EQ(TopLevelFiles(), std::vector<std::string>{Engine::DataFolder::kMarkerFile});
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
}

// Start-up waits for the "UnDelete" event. A refused request must not raise it and must leave the
// deletion pending; an accepted one clears the flag, raises the event once and closes the waiting
// form.
TEST_F(AccountDeletion, UndeleteLetsStartUpGoOnOnlyWhenTheServerTookIt) {
    Pending(kNow - kDay);
    auto* manager = AccountManager::Instance();
    server->SetMode(Route::Undelete, Mode::Fail);
    manager->UndeleteAccount();
    Settle();
    EXPECT_TRUE(Opened(UIFormId::NoNetTiplForm));
    EXPECT_TRUE(manager->IsAccountDeleted());
    EXPECT_TRUE(events.empty());

    server->SetMode(Route::Undelete, Mode::Normal);
    manager->UndeleteAccount();
    Settle();
    EXPECT_FALSE(manager->IsAccountDeleted());
    EXPECT_EQ(events, std::vector<std::string>{"UnDelete"});
    EXPECT_TRUE(Closed(UIFormId::DelAccountInProcessForm));
}

} // namespace
