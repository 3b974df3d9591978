/*
 * Drives the shop, quit and goods-received dialogs on a running game loop and checks what each
 * leaves in the save, the booster counts and the raised events. The fixture loads the booster
 * table, enters a level and only then subscribes; its handlers fill the vectors and counters while
 * a test steps the loop. A dialog case opens a form, taps it, steps a few frames and compares the
 * results, then waits for the dialogs to go before the next case. The save is live and shared by
 * the cases of a test, so the shop cases set the gold they need first. The last test stands apart:
 * it prices hand-built table rows and needs no board.
 */
#include "board/BoardEvents.h"
#include "board/BoosterManager.h"
#include "board/GameLogic.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DataTableExtension.h"
#include "levelscreens/LevelScreenEvents.h"
#include "map/BuyBoosterForm.h"
#include "map/BuyMultiBoosterForm.h"
#include "map/MapEvents.h"
#include "map/PurchaseSuccessForm.h"
#include "map/SuperStreakQuitForm.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/DataTableFormat.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/UIComponent.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataUploader.h"
#include "services/ServiceEvents.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace Korvani::Plinthra;
using Plinthra::Test::BoardHarness;

namespace {

// A level in play with the booster table loaded, and the dialogs' own events counted.
class MapDialogs : public ::testing::Test {
protected:
    // The order matters: the table and the level come first, the subscriptions after them, so
    // events raised on the way into the level are not counted. A failed ASSERT here ends the
    // set-up, and the test body is then not run.
    void SetUp() override {
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(LoadBoosterTable());
        ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 2, 2, 3, 3}}, {1, 2, 3}, "Pet", 5)));
        events.On<BuyBoosterEventArgs>([this](void*, BuyBoosterEventArgs& e) { bought.push_back(e.configId); });
        events.On<UpdateGoldEventArgs>([this](void*, UpdateGoldEventArgs&) { ++goldNotices; });
        events.On<TaLogEventArgs>([this](void*, TaLogEventArgs& e) {
            if (e.eventName == AnalyticsEvent::finish_level) {
                // A finish report without a "result", or with one that is not a string, throws
                // here instead of being passed over.
                finished.push_back(std::get<std::string>(e.properties.at("result")));
            }
            if (e.eventName == AnalyticsEvent::rec_buy) {
                // Folds the three properties into one string, such as "ThreeBall x3 for 90", so a
                // single comparison checks item, amount and price. The numbers must be 64-bit
                // integers in the event, or std::get throws.
                purchases.push_back(std::get<std::string>(e.properties.at("item")) + " x" +
                                    std::to_string(std::get<std::int64_t>(e.properties.at("amount"))) + " for " +
                                    std::to_string(std::get<std::int64_t>(e.properties.at("price"))));
            }
        });
        board.ClearEvents();
    }

    // Returns at once when the table already has rows, so it is loaded no more than needed.
    // Otherwise it starts the load and steps the loop until a load event comes; true only when
    // rows are really there.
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
        // A failure ends the wait as well, so a failed load is reported straight away instead of
        // after all 120 steps. The handlers don't look at which table the event is for; the row
        // count below decides the result.
        loads.On<Framework::LoadDataTableFailureEventArgs>([&](void*, auto&) { done = true; });
        DataTableExtension::LoadDataTable(tables, "Booster", AssetUtility::GetDataTableAsset("Booster", true), this);
        return board.game().StepUntil([&] { return done; }, 120) && tables->GetDataTable<DRBooster>() != nullptr &&
               tables->GetDataTable<DRBooster>()->Count() > 0;
    }

    // Gives null both when the open request is refused and when no form of type T turns up within
    // 30 steps, so callers assert on the result. The cast is made inside the wait and leaves the
    // found form in the local.
    template <class T> T* Open(UIFormId id, const std::any& userData) {
        if (!UIExtension::OpenUIForm(GameEntry::UI, id, userData)) {
            return nullptr;
        }
        T* form = nullptr;
        board.game().StepUntil(
            [&] { return (form = dynamic_cast<T*>(UIExtension::GetUIForm(GameEntry::UI, id))) != nullptr; }, 30);
        return form;
    }
    // Invokes the button directly, with no screen position involved. A null button fails the test
    // but returns only from this helper; the caller carries on.
    void Tap(Engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->Invoke();
        board.game().Step(1);
    }
    // The half second passes even when the open failed, and the null is then handed on to the
    // caller.
    template <class T> T* OpenAndWait(UIFormId id, const std::any& userData) {
        T* form = Open<T>(id, userData);
        board.game().StepSeconds(0.5f); // the drop-in
        return form;
    }
    static FormBase* Form(UIFormId id) { return UIExtension::GetUIForm(GameEntry::UI, id); }
    // Does nothing when no purchase was expected or the dialog isn't there; the tests check its
    // presence themselves beforehand. It has to be gone before the next case, which would
    // otherwise take it for its own.
    void CloseSuccessDialog(bool open) {
        if (auto* success = dynamic_cast<PurchaseSuccessForm*>(Form(UIFormId::PurchaseSuccessForm)); open && success) {
            board.game().StepSeconds(0.5f);
            ASSERT_TRUE(board.game().TapOn(success->okBtn()->gameObject()));
            ASSERT_TRUE(ClosesSoon(UIFormId::PurchaseSuccessForm));
        }
    }
    // Also true at once for a form that isn't open, so it can be called after a dialog has already
    // closed by itself.
    [[nodiscard]] bool ClosesSoon(UIFormId id) {
        return board.game().StepUntil([id] { return UIExtension::GetUIForm(GameEntry::UI, id) == nullptr; }, 120);
    }
    static std::shared_ptr<UserData> Save() { return UserDataManager::Instance()->GetUserData(); }
    // Needs the table to be loaded, which SetUp asserts; the table pointer is used here without a
    // check.
    static const DRBooster* Row(int id) { return GameEntry::DataTable->GetDataTable<DRBooster>()->GetDataRow(id); }

    BoardHarness board;
    // Declared after the board, so the subscriptions are destroyed before it.
    Framework::EventSubscriptions events;
    std::vector<int> bought;
    std::vector<std::string> finished;
    // rec_buy reports as "item xamount for price".
    std::vector<std::string> purchases;
    int goldNotices = 0;
};

TEST_F(MapDialogs, StreakQuitGoesBackToALevelNotLostOrGivesUpTheWayTheLevelEnded) {
    struct Case {
        bool close;
        GameLogic::FinishLevelType ended;
        // Null when no finish report is expected. It is turned into a string only when close is
        // true, as a std::string can't be built from null.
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
        // Taken before the dialog opens, as the reference for the checks that neither way out
        // costs shots or gold.
        const int shots = board.logic().BallNum();
        const int gold = Save()->Gold();
        auto* form = Open<SuperStreakQuitForm>(UIFormId::SuperStreakQuitForm, c.ended);
        ASSERT_NE(form, nullptr);
        Tap(c.close ? form->quitBtn() : form->continueBtn());
        // A second tap while the dialog fades must not act again.
        if (UIExtension::GetUIForm(GameEntry::UI, UIFormId::SuperStreakQuitForm) != nullptr) {
            // Both handlers are called whichever button was tapped, so neither a repeat nor the
            // opposite choice may act while the dialog is still there.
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
        // Lets this case's upload finish, so the next case's isUploading check can't be met by a
        // leftover from this one. Running into the step limit is not itself a failure.
        board.game().StepUntil([] { return !UserDataUploader::Instance()->isUploading(); }, 900);
        if (c.close) {
            // Giving up queued the streak's progress and the retry dialog; they belong to another test.
            UIFormStateManger::Instance()->Clear();
        }
    }
}

TEST_F(MapDialogs, BoosterShopSellsEveryBundleRowOnlyForEnoughDiamonds) {
    struct Bundle {
        int id;
        int index;
        int count;
        int price;
        const char* item;
        bool sale; // the row shows its discount badge
    };
    // Going by the three-packs, 1001 costs 30 each: five would be 150 and sell for 135, ten would
    // be 300 and sell for 240. For 1003 it is 50 each, with 250 down to 225 and 500 down to 375.
    // The three-packs have nothing taken off and so show no badge.
    const std::vector<Bundle> rows = {
        {1001, 0, 3, 90, "ThreeBall", false},     {1001, 1, 5, 135, "ThreeBall", true},
        {1001, 2, 10, 240, "ThreeBall", true},    {1003, 0, 3, 150, "ColorBall", false},
        {1003, 1, 5, 225, "ColorBall", true},     {1003, 2, 10, 375, "ColorBall", true},
        {1006, 2, 10, 320, "ChargedSkill", true},
    };
    for (const Bundle& r : rows) {
        for (const bool enough : {true, false}) {
            SCOPED_TRACE(std::to_string(r.id) + " row " + std::to_string(r.index) + (enough ? " paid" : " short"));
            const DRBooster* config = Row(r.id);
            ASSERT_NE(config, nullptr);
            // Starts from no boosters, so the count checked after the tap is exactly what this
            // purchase added.
            Save()->Booster().clear();
            // Exactly the price, or one short of it.
            const int gold = enough ? r.price : r.price - 1;
            Save()->Gold(gold);
            bought.clear();
            purchases.clear();
            auto* shop = OpenAndWait<BuyMultiBoosterForm>(UIFormId::BuyMultiBoosterForm, config);
            ASSERT_NE(shop, nullptr);
            ASSERT_EQ(shop->rowButtons().size(), 3u) << "one row per bundle";
            EXPECT_EQ(shop->counter().text()->text, std::to_string(gold));
            EXPECT_TRUE(shop->counter().node()->activeSelf()) << "the counter pops in on the level's scene";
            Engine::Button* buy = shop->rowButtons().at(static_cast<std::size_t>(r.index)).Get();
            ASSERT_NE(buy, nullptr);
            // The labels are found by node path from the button's parent, so renaming these nodes
            // in the layout means changing the paths here too.
            const Engine::GameObject* row = buy->gameObject()->parent();
            EXPECT_EQ(row->FindChild("Btn/Text")->GetComponent<Engine::Label>()->text, std::to_string(r.price));
            EXPECT_EQ(row->FindChild("Num")->GetComponent<Engine::Label>()->text, std::to_string(r.count));
            EXPECT_EQ(row->FindChild("SaleBg")->activeSelf(), r.sale);
            ASSERT_TRUE(board.game().TapOn(buy->gameObject()));
            shop->Buy(r.index); // a second tap while it closes must not buy again
            board.game().Step(3);
            // For the first row, 90 gold ends at 0, while 89 stays 89 with no booster, no event
            // and no report.
            EXPECT_EQ(Save()->Gold(), enough ? 0 : gold);
            EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(r.id), enough ? r.count : 0);
            EXPECT_EQ(bought, enough ? std::vector<int>{r.id} : std::vector<int>{});
            EXPECT_EQ(purchases, enough
                                     ? std::vector<std::string>{std::string(r.item) + " x" + std::to_string(r.count) +
                                                                " for " + std::to_string(r.price)}
                                     : std::vector<std::string>{});
            EXPECT_EQ(Form(UIFormId::BuyMultiBoosterForm) != nullptr, !enough) << "it stays open when short";
            EXPECT_EQ(Form(UIFormId::PurchaseSuccessForm) != nullptr, enough) << "the goods-received dialog";
            if (!enough) {
                // A refused purchase leaves the shop open, so the test has to close it before the
                // next case opens its own.
                ASSERT_TRUE(board.game().TapOn(shop->closeButton()->gameObject()));
            }
            CloseSuccessDialog(enough);
            ASSERT_TRUE(ClosesSoon(UIFormId::BuyMultiBoosterForm));
        }
    }
}

TEST_F(MapDialogs, SkillShopFillsTheSkillItSellsOrGivesItOnAFreeGo) {
    struct Case {
        int id;
        bool free;
        int gold;
        int colour; // 0: nothing filled
        int goldAfter;
    };
    // Each skill costs 20, so 500 becomes 480 and 19 is one short. The 1010 case is the one with
    // gold left for a second purchase: buying twice would show as 460. The 1009 case has no gold
    // at all and must still fill its colour.
    const std::vector<Case> cases = {
        {1007, false, 20, 1, 0}, {1010, false, 500, 4, 480}, {1008, false, 19, 0, 19}, {1009, true, 0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        board.ClearEvents();
        Save()->Gold(c.gold);
        purchases.clear();
        goldNotices = 0;
        // No case that fills a skill expects colour 0, so 0 after the tap means the fill event
        // never came.
        int filled = 0;
        int unlockClosed = 0;
        // Made anew for each case and declared after the two locals its handlers write to, so it
        // is destroyed before them.
        Framework::EventSubscriptions seen;
        seen.On<GameFormFillSkillEventArgs>([&](void*, GameFormFillSkillEventArgs& e) { filled = e.color; });
        seen.On<BoosterUnlockFormCloseEventArgs>([&](void*, BoosterUnlockFormCloseEventArgs&) { ++unlockClosed; });
        auto* shop = OpenAndWait<BuyBoosterForm>(UIFormId::BuyBoosterForm, BuyBoosterForm::OpenData{c.id, c.free});
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->priceText()->text, "20");
        EXPECT_EQ(shop->line()->activeSelf(), c.free) << "the price is struck through on a free go";
        EXPECT_EQ(shop->btnText()->text, c.free ? "Free" : "Buy");
        ASSERT_TRUE(board.game().TapOn(shop->okBtn()->gameObject()));
        shop->Buy(); // a second tap while it closes must not buy again
        board.game().Step(3);
        EXPECT_EQ(filled, c.colour);
        EXPECT_EQ(Save()->Gold(), c.goldAfter);
        EXPECT_EQ(goldNotices, c.colour != 0 ? 1 : 0) << "a free go still tells the counters";
        // A free go fills the skill and shows the goods-received dialog but must not be reported
        // as a purchase.
        const bool sold = c.colour != 0 && !c.free;
        EXPECT_EQ(purchases.size(), sold ? 1u : 0u);
        EXPECT_EQ(Form(UIFormId::PurchaseSuccessForm) != nullptr, c.colour != 0);
        if (c.colour == 0) {
            ASSERT_TRUE(board.game().TapOn(shop->closeBtn()->gameObject()));
        }
        CloseSuccessDialog(c.colour != 0);
        ASSERT_TRUE(ClosesSoon(UIFormId::BuyBoosterForm));
        // Gives the close notice a little time after the form is gone. Exactly one is expected,
        // whether the shop closed through a sale or through its close button.
        board.game().Step(2);
        EXPECT_EQ(unlockClosed, 1) << "the unlock notice behind it hears the shop close";
    }
}

TEST_F(MapDialogs, GoodsReceivedDialogSaysSoWithItsSound) {
    ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::PurchaseSuccessForm));
    // Counted after the open request but before any step, so only sounds played while the dialog
    // comes up are searched below.
    const std::size_t soundsBefore = SoundExtension::PlayedUISounds().size();
    board.game().StepSeconds(0.5f);
    auto* form = dynamic_cast<PurchaseSuccessForm*>(Form(UIFormId::PurchaseSuccessForm));
    ASSERT_NE(form, nullptr);
    const auto sounds = SoundExtension::PlayedUISounds();
    bool played = false;
    for (std::size_t i = soundsBefore; i < sounds.size(); ++i) {
        played = played || sounds[i].uiSoundId == static_cast<int>(UISoundId::PurchaseSuccess);
    }
    EXPECT_TRUE(played);
    const auto text = [&](const char* path) {
        return form->GetComponent<Engine::TemplateInstance>()->Child<Engine::Label>(path)->text;
    };
    EXPECT_EQ(text("Ani/Bg/TitleBg/Title"), "Purchase complete!");
    EXPECT_EQ(text("Ani/Bg/BtnOk/Text"), "OK");
    ASSERT_TRUE(board.game().TapOn(form->okBtn()->gameObject()));
    EXPECT_TRUE(ClosesSoon(UIFormId::PurchaseSuccessForm));
}

} // namespace

namespace {

// One "Booster" row with the given unit price and bundle cells, as the table file holds it.
DRBooster BoosterRow(std::int32_t price, std::string_view counts, std::string_view discounts) {
    namespace Format = Framework::TableFormat;
    std::vector<std::uint8_t> bytes;
    // The cells must be written in the order ParseDataRow reads them, so a new column in the table
    // needs a write at the same place here. The unit price is the third integer.
    for (const std::int32_t value : {1001, 1, price, 0, 1}) {
        Format::WriteInt(bytes, value);
    }
    Format::WriteString(bytes, "");
    Format::WriteString(bytes, "");
    Format::WriteInt(bytes, 0);
    Format::WriteInt(bytes, 0);
    Format::WriteString(bytes, counts);
    Format::WriteString(bytes, "");
    Format::WriteString(bytes, discounts);
    Format::WriteString(bytes, "ThreeBall");
    DRBooster row;
    // An EXPECT, because ASSERT returns without a value and can't be used in a function that
    // returns a row.
    EXPECT_TRUE(row.ParseDataRow(bytes));
    return row;
}

} // namespace

// The limit applies to the final price, not to the steps towards it. The largest price times the
// largest count is about 4.6e18, and multiplying that by a percentage no longer fits 64 bits; yet
// with 100% off the answer is a valid 0. With 10% off it is far beyond an int and must be refused,
// as must 1000000 x 3000 = 3000000000, which is above 2147483647.
TEST(BoosterBundles, PriceIsExactOrRefusedButNeverWrapsOnHugeCells) {
    struct Case {
        std::int32_t price;
        const char* count;
        const char* discount;
        // Empty when the bundle must be refused rather than given a price.
        std::optional<int> expected;
    };
    const std::vector<Case> cases = {
        {30, "3", "0", 90},
        {30, "10", "20", 240},
        {7, "3", "10", 18}, // 18.9 rounds down like the shop always did
        {2147483647, "2147483647", "100", 0},
        {2147483647, "2147483647", "10", std::nullopt},
        {1000000, "3000", "0", std::nullopt},
        {-1, "3", "0", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto bundle = BuyMultiBoosterForm::GetBundle(BoosterRow(c.price, c.count, c.discount), 0);
        // Checked first, so that below a bundle with a price also has an expected price to compare
        // with.
        ASSERT_EQ(bundle.has_value(), c.expected.has_value()) << c.price << " x " << c.count;
        if (bundle) {
            EXPECT_EQ(bundle->price, *c.expected) << c.price << " x " << c.count << " less " << c.discount << "%";
        }
    }
}
