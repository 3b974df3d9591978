/*
 * Opens three dialogs one after another in a game that renders, checks that each is the topmost
 * visible form and saves a screenshot of it. The lottery table is loaded before the first dialog,
 * and each dialog is closed again so that the next one is judged by itself.
 */
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRLottery.h"
#include "frame/datatable/DataTableExtension.h"
#include "map/LotteryForm.h"
#include "map/SuperStreakForm.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/ui/Image.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Korvani::Plinthra;
using Plinthra::Test::BoardHarness;
using Plinthra::Test::BoardHarnessOptions;

namespace {

BoardHarnessOptions Drawn() {
    BoardHarnessOptions options;
    options.render = true;
    return options;
}

// Success and failure both end the wait, so true means the load finished within 120 steps, not
// that it succeeded.
bool LoadLottery(BoardHarness& board) {
    bool done = false;
    // Declared after the flag, so the subscriptions are destroyed before the variable their
    // handlers write to.
    Framework::EventSubscriptions loads;
    loads.On<Framework::LoadDataTableSuccessEventArgs>([&](void*, auto&) { done = true; });
    loads.On<Framework::LoadDataTableFailureEventArgs>([&](void*, auto&) { done = true; });
    DataTableExtension::LoadDataTable(GameEntry::DataTable, "Lottery", AssetUtility::GetDataTableAsset("Lottery", true),
                                      &board);
    return board.game().StepUntil([&] { return done; }, 120);
}

} // namespace

// Each dialog drawn as the player sees it, on top, its pictures generated.
TEST(LiveFormsPicture, TheStreakDialogsAndTheWheelDrawOnTop) {
    BoardHarness board(Drawn());
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(LoadLottery(board));
    UserDataManager::Instance()->GetUserData()->StreakWinCount(2);
    struct Case {
        UIFormId form;
        const char* asset;
        const char* picture;
        std::any userData;
    };
    const Case cases[] = {
        {UIFormId::SuperStreakStartForm, "SuperStreakStartForm", "streak_start.png", {}},
        {UIFormId::SuperStreakForm, "SuperStreakForm", "streak_progress.png", std::any(true)},
        {UIFormId::LotteryForm, "LotteryForm", "lottery_wheel.png", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, c.form, c.userData).has_value());
        // The check and the picture come 1.2 s after opening, not on the first frame of the
        // dialog.
        board.game().StepSeconds(1.2f);
        EXPECT_EQ(Plinthra::Test::GameHarness::TopmostVisibleForm(), AssetUtility::GetUIFormAsset(c.asset));
        EXPECT_TRUE(board.Screenshot(std::filesystem::current_path() / c.picture));
        // Without this close and the wait after it, the next case could find the previous dialog
        // still on screen.
        UIExtension::CloseUIForm(GameEntry::UI, c.form);
        board.game().StepSeconds(0.6f);
    }
}
