#include "board/BoardEvents.h"
#include "board/BoosterManager.h"
#include "board/GameLogic.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "frame/GameEntry.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DataTableExtension.h"
#include "map/BuyBoosterForm.h"
#include "map/BuyMultiBoosterForm.h"
#include "map/MapEvents.h"
#include "map/SuperStreakQuitForm.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/UIComponent.h"
#include "platform/ui/Button.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataUploader.h"
#include "services/ServiceEvents.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Korvani::Plinthra;
using Plinthra::Test::BoardHarness;

namespace {

// A level in play with the booster table loaded, and the dialogs' own events counted.
class MapDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(LoadBoosterTable());
        ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 2, 2, 3, 3}}, {1, 2, 3}, "Pet", 5)));
        events.On<BuyBoosterEventArgs>([this](void*, BuyBoosterEventArgs& e) { bought.push_back(e.configId); });
        events.On<UpdateGoldEventArgs>([this](void*, UpdateGoldEventArgs&) { ++goldNotices; });
        events.On<TaLogEventArgs>([this](void*, TaLogEventArgs& e) {
            if (e.eventName == AnalyticsEvent::finish_level) {
                finished.push_back(std::get<std::string>(e.properties.at("result")));
            }
        });
        board.ClearEvents();
    }

    bool LoadBoosterTable() {
        auto* tables = GameEntry::DataTable;
        if (tables == nullptr) {
            return false;
        }
        if (const auto* table = tables->GetDataTable<DRBooster>(); table != nullptr && table->Count() > 0) {
            return true;
        }
        bool done = false;
        Framework::EventSubscriptions loads;
        loads.On<Framework::LoadDataTableSuccessEventArgs>([&](void*, auto&) { done = true; });
        loads.On<Framework::LoadDataTableFailureEventArgs>([&](void*, auto&) { done = true; });
        DataTableExtension::LoadDataTable(tables, "Booster", AssetUtility::GetDataTableAsset("Booster", true), this);
        return board.game().StepUntil([&] { return done; }, 120) && tables->GetDataTable<DRBooster>() != nullptr &&
               tables->GetDataTable<DRBooster>()->Count() > 0;
    }

    template <class T> T* Open(UIFormId id, const std::any& userData) {
        if (!UIExtension::OpenUIForm(GameEntry::UI, id, userData)) {
            return nullptr;
        }
        T* form = nullptr;
        board.game().StepUntil(
            [&] { return (form = dynamic_cast<T*>(UIExtension::GetUIForm(GameEntry::UI, id))) != nullptr; }, 30);
        return form;
    }
    void Tap(Engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->Invoke();
        board.game().Step(1);
    }
    [[nodiscard]] bool ClosesSoon(UIFormId id) {
        return board.game().StepUntil([id] { return UIExtension::GetUIForm(GameEntry::UI, id) == nullptr; }, 120);
    }
    static std::shared_ptr<UserData> Save() { return UserDataManager::Instance()->GetUserData(); }
    static const DRBooster* Row(int id) { return GameEntry::DataTable->GetDataTable<DRBooster>()->GetDataRow(id); }

    BoardHarness board;
    Framework::EventSubscriptions events;
    std::vector<int> bought;
    std::vector<std::string> finished;
    int goldNotices = 0;
};

TEST_F(MapDialogs, StreakQuitGoesBackToALevelNotLostOrGivesUpTheWayTheLevelEnded) {
    struct Case {
        bool close;
        GameLogic::FinishLevelType ended;
        const char* result;
    };
    const std::vector<Case> cases = {
        {false, GameLogic::FinishLevelType::quit, nullptr},
        {true, GameLogic::FinishLevelType::fail, "fail"},
        {true, GameLogic::FinishLevelType::quit, "quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.close ? c.result : "continue");
        board.ClearEvents();
        finished.clear();
        const int shots = board.logic().BallNum();
        const int gold = Save()->Gold();
        auto* form = Open<SuperStreakQuitForm>(UIFormId::SuperStreakQuitForm, c.ended);
        ASSERT_NE(form, nullptr);
        Tap(c.close ? form->cancelButton() : form->confirmButton());
        // A second tap while the dialog fades must not act again.
        if (UIExtension::GetUIForm(GameEntry::UI, UIFormId::SuperStreakQuitForm) != nullptr) {
            form->OnClickClose();
            form->OnClickContinue();
        }
        ASSERT_TRUE(ClosesSoon(UIFormId::SuperStreakQuitForm));
        EXPECT_TRUE(UserDataUploader::Instance()->isUploading()) << "every way out uploads the save";
        board.game().Step(2);
        // The level was not lost: going back to it buys nothing.
        EXPECT_EQ(board.EventCount("GameFormPurchaseContinueEventArgs"), 0);
        EXPECT_EQ(board.logic().BallNum(), shots);
        EXPECT_EQ(Save()->Gold(), gold);
        EXPECT_EQ(finished, c.close ? std::vector<std::string>{c.result} : std::vector<std::string>{});
        board.game().StepUntil([] { return !UserDataUploader::Instance()->isUploading(); }, 900);
        if (c.close) {
            // Giving up queued the streak's progress and the retry dialog; they belong to another test.
            UIFormStateManger::Instance()->Clear();
        }
    }
}

TEST_F(MapDialogs, BoosterShopSellsItsFirstBundleOnlyForEnoughDiamonds) {
    const DRBooster* colourBall = Row(1003);
    ASSERT_NE(colourBall, nullptr);
    const auto bundle = BuyMultiBoosterForm::GetBundle(*colourBall, 0);
    ASSERT_TRUE(bundle.has_value());
    EXPECT_EQ(bundle->count, 3);
    EXPECT_EQ(bundle->price, 150) << "three at 50, no discount";
    EXPECT_EQ(BuyMultiBoosterForm::GetBundle(*colourBall, 2)->price, 375) << "ten at 50, 25 percent off";
    EXPECT_FALSE(BuyMultiBoosterForm::GetBundle(*colourBall, 3).has_value());

    struct Case {
        int gold;
        bool buys;
    };
    for (const Case& c : {Case{149, false}, Case{150, true}, Case{400, true}}) {
        SCOPED_TRACE(c.gold);
        Save()->Booster().clear();
        Save()->Gold(c.gold);
        bought.clear();
        goldNotices = 0;
        auto* shop = Open<BuyMultiBoosterForm>(UIFormId::BuyMultiBoosterForm, colourBall);
        ASSERT_NE(shop, nullptr);
        Tap(shop->confirmButton());
        board.game().Step(2);
        EXPECT_EQ(Save()->Gold(), c.buys ? c.gold - 150 : c.gold);
        EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(1003), c.buys ? 3 : 0);
        EXPECT_EQ(bought, c.buys ? std::vector<int>{1003} : std::vector<int>{});
        EXPECT_EQ(goldNotices, c.buys ? 1 : 0);
        if (!c.buys) {
            EXPECT_NE(UIExtension::GetUIForm(GameEntry::UI, UIFormId::BuyMultiBoosterForm), nullptr)
                << "the shop stays open when the player cannot pay";
            Tap(shop->cancelButton());
        }
        ASSERT_TRUE(ClosesSoon(UIFormId::BuyMultiBoosterForm));
    }
}

TEST_F(MapDialogs, SkillShopFillsTheSkillItSells) {
    struct Case {
        int id;
        int gold;
        int colour; // 0: nothing filled
    };
    for (const Case& c : {Case{1007, 20, 1}, Case{1010, 500, 4}, Case{1008, 19, 0}}) {
        SCOPED_TRACE(c.id);
        board.ClearEvents();
        Save()->Gold(c.gold);
        int filled = 0;
        Framework::EventSubscriptions fills;
        fills.On<GameFormFillSkillEventArgs>([&](void*, GameFormFillSkillEventArgs& e) { filled = e.color; });
        auto* shop = Open<BuyBoosterForm>(UIFormId::BuyBoosterForm, BuyBoosterForm::OpenData{c.id, false});
        ASSERT_NE(shop, nullptr);
        Tap(shop->confirmButton());
        board.game().Step(2);
        EXPECT_EQ(filled, c.colour);
        EXPECT_EQ(Save()->Gold(), c.colour != 0 ? c.gold - 20 : c.gold);
        if (c.colour == 0) {
            Tap(shop->cancelButton());
        }
        ASSERT_TRUE(ClosesSoon(UIFormId::BuyBoosterForm));
    }
}

} // namespace
