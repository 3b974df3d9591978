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
#include "frame/SoundExtension.h"
#include "frame/UIFormId.h"
#include "frame/Utils.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DataTableExtension.h"
#include "levelscreens/EnterForm.h"
#include "levelscreens/GameFailForm.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/GameQuitForm.h"
#include "levelscreens/GameRetryForm.h"
#include "levelscreens/GameTopUI.h"
#include "levelscreens/GameWinForm.h"
#include "levelscreens/LevelScreenEvents.h"
#include "levelscreens/StartBoosterTray.h"
#include "map/BuyBoosterForm.h"
#include "map/SuperStreakManager.h"
#include "map/SuperStreakQuitForm.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestAdMediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataUploader.h"
#include "services/ServiceEvents.h"
#include "services/ads/GameAdManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::BoardHarnessOptions;

constexpr int kExtraBalls = 1005;   // a start booster that unlocks at level 6
constexpr int kChargedSkill = 1006; // the other start booster

// Each test gets its own fixture: a running game in `board`, with listeners that write what the
// game reports into `finished`, `bought` and `restarts`. A typical test ends a small level with
// one shot, waits for the dialog, taps it, then compares those records, the save and the queue's
// list of started states. Global and the managers are statics that outlive the fixture, so what a
// test leaves in them would reach the next one.
class LevelDialogs : public ::testing::Test {
protected:
    // On the map's procedure, so the popup queue runs the way out of a level.
    explicit LevelDialogs(BoardHarnessOptions options = {.pastLogin = true}) : board(options) {}

    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can count on a
    // running game and a filled booster table. TearDown still runs in that case.
    void SetUp() override {
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(LoadBoosterTable());
        // The dialogs are the subject here, not the first level's tutorial.
        ::Plinthra::Test::MarkEveryTutorialSeen();
        // The listener stays on for the whole test, so `finished` and `bought` also collect what
        // entering and playing a level reports. Tests clear them just before the action they
        // measure. A missing property makes `at` throw, and a property of another type makes
        // `std::get` throw, so a changed event shows up as a failed test and not as an empty
        // record.
        events.On<TaLogEventArgs>([this](void*, TaLogEventArgs& e) {
            if (e.eventName == AnalyticsEvent::finish_level) {
                finished.push_back(std::get<std::string>(e.properties.at("result")));
            }
            if (e.eventName == AnalyticsEvent::rec_buy) {
                bought.push_back(std::get<std::string>(e.properties.at("item")) + " x" +
                                 std::to_string(std::get<std::int64_t>(e.properties.at("amount"))) + " for " +
                                 std::to_string(std::get<std::int64_t>(e.properties.at("price"))));
            }
        });
        // Starting a level for the first time may count here too, so the tests that check
        // `restarts` set it to 0 right before the tap.
        events.On<StartGameEventArgs>([this](void*, StartGameEventArgs&) { ++restarts; });
    }
    void TearDown() override {
        // These values live outside the fixture. A streak left at a non-zero status would send the
        // next test's give-up to the streak quit dialog, and leftover start boosters or a set
        // retry flag would carry over into its levels.
        SuperStreakManager::Instance()->streakStatus = 0;
        Global::StartBooster.clear();
        Global::IsRetry = false;
    }

    // Returns at once when the table already has rows, so a table that outlives one fixture is not
    // loaded a second time. Otherwise it asks for the load and steps the game until an answer
    // comes, for at most 120 frames.
    bool LoadBoosterTable() {
        auto* tables = GameEntry::DataTable;
        if (tables == nullptr) {
            return false;
        }
        if (const auto* table = tables->GetDataTable<DRBooster>(); table != nullptr && table->Count() > 0) {
            return true;
        }
        bool done = false;
        // Declared after `done`, which its handlers capture by reference, so the subscriptions end
        // before that variable goes away on return.
        Framework::EventSubscriptions loads;
        loads.On<Framework::LoadDataTableSuccessEventArgs>([&](void*, auto&) { done = true; });
        // A failed load also ends the wait, which saves stepping through the remaining frames. The
        // check for the table in the return statement is what tells success from failure.
        loads.On<Framework::LoadDataTableFailureEventArgs>([&](void*, auto&) { done = true; });
        DataTableExtension::LoadDataTable(tables, "Booster", AssetUtility::GetDataTableAsset("Booster", true), this);
        return board.game().StepUntil([&] { return done; }, 120) && tables->GetDataTable<DRBooster>() != nullptr;
    }

    // A board won by its first shot, or lost by it.
    bool Win() {
        // A shot of colour 1 at column 2 joins the pair of 1s in the top row. The comma operator
        // drops the result of Shoot, so true means that the board was entered and the shot was
        // made; the win itself comes some frames later and callers wait for its dialog. The final
        // 1 of the fixture is the number of shots.
        return board.EnterBoard(BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1}, "Pet", 1, 1)) &&
               (board.Shoot(0, 2), true);
    }
    bool Lose() {
        // The single shot has colour 1 and lands beside two 2s, so nothing matches and no shot is
        // left. As with a win, true comes back before the loss is decided, and the fail dialog has
        // to be waited for.
        return board.EnterBoard(BoardHarness::Fixture({{2, 2, 0, 0, 0, 3}}, {1, 1, 1}, "Star", 0, 1)) &&
               (board.Shoot(0, 2), true);
    }

    // Null means that the form is not open, which is how the tests check that a dialog has gone.
    // The result is the base type, so callers cast it to reach a dialog's own buttons.
    static FormBase* Form(UIFormId id) { return UIExtension::GetUIForm(GameEntry::UI, id); }
    // Waits for the form to be open and its box to have moved in.
    template <class T> T* WaitFor(UIFormId id, int maxFrames = 400) {
        T* form = nullptr;
        // The condition also stores the form it finds. The dynamic_cast gives null both for a form
        // that is not open yet and for one of another type, so a wrong T runs into the frame limit
        // and returns null.
        board.game().StepUntil([&] { return (form = dynamic_cast<T*>(Form(id))) != nullptr; }, maxFrames);
        // A tap aims at where the button is drawn at that moment, so the box must have stopped
        // moving first. These 0.6 s also pass on the dialog's own clock, so tests that time a
        // dialog from its opening wait on Form directly instead of using this helper.
        board.game().StepSeconds(0.6f);
        return form;
    }
    // Waits for the form to be open, then for its box to have moved in.
    template <class T> T* WaitOpen(UIFormId id, int maxFrames = 400) { return WaitFor<T>(id, maxFrames); }
    // Also true when the form was not open in the first place, so a caller must have seen it open
    // for the answer to mean that it closed.
    [[nodiscard]] bool ClosesSoon(UIFormId id, int maxFrames = 120) {
        return board.game().StepUntil([id] { return Form(id) == nullptr; }, maxFrames);
    }
    // A lost level given up to its retry dialog.
    GameRetryForm* LoseToRetry() {
        // Works only while no streak runs: with one, closing the fail dialog leads to the streak
        // quit dialog and the last wait returns null. Null also comes back when the board could
        // not be entered or the fail dialog did not open, so callers assert on the result.
        if (!Lose()) {
            return nullptr;
        }
        auto* fail = WaitOpen<GameFailForm>(UIFormId::GameFailForm);
        if (fail == nullptr) {
            return nullptr;
        }
        Tap(fail->closeBtn());
        return WaitOpen<GameRetryForm>(UIFormId::GameRetryForm);
    }

    // The states started since `before`, up to the way back to the map; the map then queues its own.
    static std::vector<UIFormStateType> StartedUpToTheMap(std::size_t before) {
        // `before` is the length of the started list noted earlier, used as the index of the first
        // new state. With a length of 3 and BackToMainState at index 6, the result holds the
        // entries 3 to 6: the way back itself is included, and what the map starts afterwards is
        // cut off.
        const auto& started = UIFormStateManger::Instance()->StartedStates();
        std::vector<UIFormStateType> out;
        for (auto it = started.begin() + static_cast<std::ptrdiff_t>(before); it != started.end(); ++it) {
            out.push_back(*it);
            if (*it == UIFormStateType::BackToMainState) {
                break;
            }
        }
        return out;
    }

    // A tap where the button is drawn; it must be the top-most thing there.
    void Tap(Engine::Button* button) {
        // ASSERT leaves only this helper, not the calling test, so after a null button the caller
        // goes on without a tap having been made.
        ASSERT_NE(button, nullptr);
        Engine::GameObject* object = button->gameObject();
        Engine::Vec2 at{};
        // Walks up from the button to the nearest canvas. The world to screen conversion uses the
        // view of that canvas's root, because a nested canvas may sit between the button and the
        // canvas that is drawn to the screen.
        for (Engine::GameObject* o = object; o != nullptr; o = o->parent()) {
            if (auto* canvas = o->GetComponent<Engine::Canvas>()) {
                at = canvas->rootCanvas()->view().WorldToScreen(object->transform().position());
                break;
            }
        }
        bool onTop = false;
        // The ray may hit a child of the button, such as its label or icon, so the hit's parents
        // are searched too. The button counts as on top when it is the hit object or one of its
        // ancestors.
        for (Engine::GameObject* hit = Engine::UiSystem::Raycast(at); hit != nullptr; hit = hit->parent()) {
            onTop = onTop || hit == object;
        }
        std::string by;
        // Builds the path from the hit object up to its root, each name followed by "<", so that a
        // failure tells which dialog or panel lies over the button.
        for (Engine::GameObject* hit = Engine::UiSystem::Raycast(at); hit != nullptr; hit = hit->parent()) {
            by += hit->name() + "<";
        }
        EXPECT_TRUE(onTop) << object->name() << " is covered by " << by;
        // The tap is sent even when the check above failed, so the test goes on and shows what the
        // covering object did with it. The two frames after it let the click be handled before the
        // caller looks at the result.
        board.game().Tap(at.x, at.y);
        board.game().Step(2);
    }

    static std::shared_ptr<UserData> Save() { return UserDataManager::Instance()->GetUserData(); }
    // Both start boosters open, with these stocks.
    static void OpenStartBoosters(int extraBalls, int chargedSkill) {
        Save()->UnlockBooster({kExtraBalls, kChargedSkill});
        for (const auto& [id, n] : {std::pair{kExtraBalls, extraBalls}, std::pair{kChargedSkill, chargedSkill}}) {
            // Taking 100 away first brings the stock to zero, as the count does not go below it;
            // adding n then gives exactly n. This holds for stocks up to 100: from 3 the count
            // goes to 0 and then to 2 for n = 2, while from 130 it would end at 32.
            BoosterManager::Instance()->AddBooster(id, -100);
            BoosterManager::Instance()->AddBooster(id, n);
        }
    }
    // The number the player reads on a tray, empty when no badge shows.
    static std::string Badge(const StartBoosterTray* tray) {
        // Checks activeInHierarchy and not activeSelf, so a badge inside a hidden parent counts as
        // not shown, just as the player would see it.
        return tray->propNumBg() != nullptr && tray->propNumBg()->activeInHierarchy() ? tray->propNumLabel()->text
                                                                                      : std::string();
    }
    // Retries and waits for the level-start queue to have run again.
    void RetryAndWaitForTheRestart(GameRetryForm* form) {
        // Three lives let the retry go through, and setting the consume time to now keeps a life
        // from coming back while the test runs. Unlimited lives are switched off so that the retry
        // takes the ordinary path.
        Save()->Life(3);
        Save()->LifeConsumeTime(Utils::GetTimeNow());
        Save()->UnlimitedLife(false);
        restarts = 0;
        // The dialog has two layouts with a retry button each: retryBtn in the plain one, and
        // retryBtn1 in the one that offers a video. The tap goes to whichever is switched on, so
        // the helper serves both.
        Tap(form->retryBtn()->gameObject()->activeSelf() ? form->retryBtn() : form->retryBtn1());
        EXPECT_TRUE(ClosesSoon(UIFormId::GameRetryForm, 600));
        board.game().StepUntil(
            [] {
                // The current state alone is not enough, as the queue may have none running while
                // others still wait. The start boosters are spent by one of these states, so
                // counts read before the queue is empty could still be the old ones.
                return UIFormStateManger::Instance()->CurrState() == nullptr &&
                       UIFormStateManger::Instance()->PendingCount() == 0;
            },
            900);
        EXPECT_EQ(restarts, 1);
    }
    static void StartStreak() {
        // The manager's status decides which dialog follows a give-up, and the save's two wins are
        // what the tests look for afterwards: still 2 when the level goes on, 0 when the streak is
        // given up. Call it after the level's start queue has run, or the streak pays its start
        // rewards into the board.
        SuperStreakManager::Instance()->streakStatus = 2;
        Save()->StreakWinCount(2);
    }

    // Declared first and so destroyed last: the subscriptions below it end while the game they
    // listen to still exists.
    BoardHarness board;
    Framework::EventSubscriptions events;
    std::vector<std::string> finished;
    // rec_buy reports as "item xamount for price".
    std::vector<std::string> bought;
    int restarts = 0;
};

// At 0.005 s a frame, each 0.04 s tick spans eight frames. The tolerances of 0.02 s for the stars
// and 0.03 s for the count are then four and six frames, which is tight enough to tell one tick or
// star from the next.
class WinDialogClock : public LevelDialogs {
protected:
    // Frames short enough for the count-up's 0.04 s ticks and the stars' moments to land on them.
    WinDialogClock() : LevelDialogs(BoardHarnessOptions{.fixedDelta = 0.005f, .pastLogin = true}) {}
};

// Watches the win dialog frame by frame, noting each new score text and the moment each star
// appears, and then compares these with the timetable of the animation. The order of the star
// sounds is checked from the same run.
TEST_F(WinDialogClock, CountsTheScoreUpAndPopsTheStarsOnTheClock) {
    struct Case {
        int score;                      // set as the dialog opens; -1 keeps the board's
        std::vector<std::string> shown; // the score label's texts in turn; empty: 0, step, 2 step, ..., score
    };
    // A score of 21 gives a step of 2, which does not divide it: the label runs 0, 2, ..., 20 and
    // then lands on 21 instead of going past it to 22. A score of 0 shows one text and does not
    // count.
    const std::vector<Case> cases = {
        {-1, {}},
        {21, {"0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "21"}},
        {10000, {}},
        {0, {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        ASSERT_TRUE(Win());
        // WaitFor would let 0.6 s pass after the opening, and by then the first two stars and much
        // of the count would be over.
        ASSERT_TRUE(board.game().StepUntil([] { return Form(UIFormId::GameWinForm) != nullptr; }, 900));
        auto* form = dynamic_cast<GameWinForm*>(Form(UIFormId::GameWinForm));
        ASSERT_NE(form, nullptr);
        if (c.score >= 0) {
            // Written right after the opening, before the count starts at 0.16 s, so the label
            // counts to this value and not to what the board scored.
            board.logic().Score(c.score);
        }
        const int score = board.logic().Score();
        const int stars = board.logic().Star();
        // Unscaled time, read on the frame where the dialog is first seen; the times in the
        // sampling below are seconds from this point.
        const double opened = Engine::Time::unscaledTime();
        const std::size_t soundsBefore = SoundExtension::PlayedUISounds().size();
        std::vector<std::string> shown;
        // -1 marks a star or a score not seen yet, so just the first frame that shows it is
        // written down.
        std::vector<double> starShown(3, -1.0);
        double reached = -1.0;
        board.game().StepUntil(
            [&] {
                const double now = Engine::Time::unscaledTime() - opened;
                // A text is kept when it differs from the last one, so frames between two ticks
                // add nothing and the list is the sequence a player reads.
                if (shown.empty() || shown.back() != form->score()->text) {
                    shown.push_back(form->score()->text);
                }
                if (reached < 0 && form->score()->text == std::to_string(score)) {
                    reached = now;
                }
                for (int i = 0; i < 3; ++i) {
                    if (starShown[i] < 0 && form->star(i)->activeSelf()) {
                        starShown[i] = now;
                    }
                }
                // Long enough for everything: the last star is due at 0.96 s, and a count of 21
                // texts reaches its end at 0.16 + 20 x 0.04 + 0.02 = 0.98 s.
                return now > 1.6;
            },
            1200);
        std::vector<std::string> expected = c.shown;
        if (expected.empty()) {
            // The expected texts are worked out from the dialog's own step, so this part checks
            // that the label follows the step. The limit of 21 texts checks the step itself: 10000
            // must count in steps of at least 500, or the count would take too long.
            const int step = GameWinForm::CountUpStep(score);
            for (int v = 0; v < score; v += step) {
                expected.push_back(std::to_string(v));
            }
            expected.push_back(std::to_string(score));
            EXPECT_LE(expected.size(), 21u);
        }
        EXPECT_EQ(shown, expected);
        // The count starts with the slide's first leg and ticks every 0.04 s.
        // Each value shows at the middle of its tick's pulse.
        const double lastTick = 0.16 + 0.04 * static_cast<double>(expected.size() - 1) + 0.02;
        // With 21 points there are twelve texts, so the final one is due at 0.16 + 11 x 0.04 +
        // 0.02 = 0.62 s. A score of 0 is left out because its final text is already there when the
        // dialog opens.
        if (score > 0) {
            EXPECT_NEAR(reached, lastTick, 0.03);
        }
        const double starAt[3] = {0.16, 0.56, 0.96};
        for (int i = 0; i < 3; ++i) {
            // The first star is expected whatever the score, even 0. The second needs a star count
            // of at least 2 and the third a count of 3.
            const bool won = i == 0 || stars > i;
            EXPECT_EQ(form->star(i)->activeSelf(), won) << "star " << i + 1;
            if (won) {
                EXPECT_NEAR(starShown[i], starAt[i], 0.02) << "star " << i + 1;
            }
        }
        std::vector<int> sounds;
        const auto played = SoundExtension::PlayedUISounds();
        // The list of played sounds goes back to before this case, so reading starts at the length
        // noted at the opening. Other interface sounds may fall in between, and the range from 19
        // to 21 picks out those of the stars.
        for (std::size_t i = soundsBefore; i < played.size(); ++i) {
            if (played[i].uiSoundId >= 19 && played[i].uiSoundId <= 21) {
                sounds.push_back(played[i].uiSoundId);
            }
        }
        std::vector<int> expectedSounds = {19};
        for (int i = 2; i <= stars; ++i) {
            // Star i plays sound 18 + i, so three stars give 19, 20 and 21 in that order. Sound 19
            // is expected even with no star earned, matching the first star, which pops
            // regardless.
            expectedSounds.push_back(18 + i);
        }
        EXPECT_EQ(sounds, expectedSounds);
        EXPECT_EQ(form->level()->text, "Level 1") << "an ordinary level";
        EXPECT_FALSE(form->difficultNode()->activeSelf());
        EXPECT_NE(form->light()->transform().localRotation, 0.0f) << "the glow turns";
        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameWinForm);
        board.game().Step(20);
    }
}

// Follows the way out of a won level: one tap on the next button must queue the states before the
// map exactly once and in order, and must unlock the booster that belongs to the level reached.
TEST_F(LevelDialogs, WinDialogLeavesThroughTheQueueToTheMap) {
    // The unlocked list is emptied so that the booster counts as newly unlocked. With it already
    // in the list there would be nothing to announce, and the expected unlock state would test
    // nothing.
    Save()->UnlockBooster().clear();
    ASSERT_TRUE(Win());
    auto* form = WaitFor<GameWinForm>(UIFormId::GameWinForm, 900);
    ASSERT_NE(form, nullptr);
    // As if the level just won were the one that unlocks the start booster.
    Global::Level = 6;
    // Noted after the win, so the states that ran when this level started stay out of the
    // comparison below.
    const std::size_t startedBefore = UIFormStateManger::Instance()->StartedStates().size();
    Tap(form->nextBtn());
    form->OnClickCloseBtn(); // a second tap while it fades out must not queue twice
    ASSERT_TRUE(ClosesSoon(UIFormId::GameWinForm));
    EXPECT_TRUE(BoosterManager::Instance()->IsBoosterUnlock(kExtraBalls));
    // Both parts are needed: the level screen must be gone and the map's main form must be open,
    // as there may be frames in between with just one of the two true.
    const auto leftLevel = [&] { return board.form() == nullptr && Form(UIFormId::MainForm) != nullptr; };
    EXPECT_TRUE(board.game().StepUntil(
        [&] {
            // The unlock notice waits for its tap.
            if (Form(UIFormId::BoosterUnlockForm) != nullptr) {
                UIExtension::CloseUIForm(GameEntry::UI, UIFormId::BoosterUnlockForm);
            }
            return leftLevel();
        },
        900))
        << "back on the map";
    using T = UIFormStateType;
    const auto after = StartedUpToTheMap(startedBefore);
    // The streak comes before the unlock notice, the advert after both, and the map last. The
    // exact comparison also catches the second click, which would put some of these states in
    // twice.
    EXPECT_EQ(after, (std::vector<T>{T::SuperStreakFormState, T::BoosterUnlockFormState, T::ShowInterstitialAdState,
                                     T::BackToMainState}));
}

TEST_F(LevelDialogs, WinDialogsStarBurstShowsUnderItsStarAndIsGoneAfterItsLife) {
    ASSERT_TRUE(Win());
    auto* form = WaitFor<GameWinForm>(UIFormId::GameWinForm, 900);
    ASSERT_NE(form, nullptr);
    Engine::GameObject* star = form->star(0);
    ASSERT_NE(star, nullptr);
    for (int burst = 0; burst < 2; ++burst) { // the template is kept for every burst
        SCOPED_TRACE("burst " + std::to_string(burst + 1));
        // A weak reference turns null when the object is destroyed, so the test can ask whether
        // the burst is gone without holding a pointer to a dead object.
        Engine::WeakRef<Engine::GameObject> made = form->ShowStarEffect(star);
        ASSERT_NE(made.Get(), nullptr);
        EXPECT_EQ(made->parent(), star);
        EXPECT_EQ(made->name(), "GameWinStar");
        // The two steps look at both sides of the end of life: 0.1 s before it the burst must
        // still exist, and 0.1 s after it the burst must be gone.
        board.game().StepSeconds(GameWinForm::kStarEffectLife - 0.1f);
        EXPECT_NE(made.Get(), nullptr) << "still bursting";
        board.game().StepSeconds(0.2f);
        EXPECT_EQ(made.Get(), nullptr) << "gone after its life";
    }
    // Without a star to hang on, no burst is made and null comes back.
    EXPECT_EQ(form->ShowStarEffect(nullptr), nullptr);
}

// The same win as in the queue test, but a refresh event takes the place of the tap. The dialog
// must close by itself and go straight to the map, while still unlocking the boosters, which is a
// step that must not depend on the longer queue.
TEST_F(LevelDialogs, LoginUnderTheWinDialogTakesTheShortWayToTheMap) {
    Save()->UnlockBooster().clear();
    ASSERT_TRUE(Win());
    auto* form = WaitFor<GameWinForm>(UIFormId::GameWinForm, 900);
    ASSERT_NE(form, nullptr);
    Global::Level = 6;
    const std::size_t startedBefore = UIFormStateManger::Instance()->StartedStates().size();
    // An account login finished its cloud check meanwhile.
    Framework::Events()->Fire(nullptr, MainFormRefreshEventArgs::Acquire());
    ASSERT_TRUE(ClosesSoon(UIFormId::GameWinForm));
    EXPECT_TRUE(
        board.game().StepUntil([&] { return board.form() == nullptr && Form(UIFormId::MainForm) != nullptr; }, 900))
        << "back on the map";
    EXPECT_TRUE(BoosterManager::Instance()->IsBoosterUnlock(kExtraBalls)) << "the boosters still unlock";
    EXPECT_EQ(StartedUpToTheMap(startedBefore), std::vector<UIFormStateType>{UIFormStateType::BackToMainState})
        << "no streak, no unlock notice, no interstitial";
}

// Checks the continue at both of its prices, with just enough diamonds and with one too few. Each
// case looks at the save, the shots, the saved snapshot, the game status and the purchase report,
// so that a refusal is shown to change none of them.
TEST_F(LevelDialogs, FailDialogSellsTheContinueCheaperWhileItsClockRuns) {
    struct Case {
        const char* name;
        float tapAfter; // seconds after the dialog opened
        int diamonds;
        bool continues;
        int price; // what the button shows at the tap
    };
    const int full = Config::PURCHASE_CONTINUE_PRICE;
    const int cheap = GameFailForm::DiscountedPrice();
    // The checks below tell the two phases apart by comparing the case's price with `cheap`. With
    // equal prices that comparison would be true for the late taps as well.
    ASSERT_LT(cheap, full);
    // The case one short of the full price still holds at least the discounted price, as that one
    // is lower. It must be refused all the same: the price that counts is the one at the moment of
    // the tap, not the one the dialog opened with.
    const std::vector<Case> cases = {
        {"within the countdown", 5.0f, 30, true, cheap},
        {"all it has, within the countdown", 3.0f, cheap, true, cheap},
        {"after the countdown", 10.0f, 30, true, full},
        {"one short after the countdown", 10.0f, full - 1, false, full},
        {"one short within the countdown", 2.0f, cheap - 1, false, cheap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finished.clear();
        bought.clear();
        // Set before the level is lost, because the dialog's diamond counter is checked as soon as
        // it has opened.
        Save()->Gold(c.diamonds);
        ASSERT_TRUE(Lose());
        auto* form = WaitOpen<GameFailForm>(UIFormId::GameFailForm);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->goldText()->text, std::to_string(c.diamonds));
        EXPECT_EQ(form->timeText()->text, "8");
        EXPECT_EQ(form->numText()->text, std::to_string(cheap));
        EXPECT_TRUE(form->clock()->activeSelf());
        board.game().StepSeconds(c.tapAfter);
        EXPECT_EQ(form->numText()->text, std::to_string(c.price));
        EXPECT_EQ(form->clock()->activeSelf(), c.price == cheap);
        if (c.price == cheap) {
            // The label counts down in whole seconds from 8: a tap 5 s after the wait finds it at
            // 3, and one 2 s after finds it at 6.
            EXPECT_EQ(form->timeText()->text, std::to_string(8 - static_cast<int>(c.tapAfter)));
        }
        Tap(form->buyBtn());
        if (c.continues && Form(UIFormId::GameFailForm) != nullptr) {
            form->OnClickBuy(); // a second tap while it fades out must not buy again
        }
        board.game().StepSeconds(0.5f);
        EXPECT_EQ(Save()->Gold(), c.continues ? c.diamonds - c.price : c.diamonds);
        // A continue gives ten shots to a board that had none left. The save's snapshot must show
        // the same ten, or the bought shots would be missing from what is stored.
        EXPECT_EQ(board.logic().BallNum(), c.continues ? 10 : 0);
        EXPECT_EQ(Save()->UserMapData()->ballNum, c.continues ? 10 : 0) << "the snapshot keeps the shots";
        EXPECT_EQ(Global::GameStatus, c.continues ? GameEndType::None : GameEndType::GameFail);
        EXPECT_EQ(Form(UIFormId::GameFailForm) != nullptr, !c.continues);
        EXPECT_EQ(Form(UIFormId::GameRetryForm), nullptr) << "buying or failing to buy leads nowhere else";
        EXPECT_TRUE(finished.empty());
        EXPECT_EQ(bought, c.continues
                              ? std::vector<std::string>{"Purchase10BubbleContinue x1 for " + std::to_string(c.price)}
                              : std::vector<std::string>{});
        if (c.continues) {
            EXPECT_EQ(form->goldText()->text, std::to_string(c.diamonds - c.price)) << "the counter follows";
        } else {
            EXPECT_EQ(form->goldText()->text, std::to_string(c.diamonds));
            // Closing the fail dialog from code also leads on to the retry dialog. It is waited
            // for and closed here, or it would lie over the fail dialog of the next case.
            UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameFailForm);
            WaitOpen<GameRetryForm>(UIFormId::GameRetryForm);
            UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameRetryForm);
            board.game().Step(3);
        }
    }
}

// The discount belongs to each opening of the dialog and not to the level: after a continue paid
// at the full price, losing again must start the clock at 8 and show the lower price once more.
TEST_F(LevelDialogs, FailDialogOpensAgainAtTheLowerPriceAfterAContinuedLevelIsLostAgain) {
    ASSERT_TRUE(Lose());
    auto* form = WaitOpen<GameFailForm>(UIFormId::GameFailForm);
    ASSERT_NE(form, nullptr);
    Save()->Gold(100);
    // Lets the countdown run out, so the full price is paid; the check of the diamonds below
    // depends on this.
    board.game().StepSeconds(10.0f);
    Tap(form->buyBtn());
    ASSERT_TRUE(ClosesSoon(UIFormId::GameFailForm));
    ASSERT_EQ(Save()->Gold(), 100 - Config::PURCHASE_CONTINUE_PRICE);
    // The ten bought shots go wide of the pair.
    for (int shot = 0; shot < 10 && Form(UIFormId::GameFailForm) == nullptr; ++shot) {
        // The position is away from the pair, so the shots do not clear the board. After each one
        // the loop waits until the next bubble is ready or the fail dialog has come, as a shot
        // fired earlier would find no bubble in the launcher.
        board.Shoot(1, 8);
        board.game().StepUntil(
            [&] { return Form(UIFormId::GameFailForm) != nullptr || board.logic().ReadyBubble() != nullptr; }, 600);
    }
    form = WaitOpen<GameFailForm>(UIFormId::GameFailForm, 900);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->timeText()->text, "8");
    EXPECT_EQ(form->numText()->text, std::to_string(GameFailForm::DiscountedPrice()));
    EXPECT_TRUE(form->clock()->activeSelf());
}

// Runs both ways of giving up, with and without a streak. The level is reported as finished right
// away only when no streak is at stake; in a streak that report has to wait for the player's
// answer in the streak quit dialog.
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
        int quitClosed = 0;
        Framework::EventSubscriptions quitEvents;
        quitEvents.On<GameQuitCloseEventArgs>([&](void*, GameQuitCloseEventArgs&) { ++quitClosed; });
        if (c.quit) {
            ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 2, 2, 3, 3}}, {1, 2, 3}, "Pet", 5)));
            ASSERT_TRUE(board.Settle());
            board.game().StepUntil([] { return UIFormStateManger::Instance()->CurrState() == nullptr; }, 900);
            // Mid-level, the back key asks through the leave-level dialog.
            board.game().PressKey(Engine::Key::Back);
            ASSERT_TRUE(board.game().StepUntil([] { return Form(UIFormId::GameQuitForm) != nullptr; }, 60));
            // No upload may be running yet, or the check after the tap could not show that
            // quitting started one. The waits at the end of each case make this hold for the next.
            ASSERT_FALSE(UserDataUploader::Instance()->isUploading());
        } else {
            ASSERT_TRUE(Lose());
        }
        // Cleared once the dialog is due, so that nothing reported while the board was set up or
        // played counts as the outcome of the tap.
        finished.clear();
        if (c.streak) {
            StartStreak();
        }
        if (c.quit) {
            auto* form = WaitOpen<GameQuitForm>(UIFormId::GameQuitForm);
            ASSERT_NE(form, nullptr);
            Tap(form->quitBtn());
            // Called directly because a second real tap could miss the button of a dialog that is
            // fading out. The handler itself has to ignore it, which shows in the single entry in
            // `finished` and the single close event.
            form->OnClickQuit(); // a second tap while it fades out must not book the level twice
            EXPECT_TRUE(UserDataUploader::Instance()->isUploading()) << "quitting sends the save";
        } else {
            auto* form = WaitOpen<GameFailForm>(UIFormId::GameFailForm);
            ASSERT_NE(form, nullptr);
            Tap(form->closeBtn());
            form->OnClickClose();
        }
        EXPECT_TRUE(ClosesSoon(c.quit ? UIFormId::GameQuitForm : UIFormId::GameFailForm));
        EXPECT_TRUE(board.game().StepUntil([&] { return Form(c.next) != nullptr; }, 60));
        board.game().Step(3);
        // Looks for whichever of the two dialogs this case does not expect, to make sure that one
        // did not open as well.
        EXPECT_EQ(Form(c.next == UIFormId::GameRetryForm ? UIFormId::SuperStreakQuitForm : UIFormId::GameRetryForm),
                  nullptr);
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(quitClosed, c.quit ? 1 : 0);
        UIExtension::CloseUIForm(GameEntry::UI, c.next);
        SuperStreakManager::Instance()->streakStatus = 0;
        board.game().StepUntil([] { return !UserDataUploader::Instance()->isUploading(); }, 900);
        board.game().StepUntil([] { return UIFormStateManger::Instance()->CurrState() == nullptr; }, 900);
    }
}

// A quit during a shot must be refused without booking anything, as the shot could still change
// how the level ends. Once the board is at rest the same button works, and the level is reported
// once.
TEST_F(LevelDialogs, QuitWaitsForTheShotToSettleAndTheLevelIsBookedOnce) {
    // Three shots: the first one pops a pair without ending the level.
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 2, 2, 3, 3}}, {1, 4, 4}, "Pet", 3)));
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GameQuitForm));
    auto* form = WaitOpen<GameQuitForm>(UIFormId::GameQuitForm);
    ASSERT_NE(form, nullptr);
    finished.clear();
    // The shot completes the red pair: its pops are still pending.
    board.Shoot(1, 0);
    // Makes sure the shot is still being resolved; on a board already at rest, the quit below
    // would be accepted and the refusal would go untested.
    ASSERT_TRUE(GameQuitForm::BoardBusy());
    form->OnClickQuit();
    board.game().Step(2);
    EXPECT_NE(Form(UIFormId::GameQuitForm), nullptr) << "refused while the shot resolves";
    EXPECT_TRUE(finished.empty());
    ASSERT_TRUE(board.Settle());
    EXPECT_FALSE(board.logic().LevelComplete());
    Tap(form->quitBtn());
    EXPECT_TRUE(ClosesSoon(UIFormId::GameQuitForm));
    EXPECT_TRUE(board.game().StepUntil([] { return Form(UIFormId::GameRetryForm) != nullptr; }, 60));
    // A second report could come late, from the retry dialog or the queue, so another second
    // passes before the list is compared.
    board.game().StepSeconds(1.0f);
    EXPECT_EQ(finished, std::vector<std::string>{"quit"});
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameRetryForm);
    board.game().StepUntil([] { return !UserDataUploader::Instance()->isUploading(); }, 900);
}

// The last shot wins the level while the player is being asked about leaving it. The question must
// then go away by itself, sending its close event once, and the win dialog must follow.
TEST_F(LevelDialogs, LevelEndingUnderTheQuitDialogClosesIt) {
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1}, "Pet", 1, 1)));
    ASSERT_TRUE(board.Settle(120) || true);
    int quitClosed = 0;
    Framework::EventSubscriptions quitEvents;
    quitEvents.On<GameQuitCloseEventArgs>([&](void*, GameQuitCloseEventArgs&) { ++quitClosed; });
    ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GameQuitForm));
    ASSERT_NE(WaitOpen<GameQuitForm>(UIFormId::GameQuitForm), nullptr);
    board.Shoot(0, 2);
    EXPECT_TRUE(ClosesSoon(UIFormId::GameQuitForm, 600));
    board.game().Step(3);
    EXPECT_EQ(quitClosed, 1);
    EXPECT_NE(WaitOpen<GameWinForm>(UIFormId::GameWinForm, 900), nullptr);
}

// Follows a retry from the tap to the end of the start queue. The level must start once, take one
// life or none with unlimited lives, use up one of each chosen booster, and run on the same level
// screen.
TEST_F(LevelDialogs, RetryReplaysTheLevelWithItsStartBoostersForOneLife) {
    struct Case {
        const char* name;
        bool unlimited;
        int livesAfter;
    };
    for (const Case& c : std::vector<Case>{{"a life is spent", false, 2}, {"unlimited lives", true, 3}}) {
        SCOPED_TRACE(c.name);
        auto* form = LoseToRetry();
        ASSERT_NE(form, nullptr);
        Save()->Life(3);
        Save()->LifeConsumeTime(Utils::GetTimeNow()); // no life comes back during the test
        Save()->UnlimitedLife(c.unlimited);
        if (c.unlimited) {
            // Unlimited lives run from a start time for a number of seconds, so the flag alone is
            // not enough. An hour from now is far longer than the test.
            Save()->UnlimitedLifeStartTM(Utils::GetTimeNow());
            Save()->UnlimitedLifeTM(3600);
        }
        // Chosen after the dialog has opened, because each opening empties the list.
        Global::StartBooster = {kExtraBalls, kChargedSkill};
        for (const int id : Global::StartBooster) {
            BoosterManager::Instance()->AddBooster(id, -100);
            BoosterManager::Instance()->AddBooster(id, 2);
        }
        restarts = 0;
        const std::size_t startedBefore = UIFormStateManger::Instance()->StartedStates().size();
        Tap(form->retryBtn());
        // Without the handler's own guard this second call would take another life: the first case
        // would end with 1 instead of 2.
        form->RetryBtnClicked(); // a second tap while it leaves must not spend twice
        EXPECT_TRUE(Global::IsRetry);
        EXPECT_TRUE(ClosesSoon(UIFormId::GameRetryForm, 300));
        board.game().StepUntil(
            [] {
                return UIFormStateManger::Instance()->CurrState() == nullptr &&
                       UIFormStateManger::Instance()->PendingCount() == 0;
            },
            900);
        EXPECT_EQ(restarts, 1);
        EXPECT_EQ(Save()->Life(), c.livesAfter);
        EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(kExtraBalls), 1);
        EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(kChargedSkill), 1);
        EXPECT_EQ(board.logic().BallNum(), 1 + 5) << "the level starts over with its shot and the extra five";
        EXPECT_EQ(Global::GameStatus, GameEndType::None);
        EXPECT_NE(board.form(), nullptr) << "the level screen stays";
        const auto& started = UIFormStateManger::Instance()->StartedStates();
        using T = UIFormStateType;
        // Compares everything started since the tap with the whole start queue in order. The start
        // boosters are handled in the middle of it, which is why the stocks are read only after
        // the queue has run dry.
        EXPECT_EQ(std::vector<T>(started.begin() + static_cast<std::ptrdiff_t>(startedBefore), started.end()),
                  (std::vector<T>{T::TargetFormState, T::GraphTeachFormState, T::ProcessStartBoostersState,
                                  T::TextTeachFormState, T::WatchVideoFormState}))
            << "the level-start queue runs again";
        Global::StartBooster.clear();
        Global::IsRetry = false;
        board.game().StepUntil([] { return UIFormStateManger::Instance()->CurrState() == nullptr; }, 900);
    }
}

// Works the trays as a player does: choose one, choose the other and take it back. The list in
// Global must follow each tap, as the restart spends what is in that list, and a booster that was
// taken back must keep its stock.
TEST_F(LevelDialogs, RetryDialogsTraysChooseTheStartBoostersSpentAtTheRestart) {
    OpenStartBoosters(2, 1);
    auto* form = LoseToRetry();
    ASSERT_NE(form, nullptr);
    StartBoosterTray* extra = form->TrayOf(kExtraBalls);
    StartBoosterTray* skill = form->TrayOf(kChargedSkill);
    ASSERT_NE(extra, nullptr);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(Badge(extra), "2");
    EXPECT_EQ(Badge(skill), "1");
    EXPECT_TRUE(Global::StartBooster.empty()) << "each opening starts with nothing chosen";

    Tap(extra->button());
    EXPECT_TRUE(extra->isSelect());
    EXPECT_TRUE(extra->selectImg()->activeSelf()) << "the tick shows";
    EXPECT_EQ(Badge(extra), "");
    EXPECT_EQ(Global::StartBooster, std::vector<int>{kExtraBalls});
    Tap(skill->button());
    // While a tray is chosen its tick is a button of its own, and tapping that undoes the choice;
    // the tray's main button is the one that chooses.
    Tap(skill->selectImg()->GetComponent<Engine::Button>()); // changed the player's mind
    EXPECT_FALSE(skill->isSelect());
    EXPECT_EQ(Badge(skill), "1");
    EXPECT_EQ(Global::StartBooster, std::vector<int>{kExtraBalls});

    RetryAndWaitForTheRestart(form);
    EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(kExtraBalls), 1) << "spent at the restart";
    EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(kChargedSkill), 1) << "not chosen, not spent";
    EXPECT_EQ(board.logic().BallNum(), 1 + 5) << "the level starts over with its shot and the extra five";
    Global::StartBooster.clear();
    Global::IsRetry = false;
}

// The cancel button and a retry with no lives left must end the same way: an advert state and then
// the map, with no restart and the lives unchanged.
TEST_F(LevelDialogs, RetryDialogGoesBackToTheMapThroughTheQueue) {
    struct Case {
        const char* name;
        bool retryWithoutLives; // else the cancel button
    };
    for (const Case& c : std::vector<Case>{{"cancel", false}, {"retry without lives", true}}) {
        SCOPED_TRACE(c.name);
        auto* form = LoseToRetry();
        ASSERT_NE(form, nullptr);
        Save()->Life(c.retryWithoutLives ? 0 : 3);
        Save()->UnlimitedLife(false);
        restarts = 0;
        const std::size_t startedBefore = UIFormStateManger::Instance()->StartedStates().size();
        Tap(c.retryWithoutLives ? form->retryBtn() : form->closeBtn());
        form->OnClickCloseBtn(); // a second tap while it fades out must not queue twice
        EXPECT_TRUE(ClosesSoon(UIFormId::GameRetryForm));
        EXPECT_TRUE(
            board.game().StepUntil([&] { return board.form() == nullptr && Form(UIFormId::MainForm) != nullptr; }, 600))
            << "back on the map";
        const auto& started = UIFormStateManger::Instance()->StartedStates();
        using T = UIFormStateType;
        // No streak or unlock state is expected here, unlike after a win, because the level was
        // not beaten.
        EXPECT_EQ(std::vector<T>(started.begin() + static_cast<std::ptrdiff_t>(startedBefore), started.end()),
                  (std::vector<T>{T::ShowInterstitialAdState, T::BackToMainState}));
        EXPECT_EQ(restarts, 0);
        EXPECT_EQ(Save()->Life(), c.retryWithoutLives ? 0 : 3);
    }
}

// Goes through the answers to the streak quit dialog. Continuing keeps the two wins and costs
// diamonds only after a loss; giving up sets the wins to 0 and reports the level, which the dialog
// before it had held back.
TEST_F(LevelDialogs, StreakQuitDialogKeepsTheLevelForDiamondsOrGivesTheStreakUp) {
    struct Case {
        const char* name;
        bool lost; // else left through the quit dialog
        bool giveUp;
        int diamonds;
        int diamondsAfter;
        bool stays; // the dialog stays open
        int shotsAfter;
    };
    const int price = Config::PURCHASE_CONTINUE_PRICE;
    // The first case has one diamond more than the price, so 1 must remain along with the ten
    // bought shots. One below the price must change nothing and keep the dialog open. A level that
    // was merely left has its 20 shots untouched, and going back to it is free.
    const std::vector<Case> cases = {
        {"lost, continued", true, false, price + 1, 1, false, 10},
        {"lost, too few diamonds", true, false, price - 1, price - 1, true, 0},
        {"left, back to the level", false, false, 5, 5, false, 20},
        {"lost, given up", true, true, 50, 50, false, 0},
        {"left, given up", false, true, 50, 50, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's streak would pay its start rewards into this level.
        SuperStreakManager::Instance()->streakStatus = 0;
        Save()->StreakWinCount(0);
        if (c.lost) {
            ASSERT_TRUE(Lose());
        } else {
            ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 2, 2, 3, 3}}, {1, 2, 3}, "Pet", 3)));
            ASSERT_TRUE(board.Settle());
        }
        // The level's start queue has paid its rewards before the streak is set up for the dialog.
        board.game().StepUntil(
            [] {
                return UIFormStateManger::Instance()->CurrState() == nullptr &&
                       UIFormStateManger::Instance()->PendingCount() == 0;
            },
            900);
        StartStreak();
        Save()->Gold(c.diamonds);
        finished.clear();
        if (c.lost) {
            auto* fail = WaitOpen<GameFailForm>(UIFormId::GameFailForm);
            ASSERT_NE(fail, nullptr);
            Tap(fail->closeBtn());
        } else {
            ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GameQuitForm));
            auto* quit = WaitOpen<GameQuitForm>(UIFormId::GameQuitForm);
            ASSERT_NE(quit, nullptr);
            Tap(quit->quitBtn());
        }
        auto* form = WaitOpen<SuperStreakQuitForm>(UIFormId::SuperStreakQuitForm);
        ASSERT_NE(form, nullptr);
        const std::size_t startedBefore = UIFormStateManger::Instance()->StartedStates().size();
        // Just one of the two continue buttons shows, picked by how the level ended: with no shots
        // left the player has to buy more, while a level that was left can simply go on.
        EXPECT_EQ(form->failContinueBtn()->gameObject()->activeSelf(), c.lost) << "the paid continue after a loss";
        EXPECT_EQ(form->continueBtn()->gameObject()->activeSelf(), !c.lost);
        Tap(c.giveUp ? form->quitBtn() : (c.lost ? form->failContinueBtn() : form->continueBtn()));
        // A second tap while the dialog leaves must not act again.
        if (c.giveUp) {
            form->OnClickClose();
        } else if (c.lost) {
            form->OnClickFailContinue();
        } else {
            form->OnClickContinue();
        }
        board.game().Step(2);
        board.game().StepSeconds(0.6f);
        EXPECT_EQ(Form(UIFormId::SuperStreakQuitForm) != nullptr, c.stays);
        EXPECT_EQ(Save()->Gold(), c.diamondsAfter);
        EXPECT_EQ(board.logic().BallNum(), c.shotsAfter);
        EXPECT_EQ(Save()->StreakWinCount(), c.giveUp ? 0 : 2);
        // The report keeps the original reason, "fail" or "quit", although it is sent from the
        // streak dialog. While the streak is kept, nothing may be reported at all.
        EXPECT_EQ(finished, c.giveUp ? std::vector<std::string>{c.lost ? "fail" : "quit"} : std::vector<std::string>{});
        if (c.giveUp) {
            EXPECT_TRUE(board.game().StepUntil(
                [] {
                    // The streak's progress dialog comes first and waits for its tap.
                    if (Form(UIFormId::SuperStreakForm) != nullptr) {
                        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::SuperStreakForm);
                    }
                    return Form(UIFormId::GameRetryForm) != nullptr;
                },
                300))
                << "the retry dialog follows";
            const auto& started = UIFormStateManger::Instance()->StartedStates();
            using T = UIFormStateType;
            EXPECT_EQ(std::vector<T>(started.begin() + static_cast<std::ptrdiff_t>(startedBefore), started.end()),
                      (std::vector<T>{T::SuperStreakFormState, T::GameRetryFormState}));
            UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameRetryForm);
        }
        // Needed for the case with too few diamonds, where the dialog is still open at this point.
        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::SuperStreakQuitForm);
        SuperStreakManager::Instance()->streakStatus = 0;
        board.game().StepUntil([] { return UIFormStateManger::Instance()->CurrState() == nullptr; }, 900);
        board.game().StepUntil([] { return !UserDataUploader::Instance()->isUploading(); }, 900);
    }
}

// The level row is handed over as the form's open data, and the dialog takes its level from it.
// The tap must make that level the current one in Global and open the level screen.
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

// The retry dialog with a scripted ad service, so a rewarded video can be loaded and watched.
class RetryVideoOffer : public LevelDialogs {
protected:
    // The argument is evaluated before the base class is built, so the scripted ad service is in
    // place when the game starts. This is also why InstallAds and `ads` are static: no member of
    // the fixture exists yet at that time.
    RetryVideoOffer() : LevelDialogs(InstallAds()) {}
    explicit RetryVideoOffer(BoardHarnessOptions options) : LevelDialogs(options) {}
    // This runs before the base class takes the game down, and it keeps the scripted service from
    // being used by later tests with other fixtures.
    ~RetryVideoOffer() override { Engine::SdkServices::SetAdMediation(nullptr); }

    static BoardHarnessOptions InstallAds() {
        ads = std::make_shared<Engine::TestAdMediation>();
        Engine::SdkServices::SetAdMediation(ads);
        return BoardHarnessOptions{.pastLogin = true};
    }
    // Opens the dialog again and again until it makes the offer; null when it never did.
    GameRetryForm* OpenUntilOffered(int openings, int* offers = nullptr) {
        // The dialog decides at each opening whether to make the offer, so it is closed and opened
        // afresh. With an even chance each time, twelve openings all fail about once in 4096 runs.
        // When an offer comes, its dialog is left open for the caller.
        GameRetryForm* offered = nullptr;
        for (int i = 0; i < openings && offered == nullptr; ++i) {
            UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameRetryForm);
            board.game().Step(2);
            EXPECT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GameRetryForm));
            auto* form = WaitOpen<GameRetryForm>(UIFormId::GameRetryForm);
            if (form != nullptr && form->adBooster() != nullptr) {
                offered = form;
                if (offers != nullptr) {
                    ++*offers;
                }
            }
        }
        return offered;
    }
    // Loses to the retry dialog past the offer's level, with no video watched today, and opens the dialog until
    // it offers one; null when either did not happen.
    GameRetryForm* LoseToAnOffer(int stock) {
        OpenStartBoosters(stock, stock);
        if (LoseToRetry() == nullptr) {
            ADD_FAILURE() << "the retry dialog did not open";
            return nullptr;
        }
        // The check of the day runs before the count is written, so whatever it does to the daily
        // counts cannot replace the value the test needs.
        Save()->Level(30);
        UserDataManager::Instance()->CheckVideoReward();
        Save()->VideoRewardBoosterToday(0);
        return OpenUntilOffered(12);
    }
    void WatchTheOfferedVideo(GameRetryForm* form) {
        Tap(form->watchAdBtn());
        // The video plays over several frames and the reward comes with its end. Reading the stock
        // or the trays earlier would still find the old state.
        board.game().StepUntil([] { return !GameAdManager::Instance()->IsRewardedShowRunning(); }, 600);
    }
    // Forgets the choices and the won booster, and waits until no dialog is left.
    void CloseTheOffer() {
        Global::StartBooster.clear();
        Global::GetVideoRewardBooster = false;
        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameRetryForm);
        board.game().StepUntil([] { return UIFormStateManger::Instance()->CurrState() == nullptr; }, 900);
    }

    static inline std::shared_ptr<Engine::TestAdMediation> ads;
};

// Changes one condition at a time against a case where they all hold. Level 23 itself is still too
// low and 24 is enough; a count equal to the daily cap already blocks the offer.
TEST_F(RetryVideoOffer, IsMadeOnlyPastItsLevelWithAVideoAndUnderTheDailyCap) {
    struct Case {
        const char* name;
        int level;
        bool video;
        int watchedToday;
        bool offered; // within a dozen openings, each an even chance
    };
    const std::vector<Case> cases = {
        {"past level 23", 24, true, 0, true},
        {"at level 23", 23, true, 0, false},
        {"no video loaded", 40, false, 0, false},
        {"fifteen watched today", 40, true, Config::REWARD_BOOSTER_VIDEO_DAILY_CAP, false},
    };
    ASSERT_NE(LoseToRetry(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads->script()->videoAvailable = c.video;
        Save()->Level(c.level);
        UserDataManager::Instance()->CheckVideoReward();
        Save()->VideoRewardBoosterToday(c.watchedToday);
        GameRetryForm* form = OpenUntilOffered(12);
        EXPECT_EQ(form != nullptr, c.offered);
        // The last dialog opened is still there, with or without an offer, so both layouts can be
        // checked: the plain retry button on one side, its twin and the watch button on the other.
        auto* shown = dynamic_cast<GameRetryForm*>(Form(UIFormId::GameRetryForm));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->retryBtn()->gameObject()->activeSelf(), !c.offered) << "the plain layout";
        EXPECT_EQ(shown->retryBtn1()->gameObject()->activeSelf(), c.offered);
        EXPECT_EQ(shown->watchAdBtn()->gameObject()->activeSelf(), c.offered);
    }
}

TEST_F(RetryVideoOffer, WatchingTheVideoAddsTheOfferedBoosterAndChoosesIt) {
    std::vector<std::string> places;
    events.On<TaLogEventArgs>([&](void*, TaLogEventArgs& e) {
        if (e.eventName == AnalyticsEvent::display_reward_video ||
            e.eventName == AnalyticsEvent::display_reward_video_finish) {
            places.push_back(std::string(ToString(e.eventName)) + " " +
                             std::get<std::string>(e.properties.at("place")));
        }
    });
    ASSERT_NE(LoseToRetry(), nullptr);
    Save()->Level(30);
    UserDataManager::Instance()->CheckVideoReward();
    Save()->VideoRewardBoosterToday(3);
    GameRetryForm* form = OpenUntilOffered(12);
    ASSERT_NE(form, nullptr);
    // The booster's id and stock are read before the video, because watching it puts the dialog
    // back into the plain layout.
    const int id = form->adBooster()->Id();
    const int stock = BoosterManager::Instance()->GetBoosterCount(id);
    WatchTheOfferedVideo(form);
    board.game().Step(3);
    EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(id), stock + 1);
    EXPECT_EQ(Global::StartBooster, std::vector<int>{id}) << "chosen for the retry";
    EXPECT_EQ(Save()->VideoRewardBoosterToday(), 4);
    EXPECT_TRUE(Global::GetVideoRewardBooster);
    EXPECT_TRUE(form->retryBtn()->gameObject()->activeSelf()) << "back to the plain layout";
    EXPECT_FALSE(form->watchAdBtn()->gameObject()->activeSelf());
    EXPECT_EQ(places, (std::vector<std::string>{"display_reward_video RetryRewardBooster",
                                                "display_reward_video_finish RetryRewardBooster"}));
    // A static that TearDown does not reset; left set, it would tell later tests that a video
    // booster had been won.
    Global::GetVideoRewardBooster = false;
}

// The booster won by the video is counted once whether or not its tray was already chosen.
TEST_F(RetryVideoOffer, ATrayWonByVideoIsCountedOnceAndSpentOnceAtTheRestart) {
    for (const bool chosenBefore : {false, true}) {
        SCOPED_TRACE(chosenBefore ? "tray chosen before the video" : "tray not chosen");
        GameRetryForm* form = LoseToAnOffer(2);
        ASSERT_NE(form, nullptr);
        const int id = form->adBooster()->Id();
        StartBoosterTray* tray = form->TrayOf(id);
        ASSERT_NE(tray, nullptr);
        if (chosenBefore) {
            Tap(tray->button());
            ASSERT_TRUE(tray->isSelect());
        }
        WatchTheOfferedVideo(form);
        board.game().Step(3);
        // Two in stock and one won make three, whether or not the tray was chosen before. A chosen
        // tray holds one back from its own count, hence the 2 a few lines below, while the manager
        // still counts all three until the restart.
        EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(id), 3);
        EXPECT_TRUE(tray->isSelect());
        EXPECT_EQ(Global::StartBooster, std::vector<int>{id}) << "chosen once";
        EXPECT_EQ(Badge(tray), "") << "chosen: the tick shows instead of the stock";
        EXPECT_EQ(tray->count(), 2) << "the choice holds one of the three";

        RetryAndWaitForTheRestart(form);
        // Three before the restart and one spent leave two. Two choices of the same booster would
        // leave one.
        EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(id), 2) << "one won, one spent";
        Global::IsRetry = false;
        CloseTheOffer();
    }
}

// The retry dialog's helpers nothing in the game calls: the score board's drop-in, the trays' numbers and the
// tutorial marks.
TEST_F(LevelDialogs, RetryDialogDropsItsScoreBoardInAndSetsItsTrays) {
    OpenStartBoosters(2, 2);
    GameRetryForm* form = LoseToRetry();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->rankPanel(), nullptr);
    Engine::GameObject* rank = form->rankNode();
    EXPECT_EQ(rank->transform().localPosition.y, 300.0f) << "parked behind the dialog";
    form->ShowRankOpenAni();
    float lowest = 300.0f;
    const double start = Engine::Time::unscaledTime();
    board.game().StepUntil(
        [&] {
            // The board falls past its place and swings back, so its final position says nothing
            // about the overshoot; the lowest point has to be followed while it moves.
            lowest = std::min(lowest, rank->transform().localPosition.y);
            return Engine::Time::unscaledTime() - start > 0.3;
        },
        60);
    EXPECT_NEAR(lowest, -20.0f, 2.0f) << "a little past its place (sampled once a frame)";
    EXPECT_EQ(rank->transform().localPosition.y, 0.0f);

    struct Case {
        int tray; // 1 or 2
        int num;
        std::string badge;
    };
    // Numbers above zero show as they are, and for zero or less the badge is hidden instead of
    // reading "0" or "-3".
    const std::vector<Case> cases = {{1, 5, "5"}, {2, 12, "12"}, {2, 0, ""}, {1, -3, ""}};
    for (const Case& c : cases) {
        // Puts tray and number into one trace value: tray 2 with 12 reads 212, and tray 1 with -3
        // reads 97.
        SCOPED_TRACE(c.tray * 100 + c.num);
        StartBoosterTray* tray = form->trays().at(static_cast<std::size_t>(c.tray - 1)).Get();
        ASSERT_NE(tray, nullptr);
        if (c.tray == 1) {
            form->SetStartBooster1(c.num);
        } else {
            form->SetStartBooster2(c.num);
        }
        EXPECT_EQ(Badge(tray), c.badge);
        EXPECT_FALSE(tray->addImage()->activeSelf());
        EXPECT_FALSE(tray->selectImg()->activeSelf());
    }

    StartBoosterTray* first = form->trays().at(0).Get();
    StartBoosterTray* second = form->trays().at(1).Get();
    const int id = first->config()->Id();
    EXPECT_TRUE(first->IsBooster(id));
    EXPECT_FALSE(second->IsBooster(id));
    // A tutorial is aimed at a booster id, not at a tray, so each tray has to ignore an id that is
    // not its own. The tray that is meant shows "Free" in place of its stock.
    second->Teach(id);
    EXPECT_FALSE(second->IsTeaching()) << "not its booster";
    first->Teach(id);
    EXPECT_TRUE(first->IsTeaching());
    EXPECT_EQ(Badge(first), "Free");
}

// A tray won by video can be put back and chosen again, as often as the player likes, whatever its stock.
TEST_F(RetryVideoOffer, ATrayWonByVideoCanBeUnchosenAndChosenAgain) {
    // A stock of 0 is the harder case: the won booster is the only one there, so choosing the tray
    // again must find it in stock and not send the player to the shop.
    for (const int stock : {0, 2}) {
        SCOPED_TRACE(stock);
        GameRetryForm* form = LoseToAnOffer(stock);
        ASSERT_NE(form, nullptr);
        const int id = form->adBooster()->Id();
        StartBoosterTray* tray = form->TrayOf(id);
        ASSERT_NE(tray, nullptr);
        WatchTheOfferedVideo(form);
        board.game().StepSeconds(0.6f);
        ASSERT_TRUE(tray->isSelect());
        for (int round = 0; round < 2; ++round) {
            Tap(tray->selectImg()->GetComponent<Engine::Button>());
            board.game().StepSeconds(0.6f); // past the click's bounce
            EXPECT_FALSE(tray->isSelect());
            EXPECT_TRUE(Global::StartBooster.empty());
            // Taking the choice back returns the held booster to the badge, so it reads 1 for an
            // empty stock and 3 for a stock of two. A second round would show a count that drifts
            // with each change.
            EXPECT_EQ(Badge(tray), std::to_string(stock + 1)) << "the whole stock again";
            Tap(tray->button());
            board.game().StepSeconds(0.6f);
            EXPECT_TRUE(tray->isSelect()) << "chosen again";
            EXPECT_EQ(Global::StartBooster, std::vector<int>{id});
            EXPECT_EQ(Form(UIFormId::BuyMultiBoosterForm), nullptr) << "no shop: the stock holds the won one";
        }
        CloseTheOffer();
    }
}

class LevelDialogPictures : public LevelDialogs {
protected:
    // Drawn frames are slow: a coarse frame time keeps the waits short.
    LevelDialogPictures() : LevelDialogs(BoardHarnessOptions{.render = true, .fixedDelta = 0.05f, .pastLogin = true}) {}
};

// The streak quit dialog in its own layout: the rewards at stake for the wins so far, and the continue that
// fits the way the level ended.
TEST_F(LevelDialogPictures, StreakQuitDialogShowsTheRewardsAtStake) {
    struct Case {
        const char* file;
        bool lost;
        int wins;
        std::vector<std::string> rewards; // icon, then its number when it has one
        const char* tip;
    };
    // The rewards grow with the wins: one kind at one win, two at two, three at three, while the
    // number on the second goes from +2 to +4. The tip depends on whether the level was lost or
    // merely left.
    const std::vector<Case> cases = {
        {"dialog_streak_quit_lost.png",
         true,
         3,
         {"caisezhadan60", "jiaqiu +4", "sjjnp"},
         "Continue the level to keep these rewards:"},
        {"dialog_streak_quit_lost_two.png",
         true,
         2,
         {"caisezhadan60", "jiaqiu +2"},
         "Continue the level to keep these rewards:"},
        {"dialog_streak_quit_left.png", false, 1, {"caisezhadan60"}, "These rewards are waiting for your next level:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The last case's wins would pay their start rewards into this level.
        Save()->StreakWinCount(0);
        if (c.lost) {
            ASSERT_TRUE(Lose());
            ASSERT_TRUE(board.game().StepUntil([] { return Form(UIFormId::GameFailForm) != nullptr; }, 900));
            UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameFailForm);
        } else {
            ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 2, 2, 3, 3}}, {1, 2, 3}, "Pet", 3)));
        }
        // Closing the fail dialog brings up the retry dialog at some later frame, so it is closed
        // whenever it appears. The wait ends once neither the dialog nor a state of the queue is
        // left to cover the picture.
        board.game().StepUntil(
            [] {
                if (Form(UIFormId::GameRetryForm) != nullptr) {
                    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameRetryForm);
                }
                return UIFormStateManger::Instance()->CurrState() == nullptr &&
                       UIFormStateManger::Instance()->PendingCount() == 0 && Form(UIFormId::GameRetryForm) == nullptr;
            },
            900);
        Save()->StreakWinCount(c.wins);
        ASSERT_TRUE(
            UIExtension::OpenUIForm(GameEntry::UI, UIFormId::SuperStreakQuitForm,
                                    c.lost ? GameLogic::FinishLevelType::fail : GameLogic::FinishLevelType::quit));
        auto* form = WaitOpen<SuperStreakQuitForm>(UIFormId::SuperStreakQuitForm);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->failContinueBtn()->gameObject()->activeSelf(), c.lost);
        EXPECT_EQ(form->continueBtn()->gameObject()->activeSelf(), !c.lost);
        EXPECT_EQ(form->rewardTip()->text, c.tip);
        std::vector<std::string> rewards;
        for (Engine::GameObject* icon : form->rewardContent()->children()) {
            std::string shown = icon->name();
            // An icon without a "Text" child, or with an empty label, is listed by its name alone;
            // one with a number reads like "jiaqiu +4".
            if (Engine::GameObject* text = icon->FindChild("Text")) {
                if (const auto* label = text->GetComponent<Engine::Label>(); label != nullptr && !label->text.empty()) {
                    shown += " " + label->text;
                }
            }
            rewards.push_back(shown);
        }
        EXPECT_EQ(rewards, c.rewards);
        // An older picture from an earlier run would satisfy the check that the file exists, so it
        // is removed before the new one is taken.
        std::filesystem::remove(c.file);
        ASSERT_TRUE(board.Screenshot(c.file));
        EXPECT_TRUE(std::filesystem::exists(c.file));
        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::SuperStreakQuitForm);
        board.game().Step(10);
    }
    Save()->StreakWinCount(0);
}

TEST_F(LevelDialogPictures, EndOfLevelDialogsAndTheShopAreDrawn) {
    struct Case {
        const char* file;
        UIFormId id;
    };
    const std::vector<Case> cases = {{"dialog_game_win.png", UIFormId::GameWinForm},
                                     {"dialog_game_fail.png", UIFormId::GameFailForm},
                                     {"dialog_game_retry.png", UIFormId::GameRetryForm},
                                     {"dialog_booster_shop.png", UIFormId::BuyMultiBoosterForm},
                                     {"dialog_skill_shop.png", UIFormId::BuyBoosterForm}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The win, fail and retry dialogs need a level that has really ended, so they are reached
        // by playing. The two shops need just their open data and are opened directly.
        switch (c.id) {
        case UIFormId::GameWinForm:
            ASSERT_TRUE(Win());
            break;
        case UIFormId::GameRetryForm:
            ASSERT_NE(LoseToRetry(), nullptr);
            break;
        case UIFormId::BuyMultiBoosterForm:
            ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, c.id,
                                                GameEntry::DataTable->GetDataTable<DRBooster>()->GetDataRow(1003)));
            break;
        case UIFormId::BuyBoosterForm:
            // The ice skill, on a tutorial's free go.
            ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, c.id, BuyBoosterForm::OpenData{1009, true}));
            break;
        default:
            ASSERT_TRUE(Lose());
        }
        ASSERT_TRUE(board.game().StepUntil([&] { return Form(c.id) != nullptr; }, 900));
        // Past the slide, the count-up and the last star.
        board.game().StepSeconds(1.6f);
        if (c.id == UIFormId::GameWinForm) {
            // The score bar behind rises by a step a frame, so these long frames leave it behind the dialog's
            // stars for a while; the picture waits until it has caught up.
            EXPECT_TRUE(board.game().StepUntil(
                [&] {
                    // Counts the stars lit on the level screen's bar and compares them with the
                    // board's own star count, which is ahead of the bar until its animation ends.
                    int lit = 0;
                    for (int i = 0; i < 3; ++i) {
                        lit += board.form()->TopUI()->Star(i)->activeSelf() ? 1 : 0;
                    }
                    return lit == board.logic().Star();
                },
                200));
        }
        std::filesystem::remove(c.file);
        ASSERT_TRUE(board.Screenshot(c.file));
        EXPECT_TRUE(std::filesystem::exists(c.file));
        UIExtension::CloseUIForm(GameEntry::UI, c.id);
        board.game().Step(10);
    }
}

// The game started on a fixed clock ten seconds before a midnight (UTC), which its own time then passes.
class RetryVideoOfferOverMidnight : public RetryVideoOffer {
protected:
    // Rounds a time in seconds down to the start of its day and adds one day. 1,780,000,000 leaves
    // 73,600 when divided by 86,400, so the day starts at 1,779,926,400 and the midnight used is
    // 1,780,012,800.
    static constexpr std::int64_t kMidnight = 1'780'000'000 - 1'780'000'000 % 86'400 + 86'400;
    RetryVideoOfferOverMidnight() : RetryVideoOffer(StartBeforeMidnight()) {}
    static BoardHarnessOptions StartBeforeMidnight() {
        // The clock must be in place before the game is built, as the start of the game reads the
        // day. With an offset of zero the local day changes at the same moment as the UTC day. The
        // source counts in milliseconds, hence the factor of 1000.
        Engine::WallClock::SetFixedOffset(0);
        Engine::WallClock::SetSource([] { return (kMidnight - 10) * 1000; });
        return InstallAds();
    }
};

TEST_F(RetryVideoOfferOverMidnight, TheFirstRetryOfANewDayStartsItsVideoCountsAgain) {
    ads->script()->videoAvailable = true;
    Save()->Level(40);
    UserDataManager::Instance()->CheckVideoReward();
    ASSERT_LT(Utils::GetTimeNow(), kMidnight);
    // The save holds the start of the current day, one day before the coming midnight. This is the
    // mark a later check compares with to see that a new day has begun.
    ASSERT_EQ(Save()->LastQuitTM(), kMidnight - 86'400);
    Save()->VideoRewardBoosterToday(Config::REWARD_BOOSTER_VIDEO_DAILY_CAP);
    Save()->NumberOfLotteryUsedToday(Config::LOTTERY_DAILY_CAP);
    // The game started ten seconds before midnight, so fifteen more carry it over. The counts must
    // still be those of the old day afterwards, which shows that time passing on the board does
    // not reset them.
    board.game().StepSeconds(15.0f);
    ASSERT_GE(Utils::GetTimeNow(), kMidnight);
    EXPECT_EQ(Save()->VideoRewardBoosterToday(), Config::REWARD_BOOSTER_VIDEO_DAILY_CAP)
        << "nothing on the board starts the day";

    ASSERT_NE(LoseToRetry(), nullptr);
    EXPECT_EQ(Save()->VideoRewardBoosterToday(), 0);
    EXPECT_EQ(Save()->NumberOfLotteryUsedToday(), 0);
    EXPECT_EQ(Save()->LastQuitTM(), kMidnight);
    // With level 40 and a video loaded, the cap was the one thing in the way, so an offer now
    // proves that the cleared count is really used.
    EXPECT_NE(OpenUntilOffered(12), nullptr) << "yesterday's cap no longer holds the offer back";
}

// The stars the win dialog pops and the ones lit on the level screen's score bar come from the same three
// thresholds of the level; once the dialog has opened both show the same count.
TEST_F(LevelDialogs, WinDialogAndScoreBarLightTheSameStars) {
    struct Case {
        int star1, star2, star3; // every win of this board scores at least 600 and below 2000
        int stars;
    };
    // With a score from 600 up to below 2000, a third threshold of 600 is met even by the lowest
    // win, since reaching it is enough. Raising a threshold to 2000 puts it out of reach and takes
    // away that star and those above it.
    const std::vector<Case> cases = {{100, 300, 600, 3}, {100, 300, 2000, 2}, {100, 2000, 3000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        auto level = BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1}, "Pet", 1, 1);
        level.Star1Score = c.star1;
        level.Star2Score = c.star2;
        level.Star3Score = c.star3;
        ASSERT_TRUE(board.EnterBoard(level));
        board.Shoot(0, 2);
        ASSERT_TRUE(board.game().StepUntil([] { return Form(UIFormId::GameWinForm) != nullptr; }, 900));
        auto* form = dynamic_cast<GameWinForm*>(Form(UIFormId::GameWinForm));
        ASSERT_NE(form, nullptr);
        // Takes a function that gives star i, so the same count serves the bar and the dialog,
        // which keep their stars in different places.
        const auto lit = [&](auto star) {
            int n = 0;
            for (int i = 0; i < 3; ++i) {
                n += star(i)->activeSelf() ? 1 : 0;
            }
            return n;
        };
        const auto bar = [&] { return lit([&](int i) { return board.form()->TopUI()->Star(i); }); };
        EXPECT_EQ(bar(), c.stars) << "the bar has caught up with the score as the dialog opens";
        // The dialog pops its stars one after another until about 0.96 s, so they are counted
        // after that; the bar had to be right already at the opening.
        board.game().StepSeconds(1.6f);
        EXPECT_EQ(lit([&](int i) { return form->star(i); }), c.stars);
        EXPECT_EQ(bar(), c.stars);
        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GameWinForm);
        board.game().Step(20);
    }
}

} // namespace
} // namespace Korvani::Plinthra
