// The entry dialog on the real loop, opened by its popup state as the map does: entering with no start
// booster, with one selected (spent at the start and shown on the board), with one won by a video through the
// scripted ad service, and the start-booster tutorial's free first selection.
#include "board/BoosterManager.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DataTableExtension.h"
#include "frame/procedure/ProcedureMain.h"
#include "levelscreens/EnterForm.h"
#include "levelscreens/GameBottomUI.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/GuideForm.h"
#include "levelscreens/StartBoosterTray.h"
#include "platform/core/Random.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/Procedure.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestAdMediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using K = Engine::AdNoticeKind;

constexpr int kExtraBalls = 1005;   // unlocks at level 6
constexpr int kChargedSkill = 1006; // unlocks at level 10

// The returned pointer lets a test script the same object that was handed to the services.
std::shared_ptr<Engine::TestAdMediation> InstallAds() {
    auto ads = std::make_shared<Engine::TestAdMediation>();
    Engine::SdkServices::SetAdMediation(ads);
    return ads;
}

// Climbs to the nearest canvas, then projects the object's position through the view of that
// canvas's root. With no canvas above, the result is a default vector.
Engine::Vec2 ScreenOf(const Engine::GameObject* object) {
    for (const Engine::GameObject* o = object; o != nullptr; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<Engine::Canvas>()) {
            return const_cast<Engine::Canvas*>(canvas)->rootCanvas()->view().WorldToScreen(
                object->transform().position());
        }
    }
    return {};
}

// What a tap at the object's place reaches first.
const Engine::GameObject* HitAt(const Engine::GameObject* object) {
    return Engine::UiSystem::Raycast(ScreenOf(object));
}

// Climbs from the hit object, so a label or picture inside a button counts as the button. A tap
// that reaches nothing gives false.
bool Covers(const Engine::GameObject* object, const Engine::GameObject* hit) {
    for (; hit != nullptr; hit = hit->parent()) {
        if (hit == object) {
            return true;
        }
    }
    return false;
}

class EntryDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(LoadTables({"Booster", "StartBoosterGuide", "Guide"}));
        auto& procedures = GameEntry::Procedure->Manager();
        if (procedures.Get<ProcedureMain>() == nullptr) {
            procedures.Add(std::make_unique<ProcedureMain>());
        }
        procedures.ChangeState<ProcedureMain>();
        board.game().StepSeconds(1.0f);
        // Tutorials and notices of the levels are taken as seen: this is about the entry.
        auto save = Save();
        // These lists do not hold back the start-booster tutorial, which the last test needs to
        // open at level 7.
        for (const DRLevel* row : GameEntry::DataTable->GetDataTable<DRLevel>()->GetAllDataRows()) {
            save->UserFinishedGraphTeach().push_back(row->Id());
        }
        for (int id = 1; id <= 10; ++id) {
            save->UserFinishedTextTeach().push_back(id);
        }
    }
    // The selection and the video flag are globals that outlive the fixture, so a leftover choice
    // would reach the next test's dialog.
    void TearDown() override {
        Global::StartBooster.clear();
        Global::GetVideoRewardBooster = false;
        Engine::SdkServices::SetAdMediation(nullptr);
    }

    bool LoadTables(const std::vector<std::string>& names) {
        std::set<std::string> loaded;
        bool failed = false;
        // Declared after the locals its handlers capture by reference, so it is destroyed before
        // them. Subscribing comes ahead of the requests, so that no notice is missed.
        Framework::EventSubscriptions events;
        events.On<Framework::LoadDataTableSuccessEventArgs>(
            [&](void*, Framework::LoadDataTableSuccessEventArgs& e) { loaded.insert(e.DataTableAssetName); });
        events.On<Framework::LoadDataTableFailureEventArgs>([&](void*, auto&) { failed = true; });
        for (const auto& name : names) {
            DataTableExtension::LoadDataTable(GameEntry::DataTable, name, AssetUtility::GetDataTableAsset(name, true),
                                              this);
        }
        // Waits for as many different loaded names as were asked for; a repeated notice counts
        // once in the set. A failure ends the wait early, and both a failure and running out of
        // 120 steps give false.
        return board.game().StepUntil([&] { return failed || loaded.size() >= names.size(); }, 120) && !failed;
    }

    static std::shared_ptr<UserData> Save() { return UserDataManager::Instance()->GetUserData(); }
    // Looks the form up anew at each call and gives null while none is open, which lets the waits
    // below use it for both opening and closing.
    static EnterForm* Dialog() {
        return dynamic_cast<EnterForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::EnterForm));
    }
    static GuideForm* Overlay() {
        return dynamic_cast<GuideForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::GuideForm));
    }

    // The map's way in: the entry state with the level's row; waits until the dialog has slid in.
    EnterForm* Open(int level) {
        const DRLevel* row = GameEntry::DataTable->GetDataTable<DRLevel>()->GetDataRow(level);
        EXPECT_NE(row, nullptr);
        UIFormStateManger::Instance()->PushState(UIFormStateType::EnterFormState, row);
        board.game().StepUntil([] { return Dialog() != nullptr; }, 60);
        // Tap aims at an object's current position, so the slide must be over before a test
        // presses anything; 0.2 s is the margin.
        board.game().StepSeconds(EnterForm::kSlideInTime + 0.2f);
        return Dialog();
    }

    // Goes through the screen point and the loop's input, as a finger would, so something lying
    // over the object is noticed. The cover check does not stop the tap; a null object ends only
    // this helper, not the calling test.
    void Tap(const Engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(Covers(object, HitAt(object))) << object->name() << " is covered";
        const Engine::Vec2 at = ScreenOf(object);
        board.game().Tap(at.x, at.y);
        // A button takes no taps during its click bounce.
        board.game().StepSeconds(0.4f);
    }

    // Enter, then the level's start queue up to the first aim.
    void EnterAndStart(EnterForm* dialog) {
        // enterBtn is switched off while a video is offered; then enterBtn1 is the one to press.
        Tap(dialog->enterBtn()->gameObject()->activeInHierarchy() ? dialog->enterBtn()->gameObject()
                                                                  : dialog->enterBtn1()->gameObject());
        ASSERT_TRUE(board.game().StepUntil([] { return Dialog() == nullptr; }, 120)) << "the dialog closes";
        // The form is tested first, so the logic is asked only once the level screen exists. Touch
        // comes on after the start queue, so shot counts read from here on include the start
        // boosters.
        ASSERT_TRUE(
            board.game().StepUntil([this] { return board.form() != nullptr && board.logic().IsTouchEnabled(); }, 900))
            << "the level starts";
    }

    // Reads the number the player sees rather than the logic's own. A missing label gives a text
    // that equals no number, so the comparison fails with a message. The level screen must be
    // open.
    [[nodiscard]] std::string ShotsShown() const {
        const Engine::GameObject* counter = board.form()->BottomUI()->CounterLabel();
        const auto* label = counter != nullptr ? counter->GetComponent<Engine::Label>() : nullptr;
        return label != nullptr ? label->text : "<none>";
    }

    // Members are built in this order, so the ad service is in place before the board harness is
    // constructed.
    std::shared_ptr<Engine::TestAdMediation> ads = InstallAds();
    BoardHarness board;
};

TEST_F(EntryDialog, WithoutABoosterTheLevelStartsAsWritten) {
    // Level 9 lies between the two unlocks, so one tray is open and the other locked.
    Save()->Level(9);
    EnterForm* dialog = Open(9);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->level(), 9);
    EXPECT_FALSE(dialog->difficultNode()->activeSelf()) << "level 9 is an ordinary level";
    EXPECT_FALSE(dialog->enterLevel()->text.empty());
    ASSERT_EQ(dialog->trays().size(), 2u);
    StartBoosterTray* extra = dialog->TrayOf(kExtraBalls);
    StartBoosterTray* skill = dialog->TrayOf(kChargedSkill);
    ASSERT_TRUE(extra != nullptr && skill != nullptr);
    EXPECT_TRUE(extra->IsUnlocked());
    EXPECT_TRUE(skill->lockBtn()->activeSelf()) << "the charged skill opens at level 11";
    Tap(skill->lockBtn());
    EXPECT_TRUE(Global::StartBooster.empty()) << "a locked tray only tells when it opens";
    EnterAndStart(dialog);
    EXPECT_EQ(board.logic().BallNum(), board.logic().GetLevelData().BallNum);
    EXPECT_EQ(ShotsShown(), std::to_string(board.logic().GetLevelData().BallNum));
}

// What the dialog shows of the level: its difficulty, its goal or the running streak, and its stars.
TEST_F(EntryDialog, ShowsTheLevelsDifficultyGoalOrStreakAndStars) {
    // A running streak replaces the goal picture, as in the last row, and stored stars are capped
    // at three: 5 stored show 3.
    const struct {
        int level; // 15 is hard and frees animals, 10 is hard with stars, 9 and 11 are ordinary
        int storedStars;
        int streak;
        bool hard;
        const char* picture; // "pet", "star" or "streak"
        int starsShown;
    } cases[] = {{15, 0, 0, true, "pet", 0},
                 {10, 2, 0, true, "star", 2},
                 {9, 5, 0, false, "pet", 3},
                 {11, 1, 4, false, "streak", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " streak " + std::to_string(c.streak));
        Save()->Level(c.level);
        Save()->StreakWinCount(c.streak);
        UserDataManager::Instance()->SetLevelStar(c.level, c.storedStars);
        EnterForm* dialog = Open(c.level);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->difficultNode()->activeSelf(), c.hard);
        EXPECT_EQ(dialog->petModeImg()->activeSelf(), std::string(c.picture) == "pet");
        EXPECT_EQ(dialog->starModeImg()->activeSelf(), std::string(c.picture) == "star");
        EXPECT_EQ(dialog->streakModeImg()->activeSelf(), std::string(c.picture) == "streak");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(dialog->star(i)->activeSelf(), i < c.starsShown) << "star " << i + 1;
        }
        EXPECT_NE(dialog->enterLevel()->text.find(std::to_string(c.level)), std::string::npos);
        // Closed before the next row, because Open waits for any entry dialog and would take the
        // old one for the new.
        dialog->Close();
        ASSERT_TRUE(board.game().StepUntil([] { return Dialog() == nullptr; }, 120));
    }
    Save()->StreakWinCount(0);
}

TEST_F(EntryDialog, ASelectedBoosterIsSpentAtTheStartAndShowsOnTheBoard) {
    Save()->Level(9);
    BoosterManager::Instance()->AddBooster(kExtraBalls, 2);
    EnterForm* dialog = Open(9);
    ASSERT_NE(dialog, nullptr);
    StartBoosterTray* extra = dialog->TrayOf(kExtraBalls);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->propNumLabel()->text, "2");
    Tap(extra->button()->gameObject());
    EXPECT_TRUE(extra->isSelect());
    EXPECT_TRUE(extra->selectImg()->activeSelf());
    // While the tray is selected, the picture over the button takes the tap that unselects.
    Tap(extra->selectImg());
    EXPECT_FALSE(extra->isSelect()) << "a second tap unselects";
    EXPECT_EQ(extra->propNumLabel()->text, "2") << "the badge shows the full stock again";
    Tap(extra->button()->gameObject());
    // Select, unselect, select must leave one entry; a toggle that failed to remove its id would
    // leave two here.
    EXPECT_EQ(Global::StartBooster, std::vector<int>{kExtraBalls}) << "selected once";
    EnterAndStart(dialog);
    EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(kExtraBalls), 1) << "one was spent";
    // The extra-balls booster adds five shots to the level's own count; the logic and the board's
    // counter must both show the sum.
    const int shots = board.logic().GetLevelData().BallNum + 5;
    EXPECT_EQ(board.logic().BallNum(), shots);
    EXPECT_EQ(ShotsShown(), std::to_string(shots)) << "the extra shots show on the board";
}

TEST_F(EntryDialog, ABoosterWonByAVideoIsSelectedAndCountedOnce) {
    // Level 30 is past both unlocks, so either booster can be offered, and one of each is stocked
    // because which one it will be is not known yet.
    Save()->Level(30);
    Save()->VideoRewardBoosterToday(0);
    ads->script()->videoAvailable = true;
    ads->script()->rewardedSequence = {K::RewardedVideoOpened, K::RewardedVideoRewarded, K::RewardedVideoClosed};
    BoosterManager::Instance()->AddBooster(kExtraBalls, 1);
    BoosterManager::Instance()->AddBooster(kChargedSkill, 1);
    // The offer comes about every second opening.
    EnterForm* dialog = nullptr;
    // With about one offer in two openings, 16 misses in a row come up about once in 2^16 = 65536
    // runs, so the loop rarely fails by chance.
    for (int attempt = 0; attempt < 16 && (dialog == nullptr || dialog->adBooster() == nullptr); ++attempt) {
        if (dialog != nullptr) {
            dialog->Close();
            ASSERT_TRUE(board.game().StepUntil([] { return Dialog() == nullptr; }, 120));
        }
        dialog = Open(30);
        ASSERT_NE(dialog, nullptr);
    }
    ASSERT_NE(dialog->adBooster(), nullptr) << "no offer in 16 openings";
    EXPECT_TRUE(dialog->watchAdBtn()->gameObject()->activeSelf());
    EXPECT_FALSE(dialog->enterBtn()->gameObject()->activeSelf());
    // Kept now, because the id is needed after the video, when the offer is gone.
    const int won = dialog->adBooster()->Id();
    StartBoosterTray* tray = dialog->TrayOf(won);
    ASSERT_NE(tray, nullptr);
    Tap(tray->button()->gameObject()); // already chosen before the video
    ASSERT_TRUE(tray->isSelect());
    Tap(dialog->watchAdBtn()->gameObject());
    board.game().Step(6);
    EXPECT_TRUE(Global::GetVideoRewardBooster);
    EXPECT_EQ(Save()->VideoRewardBoosterToday(), 1);
    // One was stocked and one won; selecting holds a booster back without taking it from the stock
    // until the level starts.
    EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(won), 2);
    EXPECT_TRUE(tray->isSelect());
    EXPECT_EQ(tray->count(), 1) << "the selection holds one of the two";
    EXPECT_FALSE(dialog->watchAdBtn()->gameObject()->activeSelf()) << "the offer is gone";
    Tap(tray->selectImg());
    // The tray was chosen before the video, so the win must not count a second time: the badge
    // returns to 1 + 1 = 2, not 3.
    EXPECT_EQ(tray->propNumLabel()->text, "2") << "unselected, the stock counts once";
    Tap(tray->button()->gameObject());
    EnterAndStart(dialog);
    EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(won), 1);
}

TEST_F(EntryDialog, TheStartBoosterTutorialLetsOnlyItsTrayBeTappedAndItsFirstSelectionIsFree) {
    Save()->Level(7);
    // With the stock at zero, a selection can come only from the tutorial's gift, and the
    // unchanged zero at the end shows that nothing was charged.
    ASSERT_EQ(BoosterManager::Instance()->GetBoosterCount(kExtraBalls), 0);
    EnterForm* dialog = Open(7);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(board.game().StepUntil([] { return Overlay() != nullptr; }, 60)) << "the tutorial opens";
    board.game().StepSeconds(0.4f);
    StartBoosterTray* taught = dialog->TrayOf(kExtraBalls);
    ASSERT_NE(taught, nullptr);
    EXPECT_TRUE(taught->isTeaching());
    EXPECT_FALSE(Overlay()->tip()->text.empty());
    // The hit at Enter's place belongs to the overlay, so a tap there cannot reach the button.
    EXPECT_TRUE(Covers(Overlay()->gameObject(), HitAt(dialog->enterBtn()->gameObject()))) << "Enter is covered";
    EXPECT_TRUE(Covers(Overlay()->gameObject(), HitAt(dialog->TrayOf(kChargedSkill)->gameObject())));
    // Tap's own cover check shows here that the overlay leaves the taught tray open.
    Tap(taught->button()->gameObject());
    EXPECT_TRUE(taught->isSelect());
    EXPECT_TRUE(board.game().StepUntil([] { return Overlay() == nullptr; }, 60)) << "selecting closes it";
    EnterAndStart(dialog);
    EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(kExtraBalls), 0) << "the taught selection is free";
    EXPECT_EQ(board.logic().BallNum(), board.logic().GetLevelData().BallNum + 5);
}

} // namespace
} // namespace Korvani::Plinthra
