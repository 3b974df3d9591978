/*
 * Tests the lottery wheel from its weighted draw to its effect on the save, with a test ad service
 * and a fixed start time. The fixture starts a game, loads the table and counts the refresh
 * events; its helpers open the wheel and wait for it to close. The usual path is a watched video,
 * one spin under the input mask, the prize written to the save and a claim that closes the dialog.
 * Other tests cover the waiting times, the change of day, a table without weights and a wheel
 * closed in mid-turn. The clock and the ad service must be set before the game is created.
 */
#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "frame/UIFormId.h"
#include "frame/Utils.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DRLottery.h"
#include "frame/datatable/DataTableExtension.h"
#include "map/LotteryForm.h"
#include "map/MapEvents.h"
#include "platform/core/Random.h"
#include "platform/core/WallClock.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/DataTableFormat.h"
#include "platform/framework/GameEvent.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestAdMediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Korvani::Plinthra;
using Plinthra::Test::BoardHarness;

namespace {

// In Unix seconds. Global because the clock sources are lambdas without captures that read it at
// each call.
std::int64_t g_now = 0;
// Seconds after the local midnight at which a test's game starts.
std::int64_t g_startOfDay = 12 * 3600;

std::shared_ptr<UserData> Save() {
    return UserDataManager::Instance()->GetUserData();
}

bool LoadLotteryTable(Plinthra::Test::GameHarness& game) {
    auto* tables = GameEntry::DataTable;
    if (tables == nullptr) {
        return false;
    }
    // A table that already has rows is kept, so the load runs once per game.
    if (const auto* table = tables->GetDataTable<DRLottery>(); table != nullptr && table->Count() > 0) {
        return true;
    }
    bool done = false;
    Framework::EventSubscriptions loads;
    loads.On<Framework::LoadDataTableSuccessEventArgs>([&](void*, auto&) { done = true; });
    loads.On<Framework::LoadDataTableFailureEventArgs>([&](void*, auto&) { done = true; });
    DataTableExtension::LoadDataTable(tables, "Lottery", AssetUtility::GetDataTableAsset("Lottery", true), &game);
    // The wait ends on failure as well, so the table is looked up once more before success is
    // reported.
    return game.StepUntil([&] { return done; }, 120) && tables->GetDataTable<DRLottery>() != nullptr;
}

// A part counts as shown when it and its parents are active; a null part counts as not shown.
bool Shown(const Engine::Component* c) {
    return c != nullptr && c->gameObject()->activeInHierarchy();
}

// The wheel with the ad stand-in, the game started on a fixed clock (at noon unless a test says otherwise).
class LotteryWheel : public ::testing::Test {
protected:
    void SetUp() override {
        ads = std::make_shared<Engine::TestAdMediation>();
        Engine::SdkServices::SetAdMediation(ads);
        // The game takes its clock at start-up: it is fixed first.
        Engine::WallClock::SetFixedOffset(0);
        // Cuts the time down to midnight and adds the start of day. 1,780,000,000 is 73,600 s into
        // its day, so midnight is 1,779,926,400 and noon 1,779,969,600. The zero offset makes this
        // UTC midnight the local one too.
        g_now = 1'780'000'000 - 1'780'000'000 % 86400 + g_startOfDay;
        Engine::WallClock::SetSource([] { return g_now * 1000; });
        board = std::make_unique<BoardHarness>();
        ASSERT_TRUE(board->ready());
        // Set once more after the start, so that later readings of the device clock also give
        // g_now at offset zero, whatever the start-up left in place.
        Engine::WallClock::SetFixedOffset(0);
        Engine::WallClock::SetSource([] { return g_now * 1000; });
        ASSERT_TRUE(LoadLotteryTable(board->game()));
        events.On<RefreshLotteryNumEventArgs>([this](void*, auto&) { ++refreshes; });
    }
    void TearDown() override { board.reset(); }

    // Null when the form can't be opened or doesn't appear within 60 steps. The two steps
    // afterwards let the new form update before a test looks at its buttons.
    LotteryForm* Open() {
        if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::LotteryForm).has_value()) {
            return nullptr;
        }
        LotteryForm* form = nullptr;
        board->game().StepUntil(
            [&] {
                return (form = dynamic_cast<LotteryForm*>(
                            UIExtension::GetUIForm(GameEntry::UI, UIFormId::LotteryForm))) != nullptr;
            },
            60);
        board->game().Step(2);
        return form;
    }
    // The limit of 900 steps is long because the wheel may first have to finish flying a prize.
    bool Closed() {
        return board->game().StepUntil(
            [] { return UIExtension::GetUIForm(GameEntry::UI, UIFormId::LotteryForm) == nullptr; }, 900);
    }

    std::shared_ptr<Engine::TestAdMediation> ads;
    std::unique_ptr<BoardHarness> board;
    Framework::EventSubscriptions events;
    int refreshes = 0;
};

} // namespace

TEST(LotteryDraw, ASeededRunOfDrawsMatchesTheWeights) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(LoadLotteryTable(board.game()));
    const auto rows = LotteryForm::Rows();
    ASSERT_EQ(rows.size(), 8u);
    int sum = 0;
    for (const DRLottery* row : rows) {
        sum += row->Probability();
    }
    // Each draw counts down the rows in wheel order: the boundaries fall on the running sums.
    int running = 0;
    // A row owns as many numbers as its weight, starting at 1. With weights 10 and 20, numbers 1
    // to 10 pick the first row and 11 to 30 the second. Both ends of each range are tried, which
    // needs every weight to be above zero: an empty range would fall into its neighbour.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(LotteryForm::PickRow(rows, running + 1), i);
        running += rows[i]->Probability();
        EXPECT_EQ(LotteryForm::PickRow(rows, running), i);
    }
    EXPECT_FALSE(LotteryForm::PickRow(rows, sum + 1).has_value());

    // A fixed seed makes the run repeatable, so the tolerance below can't fail by chance from one
    // run to the next.
    Engine::Random::Seed(20261228);
    constexpr int kDraws = 200000;
    std::map<std::size_t, int> drawn;
    for (int i = 0; i < kDraws; ++i) {
        const auto index = LotteryForm::Draw(rows);
        ASSERT_TRUE(index.has_value());
        ++drawn[*index];
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const double expected = static_cast<double>(rows[i]->Probability()) / sum;
        // With 200,000 draws the standard deviation of a share is at most about 0.0011, so 0.005
        // leaves more than four of them.
        EXPECT_NEAR(static_cast<double>(drawn[i]) / kDraws, expected, 0.005);
    }
    EXPECT_FALSE(LotteryForm::Draw({}).has_value()) << "nothing to draw from an empty table";
}

TEST_F(LotteryWheel, AWatchedVideoPaysOneSpinWhosePrizeIsInTheSaveAndTheClaimClosesTheWheel) {
    auto save = Save();
    // Starting from zero diamonds and no unlimited period, whatever the save holds after the spin
    // is the prize itself.
    save->Gold(0);
    save->UnlimitedLife(false);
    save->UnlimitedLifeTM(-1);
    save->NumberOfLotteryUsedToday(0);
    save->LotteryRewardVideoPlayTM(-1);
    LotteryForm* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_GE(refreshes, 1) << "opening tells the map";
    board->game().StepSeconds(1.1f);
    EXPECT_TRUE(Shown(form->rotateBtn()));
    EXPECT_FALSE(Shown(form->spinBtn()));
    EXPECT_EQ(form->content()->children().size(), 8u) << "a segment per table row";
    // Eight segments take 45 degrees each and are placed by their centres: -(0 + 0.5) * 45 = -22.5
    // for the first and -(7 + 0.5) * 45 = -337.5 for the last.
    EXPECT_NEAR(form->content()->children()[0]->transform().localRotation, -22.5f, 1e-3);
    EXPECT_NEAR(form->content()->children()[7]->transform().localRotation, -337.5f, 1e-3);

    form->rotateBtn()->Invoke();
    ASSERT_TRUE(board->game().StepUntil([&] { return form->canSpinNow(); }, 120)) << "the video pays its spin";
    EXPECT_EQ(ads->script()->showRewardedCalls, 1);
    EXPECT_TRUE(Shown(form->spinBtn()));

    // Seeded just before the spin, so that the same prize is drawn on each run.
    Engine::Random::Seed(5);
    // Masks are counted, so the test compares with the number before the spin instead of assuming
    // zero.
    const int masks = MaskForm::ShowCount();
    form->spinBtn()->Invoke();
    board->game().Step(1);
    EXPECT_TRUE(form->spinning());
    EXPECT_EQ(MaskForm::ShowCount(), masks + 1) << "the wheel turns under the input mask";
    board->game().StepSeconds(7.2f);
    EXPECT_FALSE(form->spinning());
    EXPECT_EQ(MaskForm::ShowCount(), masks) << "and the mask comes down with the prize";
    ASSERT_TRUE(form->lastPrize().has_value());
    const DRLottery* prize = LotteryForm::Rows()[*form->lastPrize()];
    const float step = 45.0f;
    // The wheel makes three full turns, -1080 degrees, and stops where the drawn segment's own
    // angle is cancelled. For index 2 that is 112.5 - 1080 = -967.5; together with the segment's
    // -112.5 it gives -1080, which is upright again.
    EXPECT_NEAR(form->content()->transform().localRotation, (*form->lastPrize() + 0.5f) * step - 1080.0f, 1e-2);
    EXPECT_EQ(save->NumberOfLotteryUsedToday(), 1);
    EXPECT_EQ(save->LotteryRewardVideoPlayTM(), Utils::GetTimeNow());
    // Type 2 pays diamonds. The other prizes are minutes of unlimited lives, stored in seconds, so
    // 30 would be saved as 1800, and they fill the lives up as well.
    if (prize->RewardType() == 2) {
        EXPECT_EQ(save->Gold(), prize->RewardNum());
    } else {
        EXPECT_TRUE(save->UnlimitedLife());
        EXPECT_EQ(save->UnlimitedLifeTM(), prize->RewardNum() * 60);
        EXPECT_EQ(save->Life(), Config::LifeTotal);
    }
    EXPECT_TRUE(Shown(form->cliamBtn()));
    EXPECT_FALSE(form->canSpinNow()) << "one video, one spin";

    form->cliamBtn()->Invoke();
    EXPECT_TRUE(Closed()) << "the claim flies the prize and closes the wheel";
    EXPECT_EQ(MaskForm::ShowCount(), masks);
}

TEST_F(LotteryWheel, TheWaitingButtonCountsToTheNextSpinAndAfterFiveToTheDaysEnd) {
    auto save = Save();
    struct Case {
        const char* name;
        int used;
        std::int64_t sinceLast;
        const char* label; // empty: the watch button shows
    };
    // Two spins are 600 s apart: 100 s after the last one, 500 s remain, shown as 08:20, and at
    // 601 s the wait is over. In the third case that wait has long passed, but five spins use up
    // the day, so the label counts from noon to midnight.
    const Case cases[] = {
        {"a spin 100 s ago", 1, 100, "08:20"},
        {"a spin 601 s ago", 1, 601, ""},
        {"five spins today", 5, 3600, "12:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save->NumberOfLotteryUsedToday(c.used);
        save->LotteryRewardVideoPlayTM(g_now - c.sinceLast);
        UserDataManager::Instance()->CheckVideoReward();
        LotteryForm* form = Open();
        ASSERT_NE(form, nullptr);
        board->game().Step(2);
        if (*c.label == '\0') {
            EXPECT_TRUE(Shown(form->rotateBtn()));
            EXPECT_FALSE(Shown(form->countDownBtn()));
        } else {
            EXPECT_FALSE(Shown(form->rotateBtn()));
            EXPECT_TRUE(Shown(form->countDownBtn()));
            EXPECT_EQ(form->countDownBtnText()->text, c.label);
        }
        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::LotteryForm);
        ASSERT_TRUE(Closed());
    }
}

class LotteryWheelBeforeMidnight : public LotteryWheel {
protected:
    void SetUp() override {
        // Five seconds before midnight. It has to be set before the base set-up, which works out
        // the start time from it.
        g_startOfDay = 86400 - 5;
        LotteryWheel::SetUp();
    }
    void TearDown() override {
        LotteryWheel::TearDown();
        // The value is global, so it goes back to noon for the tests that run after this one.
        g_startOfDay = 12 * 3600;
    }
};

TEST_F(LotteryWheelBeforeMidnight, PastMidnightTheDaysSpinsStartAgainAndTheWatchButtonReturns) {
    auto save = Save();
    save->NumberOfLotteryUsedToday(5);
    save->LotteryRewardVideoPlayTM(g_now - 3600);
    LotteryForm* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Shown(form->countDownBtn()));
    // Drops the event sent by the opening, so that the count below can come from the new day
    // alone.
    refreshes = 0;
    // Seven seconds carry the game's own clock past midnight with the dialog still open; g_now
    // itself doesn't move.
    board->game().StepSeconds(7.0f);
    EXPECT_EQ(save->NumberOfLotteryUsedToday(), 0);
    EXPECT_TRUE(Shown(form->rotateBtn()));
    EXPECT_FALSE(Shown(form->countDownBtn()));
    EXPECT_GE(refreshes, 1) << "the map's badge hears of the new day";
}

TEST_F(LotteryWheel, ATableWithoutWeightsKeepsTheSpinOffAndNeverRaisesTheMask) {
    namespace F = Framework::TableFormat;
    std::vector<std::uint8_t> bytes;
    // Two diamond prizes of ten, each with weight 0, so the weights add up to nothing and no row
    // can be drawn.
    for (int id : {1, 2}) {
        std::vector<std::uint8_t> row;
        F::WriteInt(row, id);
        F::WriteInt(row, 2);
        F::WriteInt(row, 10);
        F::WriteInt(row, 0);
        F::WriteRecord(bytes, row);
    }
    std::string error;
    ASSERT_TRUE(GameEntry::DataTable->GetDataTable<DRLottery>()->ParseData(bytes, &error)) << error;
    LotteryForm* form = Open();
    ASSERT_NE(form, nullptr);
    form->rotateBtn()->Invoke();
    ASSERT_TRUE(board->game().StepUntil([&] { return form->canSpinNow(); }, 120));
    // The video has paid for a spin, yet the button stays off because there is nothing to draw.
    EXPECT_FALSE(form->spinBtn()->interactable);
    const int masks = MaskForm::ShowCount();
    // Called directly, since the button is disabled: the method has to refuse by itself, before it
    // raises the mask or uses up the spin.
    form->Spin();
    board->game().StepSeconds(1.0f);
    EXPECT_FALSE(form->spinning());
    EXPECT_EQ(MaskForm::ShowCount(), masks);
    EXPECT_TRUE(form->canSpinNow()) << "the watched video's spin is kept";
    EXPECT_EQ(Save()->NumberOfLotteryUsedToday(), 0);
}

TEST_F(LotteryWheel, TheDialogsThatOfferVideosStartTheDaysCountersAgainOnANewDay) {
    const auto* levels = GameEntry::DataTable->GetDataTable<DRLevel>();
    ASSERT_NE(levels, nullptr);
    struct Case {
        const char* name;
        UIFormId form;
        std::any userData;
    };
    const Case cases[] = {
        {"lottery", UIFormId::LotteryForm, {}},
        {"level entry", UIFormId::EnterForm, std::any(levels->GetDataRow(1))},
        {"retry", UIFormId::GameRetryForm, {}},
    };
    auto save = Save();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the last recorded day at yesterday's midnight, with counters left over from it.
        // Opening the dialog must notice the change, clear both counters and record today's
        // midnight, so the next case has to set all three again.
        save->LastQuitTM(Utils::GetCurrentDayZeroTimeUTC() - 86400);
        save->NumberOfLotteryUsedToday(4);
        save->VideoRewardBoosterToday(7);
        ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, c.form, c.userData).has_value());
        ASSERT_TRUE(
            board->game().StepUntil([&] { return UIExtension::GetUIForm(GameEntry::UI, c.form) != nullptr; }, 60));
        EXPECT_EQ(save->NumberOfLotteryUsedToday(), 0);
        EXPECT_EQ(save->VideoRewardBoosterToday(), 0);
        EXPECT_EQ(save->LastQuitTM(), Utils::GetCurrentDayZeroTimeUTC());
        UIExtension::CloseUIForm(GameEntry::UI, c.form);
        ASSERT_TRUE(
            board->game().StepUntil([&] { return UIExtension::GetUIForm(GameEntry::UI, c.form) == nullptr; }, 120));
    }
}

TEST_F(LotteryWheel, AWheelClosedWhileTurningStillPaysItsPrizeAndLowersTheMask) {
    auto save = Save();
    save->NumberOfLotteryUsedToday(0);
    save->LotteryRewardVideoPlayTM(-1);
    LotteryForm* form = Open();
    ASSERT_NE(form, nullptr);
    form->rotateBtn()->Invoke();
    ASSERT_TRUE(board->game().StepUntil([&] { return form->canSpinNow(); }, 120));
    const int masks = MaskForm::ShowCount();
    form->Spin();
    // Two seconds in, the wheel is still turning, so the close below interrupts a spin whose prize
    // hasn't been shown yet.
    board->game().StepSeconds(2.0f);
    ASSERT_TRUE(form->spinning());
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::LotteryForm);
    ASSERT_TRUE(Closed());
    // The mask blocks input, so one left up by the closed dialog would keep the player from using
    // the map.
    EXPECT_EQ(MaskForm::ShowCount(), masks);
    // The interrupted spin is counted once, just like one that runs to its end.
    EXPECT_EQ(save->NumberOfLotteryUsedToday(), 1);
    EXPECT_TRUE(form->lastPrize().has_value());
}
