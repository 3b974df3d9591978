/*
 * Plays real levels on a board harness and then reads back the analytics file that the game wrote
 * into the harness's data directory. The first test picks the last two level events out of the
 * file and checks their fields one by one, while the fixture's tests flatten the events into text
 * lines and compare the whole sequence, so an extra or misplaced event fails them too. The fixture
 * works the shop and the dialogs through taps at screen positions rather than by calling handlers.
 * The steps run before each read matter, because the file is read once and not polled.
 */
#include "board/BoosterManager.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/UIExtension.h"
#include "frame/Config.h"
#include "frame/GameEndType.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DataTableExtension.h"
#include "levelscreens/GameBooster.h"
#include "levelscreens/GameFailForm.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/GameQuitForm.h"
#include "map/BuyMultiBoosterForm.h"
#include "map/PurchaseSuccessForm.h"
#include "platform/codec/Json.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/sdk/DesktopEventAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Korvani::Plinthra;

namespace {

// Expects one JSON document per line. A line that does not parse is dropped without a failure, so
// damage shows up later as a missing event. A file that cannot be opened gives an empty list,
// since the first getline already fails.
std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (auto parsed = Engine::Json::Parse(line)) {
            events.push_back(*parsed);
        }
    }
    return events;
}

TEST(LevelAnalytics, AWonLevelWritesItsStartAndItsEndToTheAnalyticsFile) {
    ::Plinthra::Test::BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(
        board.EnterBoard(::Plinthra::Test::BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1}, "Pet", 1, 1)));
    board.Shoot(0, 2);
    // Polls the win for at most 600 steps. The status can turn to a win before everything that
    // follows it has run, so a few more steps are made before the file is read.
    ASSERT_TRUE(board.game().StepUntil([] { return Global::GameStatus == GameEndType::GameWin; }, 600));
    board.game().Step(5);

    const auto events = ReadEvents(board.game().dataDir() / Engine::DesktopEventAnalytics::kFileName);
    std::vector<nlohmann::json> level;
    bool started = false;
    for (const auto& e : events) {
        // Once set, this stays set, so a finish_level written before the first play_level is left
        // out of the list.
        started = started || e["event"] == "play_level";
        if (started && (e["event"] == "play_level" || e["event"] == "finish_level")) {
            level.push_back(e);
        }
    }
    ASSERT_GE(level.size(), 2u) << "the level's events are missing from the analytics file";
    // Taking the last two entries makes earlier levels in the same file harmless: with play,
    // finish, play, finish the size is 4 and the indexes used are 2 and 3. The size check above
    // keeps the subtraction from wrapping below zero.
    const nlohmann::json& play = level[level.size() - 2];
    const nlohmann::json& finish = level.back();
    EXPECT_EQ(play["event"], "play_level");
    EXPECT_TRUE(play["properties"]["level"].is_number_integer());
    EXPECT_TRUE(play["properties"]["coin"].is_number_integer());
    EXPECT_EQ(finish["event"], "finish_level");
    EXPECT_EQ(finish["properties"]["result"], "win");
    EXPECT_TRUE(finish["properties"]["play_time"].is_number_float());
    EXPECT_EQ(finish["properties"]["level"], play["properties"]["level"]);
    // Every line carries the user properties set at start-up.
    EXPECT_EQ(finish["user"].value("channel", ""), "GooglePlay");
    EXPECT_FALSE(finish["account"].get<std::string>().empty());
}

// The level's events in the analytics file from its play_level on, as "name {properties}" lines.
std::vector<std::string> LevelLines(const std::filesystem::path& dataDir) {
    std::vector<std::string> lines;
    for (const auto& e : ReadEvents(dataDir / Engine::DesktopEventAnalytics::kFileName)) {
        // Clearing here, before the line is added further down, makes the newest play_level the
        // first line of the result. Without any play_level, nothing is cleared and every event
        // stays.
        if (e["event"] == "play_level") {
            lines.clear();
        }
        // A copy, so fields can be erased before dumping. The library's default object type keeps
        // its keys sorted, which is why the expected lines list amount, item and price in
        // alphabetical order.
        nlohmann::json props = e["properties"];
        if (e["event"] == "play_level") {
            props.erase("coin"); // what the save holds at the start, checked apart
        }
        if (e["event"] == "finish_level") {
            // The play time differs from run to run, so its type is checked here and the value is
            // taken out of the compared text.
            EXPECT_TRUE(props["play_time"].is_number_float());
            props.erase("play_time");
        }
        lines.push_back(e["event"].get<std::string>() + " " + props.dump());
    }
    return lines;
}

class LevelPurchases : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(board.ready());
        auto* tables = GameEntry::DataTable;
        ASSERT_NE(tables, nullptr);
        // Both the success and the failure event end the wait, so a failed load does not use up
        // the 120 steps, and the table lookup below tells the two apart. The handlers are
        // registered before the load starts so that an early event is not missed.
        bool done = false;
        Framework::EventSubscriptions loads;
        loads.On<Framework::LoadDataTableSuccessEventArgs>([&](void*, auto&) { done = true; });
        loads.On<Framework::LoadDataTableFailureEventArgs>([&](void*, auto&) { done = true; });
        DataTableExtension::LoadDataTable(tables, "Booster", AssetUtility::GetDataTableAsset("Booster", true), this);
        ASSERT_TRUE(board.game().StepUntil([&] { return done; }, 120));
        ASSERT_NE(tables->GetDataTable<DRBooster>(), nullptr);
        // The purchases are the subject here, not the first level's tutorial.
        ::Plinthra::Test::MarkEveryTutorialSeen();
    }

    static std::shared_ptr<UserData> Save() { return UserDataManager::Instance()->GetUserData(); }
    static FormBase* Form(UIFormId id) { return UIExtension::GetUIForm(GameEntry::UI, id); }
    // Returns null when no form of type T turns up within 900 steps, so callers assert on the
    // result. The extra 0.6 seconds run in either case, before a caller taps anything on the form.
    template <class T> T* WaitFor(UIFormId id) {
        T* form = nullptr;
        board.game().StepUntil([&] { return (form = dynamic_cast<T*>(Form(id))) != nullptr; }, 900);
        board.game().StepSeconds(0.6f);
        return form;
    }
    // A tap where the node is drawn; it must be the top-most thing there.
    void Tap(Engine::GameObject* object) {
        // A fatal assertion leaves just this helper; the calling test carries on after it.
        ASSERT_NE(object, nullptr);
        Engine::Vec2 at{};
        // Node positions are in world space, so the nearest canvas at or above the node supplies
        // the view that turns them into screen points.
        for (Engine::GameObject* o = object; o != nullptr; o = o->parent()) {
            if (auto* canvas = o->GetComponent<Engine::Canvas>()) {
                at = canvas->rootCanvas()->view().WorldToScreen(object->transform().position());
                break;
            }
        }
        // The ray may meet a child of the node, such as its label, so the parents of the hit are
        // searched as well.
        bool onTop = false;
        for (Engine::GameObject* hit = Engine::UiSystem::Raycast(at); hit != nullptr; hit = hit->parent()) {
            onTop = onTop || hit == object;
        }
        std::string by;
        for (Engine::GameObject* hit = Engine::UiSystem::Raycast(at); hit != nullptr; hit = hit->parent()) {
            by += hit->name() + "<";
        }
        EXPECT_TRUE(onTop) << object->name() << " is covered by " << by;
        board.game().Tap(at.x, at.y);
        board.game().Step(2);
    }
    [[nodiscard]] std::vector<std::string> Lines() { return LevelLines(board.game().dataDir()); }

    ::Plinthra::Test::BoardHarness board{::Plinthra::Test::BoardHarnessOptions{.pastLogin = true}};
};

TEST_F(LevelPurchases, AFailedLevelContinuedForDiamondsReportsTheRefusalTheBuyAndTheQuit) {
    ASSERT_TRUE(
        board.EnterBoard(::Plinthra::Test::BoardHarness::Fixture({{2, 2, 0, 0, 0, 3}}, {1, 1, 1}, "Star", 0, 1)));
    const int level = Global::Level;
    board.Shoot(0, 2);
    auto* fail = WaitFor<GameFailForm>(UIFormId::GameFailForm);
    ASSERT_NE(fail, nullptr);
    // The price is read once and kept, because the discount depends on the form's running clock,
    // and the expected rec_buy line needs the price at the time of the tap.
    const int price = GameFailForm::DiscountedPrice(); // tapped while its clock runs
    // One below the price is the tightest refusal, and the form has to stay open after it.
    Save()->Gold(price - 1);
    Tap(fail->buyBtn()->gameObject());
    board.game().StepSeconds(0.5f);
    EXPECT_NE(Form(UIFormId::GameFailForm), nullptr) << "too few diamonds buy nothing";
    Save()->Gold(price + 5);
    Tap(fail->buyBtn()->gameObject());
    board.game().StepSeconds(0.5f);
    ASSERT_EQ(Form(UIFormId::GameFailForm), nullptr) << "the continue was bought";
    ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GameQuitForm));
    auto* quit = WaitFor<GameQuitForm>(UIFormId::GameQuitForm);
    ASSERT_NE(quit, nullptr);
    Tap(quit->quitBtn()->gameObject());
    board.game().Step(5);

    const std::string lv = std::to_string(level);
    // The refused tap appears as no_gold_level, which carries the save's level, while the start
    // and the end carry Global::Level.
    EXPECT_EQ(
        Lines(),
        (std::vector<std::string>{
            "play_level {\"level\":" + lv + "}",
            "no_gold_level {\"level\":" + std::to_string(Save()->Level()) + "}",
            "rec_buy {\"amount\":1,\"item\":\"Purchase10BubbleContinue\",\"price\":" + std::to_string(price) + "}",
            "finish_level {\"level\":" + lv + ",\"result\":\"quit\"}",
        }));
}

TEST_F(LevelPurchases, ABoosterBoughtInTheLevelAndThenUsedReportsTheBuyAndTheUse) {
    constexpr int kGuideLine = GameBooster::kGuideLine;
    Save()->UnlockBooster() = {kGuideLine};
    // Takes the stock down before the board opens, so the first tap on the button leads to the
    // shop instead of using a booster.
    BoosterManager::Instance()->AddBooster(kGuideLine, -100);
    Save()->Gold(500);
    ASSERT_TRUE(board.EnterBoard(
        ::Plinthra::Test::BoardHarness::Fixture({{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}}, {1, 2, 1, 2, 1}, "Pet", 5)));
    ASSERT_TRUE(board.Settle());
    const int level = Global::Level;
    GameBooster* button = board.form()->Booster(1);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->config->Id(), kGuideLine);
    Tap(button->boosterNode->gameObject());
    auto* shop = WaitFor<BuyMultiBoosterForm>(UIFormId::BuyMultiBoosterForm);
    ASSERT_NE(shop, nullptr);
    // Count and price come from the form's own calculation for row 0, so the checks follow the
    // data table when its values change.
    const auto bundle = BuyMultiBoosterForm::GetBundle(*button->config, 0);
    ASSERT_TRUE(bundle.has_value());
    ASSERT_FALSE(shop->rowButtons().empty());
    Tap(shop->rowButtons()[0].Get()->gameObject());
    board.game().StepSeconds(0.6f);
    ASSERT_EQ(Form(UIFormId::BuyMultiBoosterForm), nullptr);
    auto* received = WaitFor<PurchaseSuccessForm>(UIFormId::PurchaseSuccessForm);
    ASSERT_NE(received, nullptr);
    Tap(received->okBtn()->gameObject());
    board.game().StepSeconds(0.6f);
    ASSERT_EQ(Form(UIFormId::PurchaseSuccessForm), nullptr);
    EXPECT_EQ(Save()->Gold(), 500 - bundle->price);
    // The bundle is in stock now, so the same button uses a booster this time.
    Tap(button->boosterNode->gameObject());
    board.game().Step(5);
    EXPECT_TRUE(board.logic().GuideLineUsed());

    // The two events name the item differently: the buy writes the text GuideLine, the use writes
    // the table's Name() as an unquoted number.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "play_level {\"level\":" + std::to_string(level) + "}",
                           "rec_buy {\"amount\":" + std::to_string(bundle->count) +
                               ",\"item\":\"GuideLine\",\"price\":" + std::to_string(bundle->price) + "}",
                           "rec_use {\"amount\":1,\"item\":" + std::to_string(button->config->Name()) +
                               ",\"price\":" + std::to_string(button->config->Price()) + "}",
                       }));
}

} // namespace
