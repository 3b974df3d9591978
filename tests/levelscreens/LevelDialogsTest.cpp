// The level dialogs on the real loop: a won or lost fixture board opens them, and taps at the buttons' screen
// positions drive them: the way back after a win, the continue for diamonds, the retry or streak quit dialog
// after a fail or a quit, the retry itself, and the way into a level.
#include "board/BoardEvents.h"
#include "board/BoosterManager.h"
#include "board/GameLogic.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DataTableExtension.h"
#include "levelscreens/EnterForm.h"
#include "levelscreens/GameFailForm.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/GameQuitForm.h"
#include "levelscreens/GameRetryForm.h"
#include "levelscreens/GameWinForm.h"
#include "map/SuperStreakManager.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataUploader.h"
#include "services/ServiceEvents.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::BoardHarnessOptions;

constexpr int kExtraBalls = 1005; // a start booster that unlocks at level 6

class LevelDialogs : public ::testing::Test {
protected:
    explicit LevelDialogs(BoardHarnessOptions options = {}) : board(options) {}

    void SetUp() override {
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(LoadBoosterTable());
        events.On<TaLogEventArgs>([this](void*, TaLogEventArgs& e) {
            if (e.eventName == AnalyticsEvent::finish_level) {
                finished.push_back(std::get<std::string>(e.properties.at("result")));
            }
        });
        events.On<StartGameEventArgs>([this](void*, StartGameEventArgs&) { ++restarts; });
    }
    void TearDown() override {
        SuperStreakManager::Instance()->streakStatus = 0;
        Global::StartBooster.clear();
        Global::IsRetry = false;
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
        return board.game().StepUntil([&] { return done; }, 120) && tables->GetDataTable<DRBooster>() != nullptr;
    }

    // A board won by its first shot, or lost by it.
    bool Win() {
        return board.EnterBoard(BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1}, "Pet", 1, 1)) &&
               (board.Shoot(0, 2), true);
    }
    bool Lose() {
        return board.EnterBoard(BoardHarness::Fixture({{2, 2, 0, 0, 0, 3}}, {1, 1, 1}, "Star", 0, 1)) &&
               (board.Shoot(0, 2), true);
    }

    static FormBase* Form(UIFormId id) { return UIExtension::GetUIForm(GameEntry::UI, id); }
    // Waits for the form to be open and its box to have moved in.
    template <class T> T* WaitFor(UIFormId id, int maxFrames = 400) {
        T* form = nullptr;
        board.game().StepUntil([&] { return (form = dynamic_cast<T*>(Form(id))) != nullptr; }, maxFrames);
        board.game().StepSeconds(0.6f);
        return form;
    }
    [[nodiscard]] bool ClosesSoon(UIFormId id) {
        return board.game().StepUntil([id] { return Form(id) == nullptr; }, 120);
    }

    // A tap where the button is drawn; it must be the top-most thing there.
    void Tap(Engine::Button* button) {
        ASSERT_NE(button, nullptr);
        Engine::GameObject* object = button->gameObject();
        Engine::Vec2 at{};
        for (Engine::GameObject* o = object; o != nullptr; o = o->parent()) {
            if (auto* canvas = o->GetComponent<Engine::Canvas>()) {
                at = canvas->rootCanvas()->view().WorldToScreen(object->transform().position());
                break;
            }
        }
        bool onTop = false;
        for (Engine::GameObject* hit = Engine::UiSystem::Raycast(at); hit != nullptr; hit = hit->parent()) {
            onTop = onTop || hit == object;
        }
        EXPECT_TRUE(onTop) << object->name() << " is covered";
        board.game().Tap(at.x, at.y);
        board.game().Step(2);
    }

    static std::shared_ptr<UserData> Save() { return UserDataManager::Instance()->GetUserData(); }
    static void StartStreak() {
        SuperStreakManager::Instance()->streakStatus = 2;
        Save()->StreakWinCount(2);
    }

    BoardHarness board;
    Framework::EventSubscriptions events;
    std::vector<std::string> finished;
    int restarts = 0;
};

TEST_F(LevelDialogs, WinDialogShowsTheResultAndItsCloseQueuesTheWayBack) {
    Save()->UnlockBooster().clear();
    ASSERT_TRUE(Win());
    auto* form = WaitFor<GameWinForm>(UIFormId::GameWinForm, 900);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->score()->text, std::to_string(board.logic().Score()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form->starFull(i)->activeSelf(), i < board.logic().Star()) << i;
    }
    // As if the level just won were the one that unlocks the start booster.
    Global::Level = 6;
    Tap(form->closeBtn());
    ASSERT_TRUE(ClosesSoon(UIFormId::GameWinForm));
    const UIFormStateManger* queue = UIFormStateManger::Instance();
    using T = UIFormStateType;
    for (const auto& [type, data] : std::vector<std::pair<T, std::any>>{{T::SuperStreakFormState, {}},
                                                                        {T::BoosterUnlockFormState, kExtraBalls},
                                                                        {T::ShowInterstitialAdState, true},
                                                                        {T::BackToMainState, {}}}) {
        EXPECT_TRUE(queue->HasPending(UIFormStateManger::KeyOf(type, data))) << UIFormStateTypeName(type);
    }
    EXPECT_TRUE(BoosterManager::Instance()->IsBoosterUnlock(kExtraBalls));
}

TEST_F(LevelDialogs, FailDialogBuysTheContinueOnlyWithEnoughDiamonds) {
    struct Case {
        int diamonds;
        bool continues;
    };
    const int price = Config::PURCHASE_CONTINUE_PRICE;
    for (const Case& c : std::vector<Case>{{2 * price + 3, true}, {price - 1, false}}) {
        SCOPED_TRACE(c.diamonds);
        finished.clear();
        ASSERT_TRUE(Lose());
        auto* form = WaitFor<GameFailForm>(UIFormId::GameFailForm);
        ASSERT_NE(form, nullptr);
        Save()->Gold(c.diamonds);
        Tap(form->buyBtn());
        if (c.continues && Form(UIFormId::GameFailForm) != nullptr) {
            form->OnClickBuy(); // a second tap while it fades out must not buy again
        }
        board.game().StepSeconds(0.5f);
        EXPECT_EQ(Save()->Gold(), c.continues ? c.diamonds - price : c.diamonds);
        EXPECT_EQ(board.logic().BallNum(), c.continues ? 10 : 0);
        EXPECT_EQ(Save()->UserMapData()->ballNum, c.continues ? 10 : 0) << "the snapshot keeps the shots";
        EXPECT_EQ(Global::GameStatus, c.continues ? GameEndType::None : GameEndType::GameFail);
        EXPECT_EQ(Form(UIFormId::GameFailForm) != nullptr, !c.continues);
        EXPECT_EQ(Form(UIFormId::GameRetryForm), nullptr) << "buying or failing to buy leads nowhere else";
        EXPECT_TRUE(finished.empty());
        if (!c.continues) {
            UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameFailForm);
        }
    }
}

TEST_F(LevelDialogs, GivingUpLeadsToTheRetryDialogOrTheStreakQuitDialog) {
    struct Case {
        const char* name;
        bool quit; // the leave-level dialog's quit, else the fail dialog's close
        bool streak;
        UIFormId next;
        std::vector<std::string> finished;
    };
    const std::vector<Case> cases = {
        {"fail closed", false, false, UIFormId::GameRetryForm, {"fail"}},
        {"fail closed in a streak", false, true, UIFormId::SuperStreakQuitForm, {}},
        {"quit", true, false, UIFormId::GameRetryForm, {"quit"}},
        {"quit in a streak", true, true, UIFormId::SuperStreakQuitForm, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.quit) {
            ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 2, 2, 3, 3}}, {1, 2, 3}, "Pet", 5)));
            ASSERT_TRUE(board.Settle());
            ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GameQuitForm));
            ASSERT_FALSE(UserDataUploader::Instance()->isUploading());
        } else {
            ASSERT_TRUE(Lose());
        }
        finished.clear();
        if (c.streak) {
            StartStreak();
        }
        if (c.quit) {
            auto* form = WaitFor<GameQuitForm>(UIFormId::GameQuitForm);
            ASSERT_NE(form, nullptr);
            Tap(form->quitBtn());
            EXPECT_TRUE(UserDataUploader::Instance()->isUploading()) << "quitting sends the save";
        } else {
            auto* form = WaitFor<GameFailForm>(UIFormId::GameFailForm);
            ASSERT_NE(form, nullptr);
            Tap(form->closeBtn());
        }
        EXPECT_TRUE(ClosesSoon(c.quit ? UIFormId::GameQuitForm : UIFormId::GameFailForm));
        EXPECT_NE(Form(c.next), nullptr);
        EXPECT_EQ(Form(c.next == UIFormId::GameRetryForm ? UIFormId::SuperStreakQuitForm : UIFormId::GameRetryForm),
                  nullptr);
        EXPECT_EQ(finished, c.finished);
        UIExtension::CloseUIForm(GameEntry::UI, c.next);
        SuperStreakManager::Instance()->streakStatus = 0;
        board.game().StepUntil([] { return !UserDataUploader::Instance()->isUploading(); }, 900);
    }
}

TEST_F(LevelDialogs, RetryReplaysTheLevelWithItsStartBoostersForOneLife) {
    ASSERT_TRUE(Lose());
    auto* fail = WaitFor<GameFailForm>(UIFormId::GameFailForm);
    ASSERT_NE(fail, nullptr);
    Tap(fail->closeBtn());
    auto* form = WaitFor<GameRetryForm>(UIFormId::GameRetryForm);
    ASSERT_NE(form, nullptr);
    Save()->Life(3);
    Save()->UnlimitedLife(false);
    Global::StartBooster = {kExtraBalls};
    BoosterManager::Instance()->AddBooster(kExtraBalls, -100);
    BoosterManager::Instance()->AddBooster(kExtraBalls, 2);
    restarts = 0;
    Tap(form->retryBtn());
    EXPECT_TRUE(ClosesSoon(UIFormId::GameRetryForm));
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(Global::IsRetry);
    EXPECT_EQ(Save()->Life(), 2);
    EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(kExtraBalls), 1);
    EXPECT_EQ(board.logic().BallNum(), 1) << "the level starts over with its shots";
    EXPECT_EQ(Global::GameStatus, GameEndType::None);
    EXPECT_NE(board.form(), nullptr) << "the level screen stays";
}

TEST_F(LevelDialogs, RetryDialogCloseGoesBackToTheMap) {
    ASSERT_TRUE(Lose());
    auto* fail = WaitFor<GameFailForm>(UIFormId::GameFailForm);
    ASSERT_NE(fail, nullptr);
    Tap(fail->closeBtn());
    auto* form = WaitFor<GameRetryForm>(UIFormId::GameRetryForm);
    ASSERT_NE(form, nullptr);
    restarts = 0;
    Tap(form->closeBtn());
    EXPECT_TRUE(ClosesSoon(UIFormId::GameRetryForm));
    EXPECT_TRUE(board.game().StepUntil([&] { return board.form() == nullptr; }, 120)) << "the level screen closes";
    EXPECT_EQ(restarts, 0);
}

TEST_F(LevelDialogs, EnterDialogEntersItsLevel) {
    const auto* levels = GameEntry::DataTable->GetDataTable<DRLevel>();
    ASSERT_NE(levels, nullptr);
    const DRLevel* row = levels->GetDataRow(2);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::EnterForm, row));
    auto* form = WaitFor<EnterForm>(UIFormId::EnterForm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->level(), row->Level());
    Tap(form->enterBtn());
    EXPECT_TRUE(ClosesSoon(UIFormId::EnterForm));
    EXPECT_EQ(Global::Level, row->Level());
    EXPECT_TRUE(board.game().StepUntil([&] { return board.form() != nullptr; }, 120)) << "the level screen opens";
}

class LevelDialogPictures : public LevelDialogs {
protected:
    // Drawn frames are slow: a coarse frame time keeps the waits short.
    LevelDialogPictures() : LevelDialogs(BoardHarnessOptions{.render = true, .fixedDelta = 0.05f}) {}
};

TEST_F(LevelDialogPictures, WinAndFailDialogsAreDrawn) {
    struct Case {
        bool win;
        UIFormId id;
        const char* file;
    };
    for (const Case& c : std::vector<Case>{{true, UIFormId::GameWinForm, "dialog_game_win.png"},
                                           {false, UIFormId::GameFailForm, "dialog_game_fail.png"}}) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(c.win ? Win() : Lose());
        ASSERT_TRUE(board.game().StepUntil([&] { return Form(c.id) != nullptr; }, 900));
        board.game().StepSeconds(0.8f);
        std::filesystem::remove(c.file);
        ASSERT_TRUE(board.Screenshot(c.file));
        EXPECT_TRUE(std::filesystem::exists(c.file));
        UIExtension::CloseUIForm(GameEntry::UI, c.id);
    }
}

} // namespace
} // namespace Korvani::Plinthra
