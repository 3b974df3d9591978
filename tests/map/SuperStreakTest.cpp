/*
 * Runs the streak event through its whole life on a clock the tests set by hand: start, counted
 * wins, end, cool-down and the next start, then its progress dialog and its notice on the map. The
 * time lives in g_now, which the clock source reads at each call, so assigning it moves the game's
 * time at once. A test's launches share one data folder, and each scope's end closes the game, so
 * the next scope is a restart that knows only what was saved. After a change of level or time, the
 * manager tests call InitSuperStreak to have the state worked out again.
 */
#include "support/MapPlayer.h"

#include "board/GameLogic.h"
#include "forms/UIExtension.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/Utils.h"
#include "map/MainForm.h"
#include "map/SuperStreakForm.h"
#include "map/SuperStreakManager.h"
#include "map/SuperStreakStartForm.h"
#include "platform/core/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Korvani::Plinthra;
using Plinthra::Test::BoardHarness;
using Plinthra::Test::GameHarness;

namespace {

constexpr std::int64_t kStart = 1'780'000'000; // the event's first day
constexpr std::int64_t kHour = 3600;
// In seconds, while the clock source returns it times 1000. It has to be a global because the
// source lambdas capture nothing.
std::int64_t g_now = kStart;

// Asks the manager anew at each call, so no pointer from an earlier launch is carried into the
// next one.
std::shared_ptr<UserData> Save() {
    return UserDataManager::Instance()->GetUserData();
}

// One launch of the game on the fixed clock, in a data folder kept between launches.
struct FixedClock {
    // The time is set before the source that reads it. There is no destructor, so the source stays
    // in place when the object goes, as it does when the map test's launch helper returns.
    explicit FixedClock(std::int64_t at) {
        g_now = at;
        Engine::WallClock::SetSource([] { return g_now * 1000; });
    }
};
struct Launch {
    // Members are built in declaration order, so the clock is set before the board harness starts
    // the game, and the body then sets it a second time.
    Launch(const std::filesystem::path& dir, std::int64_t at) : clock(at), board({}, dir) {
        // The harness's own start-up put the device clock back.
        Engine::WallClock::SetSource([] { return g_now * 1000; });
    }
    SuperStreakManager& streak() { return *SuperStreakManager::Instance(); }
    FixedClock clock;
    BoardHarness board;
};

// A first clear of a level above the event's start level, played through the board.
void FirstClear(BoardHarness& board, int level) {
    // A fatal assertion leaves only this helper, not the calling test, so callers check the win
    // count themselves.
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1}, "Pet", 1, 1)));
    // The small fixture board stands in for the real level: its number is put in place after the
    // board is entered and before the winning shot, so the win counts for this level.
    Global::Level = level;
    board.Shoot(0, 2);
    ASSERT_TRUE(board.game().StepUntil([] { return Global::GameStatus == GameEndType::GameWin; }, 600));
    // Lets the game run on a little after the win before the caller reads the save or opens a
    // dialog.
    board.game().StepSeconds(0.7f);
}

// Opens nothing itself: it steps the game up to 60 times until the form is there and is a T. The
// result of StepUntil is dropped because a null form says the same.
template <class T> T* OpenForm(GameHarness& game, UIFormId id) {
    T* form = nullptr;
    game.StepUntil([&] { return (form = dynamic_cast<T*>(UIExtension::GetUIForm(GameEntry::UI, id))) != nullptr; }, 60);
    return form;
}

// Expected texts come from the language table by id, so the tests do not depend on the wording.
std::string Text(int id) {
    return UtilityToolsComponent::ReadLanguageconfig(id);
}

} // namespace

TEST(SuperStreak, AnEventStartsPastLevelThirtyCountsFirstClearsEndsAndCoolsDownAcrossRestarts) {
    // The data folder sits inside the temporary one, which is why the clean-up at the end removes
    // its parent.
    const auto dir = GameHarness::MakeTempDir("plinthra-streak") / "data";
    // The length is chosen when the event starts, so it is carried out of the first launch for the
    // later ones to reckon with.
    std::int32_t coolDown = 0;
    {
        Launch run(dir, kStart);
        ASSERT_TRUE(run.board.ready());
        Save()->Level(30);
        run.streak().InitSuperStreak();
        EXPECT_EQ(run.streak().Status(), SuperStreakState::NoStreak) << "level 30 has no event";
        EXPECT_FALSE(run.streak().FirstStreakTriggered());

        Save()->Level(31);
        // A leftover count, planted to show that starting an event sets it back to 0.
        Save()->StreakWinCount(5);
        run.streak().InitSuperStreak();
        EXPECT_EQ(run.streak().Status(), SuperStreakState::StartSuperStreak);
        EXPECT_EQ(Save()->SuperStreakStartTM(), kStart);
        EXPECT_EQ(Save()->StreakWinCount(), 0);
        coolDown = Save()->SuperStreakWaitTM();
        // The cool-down is 3 or 4 whole days, 259200 or 345600 seconds. Both are accepted, and the
        // later steps use whichever was drawn.
        EXPECT_TRUE(coolDown == 3 * 86400 || coolDown == 4 * 86400) << coolDown;

        // The start notice (its state marks the event as told).
        run.streak().Status(SuperStreakState::InSuperStreak);
        ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::SuperStreakStartForm).has_value());
        auto* notice = OpenForm<SuperStreakStartForm>(run.board.game(), UIFormId::SuperStreakStartForm);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->tip1()->text, "- " + Text(TextId::kStreakStartRule1));
        notice->OnClickShow();
        auto* progress = OpenForm<SuperStreakForm>(run.board.game(), UIFormId::SuperStreakForm);
        ASSERT_NE(progress, nullptr) << "OK leads on to the progress dialog";
        run.board.game().StepSeconds(1.0f);
        EXPECT_EQ(progress->currentNum()->text, "0");
        EXPECT_NEAR(progress->progressFill(), 0.0f, 1e-4);
        // With no wins the bar is empty, but the cat still stands at 0.1 and not at 0.
        EXPECT_NEAR(progress->catProgress(), 0.1f, 1e-4);
        progress->Close(true);
        run.board.game().Step(2);

        // The save is at level 31 and the board is won as level 35, a first clear, so the count
        // goes from 0 to 1.
        FirstClear(run.board, 35);
        EXPECT_EQ(Save()->StreakWinCount(), 1);
        // A replay of the same level wins nothing more.
        ASSERT_TRUE(run.board.Restart());
        run.board.game().StepSeconds(0.3f);
        run.board.Shoot(0, 2);
        ASSERT_TRUE(run.board.game().StepUntil([] { return Global::GameStatus == GameEndType::GameWin; }, 600));
        EXPECT_EQ(Save()->StreakWinCount(), 1);
    }
    {
        // A day later the event still runs, without a new notice; its wins are kept.
        Launch run(dir, kStart + 24 * kHour);
        ASSERT_TRUE(run.board.ready());
        run.streak().InitSuperStreak();
        EXPECT_EQ(run.streak().Status(), SuperStreakState::InSuperStreak);
        EXPECT_EQ(Save()->StreakWinCount(), 1);
        // 24 of the 48 hours have gone, so 24 remain, which is 86400 seconds.
        EXPECT_EQ(SuperStreakManager::Remaining(Save()->SuperStreakStartTM(), g_now), 24 * kHour);

        // A clock set back does not lengthen the event beyond its 48 hours.
        g_now = kStart - 10 * kHour;
        // The clock now stands 10 hours before the start. Plain subtraction would give 58 hours
        // left; the result is held at 48.
        EXPECT_EQ(SuperStreakManager::Remaining(Save()->SuperStreakStartTM(), g_now), Config::SUPER_STREAK_TM);
        run.streak().InitSuperStreak();
        EXPECT_EQ(Save()->SuperStreakStartTM(), kStart) << "nor restart it";
        // Put back before the scope ends, so the game closes at the second day's time and not at
        // one before the event.
        g_now = kStart + 24 * kHour;
    }
    // 72 hours after the start is 24 hours past the event's end.
    const std::int64_t restart = kStart + 72 * kHour;
    {
        // The event ended while the game was closed: it is stopped within the first second.
        Launch run(dir, restart);
        ASSERT_TRUE(run.board.ready());
        (void)run.streak();
        // InitSuperStreak is not called before the checks below, so the stop has to come from the
        // running game itself.
        run.board.game().StepSeconds(1.1f);
        EXPECT_EQ(Save()->SuperStreakStartTM(), -1);
        // The cool-down is dated from the moment the stop was noticed, not from the event's own
        // end 24 hours earlier.
        EXPECT_EQ(Save()->SuperStreakWaitStartTM(), restart);
        EXPECT_EQ(Save()->StreakWinCount(), 0);
        run.streak().InitSuperStreak();
        EXPECT_EQ(run.streak().Status(), SuperStreakState::NoStreak);

        // The cool-down counts from the stop; a clock set back does not end it early or stretch it.
        g_now = restart - 100 * kHour;
        run.streak().InitSuperStreak();
        EXPECT_EQ(run.streak().Status(), SuperStreakState::NoStreak);
        // One second short of the cool-down still counts as waiting. The next launch, at exactly
        // its length, starts a new event, so the two pin the boundary to the second.
        g_now = restart + coolDown - 1;
        run.streak().InitSuperStreak();
        EXPECT_EQ(run.streak().Status(), SuperStreakState::NoStreak);
    }
    {
        Launch run(dir, restart + coolDown);
        ASSERT_TRUE(run.board.ready());
        run.streak().InitSuperStreak();
        EXPECT_EQ(run.streak().Status(), SuperStreakState::StartSuperStreak) << "a new event after the cool-down";
        EXPECT_EQ(Save()->SuperStreakStartTM(), restart + coolDown);
    }
    // With an error code, remove_all reports a failure instead of throwing, so a folder that
    // cannot be removed does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir.parent_path(), ec);
}

TEST(SuperStreak, TheProgressDialogAfterAWinFillsTheBarToTheNewCount) {
    const auto dir = GameHarness::MakeTempDir("plinthra-streak-form") / "data";
    {
        Launch run(dir, kStart);
        ASSERT_TRUE(run.board.ready());
        Save()->Level(34);
        run.streak().InitSuperStreak();
        run.streak().Status(SuperStreakState::InSuperStreak);
        // Set after InitSuperStreak, because starting an event resets the count to 0. The first
        // clear below then makes it 2.
        Save()->StreakWinCount(1);
        FirstClear(run.board, 35);
        ASSERT_EQ(Save()->StreakWinCount(), 2);

        ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::SuperStreakForm, std::any(false)).has_value());
        auto* form = OpenForm<SuperStreakForm>(run.board.game(), UIFormId::SuperStreakForm);
        ASSERT_NE(form, nullptr);
        // Each win is worth a third of the bar. OpenForm returns as soon as the form is found, so
        // this reads the fill before it has moved from 1/3; after 1.5 seconds it stands at 2/3.
        EXPECT_NEAR(form->progressFill(), 1.0f / 3.0f, 1e-4) << "the bar starts at the count before the win";
        run.board.game().StepSeconds(1.5f);
        EXPECT_NEAR(form->progressFill(), 2.0f / 3.0f, 1e-4);
        EXPECT_NEAR(form->catProgress(), 2.0f / 3.0f, 1e-4);
        // The lights count from 0 and only the one for the current count is on: two wins light
        // number 1.
        EXPECT_FALSE(form->light(0)->activeSelf());
        EXPECT_TRUE(form->light(1)->activeSelf());
        EXPECT_FALSE(form->light(2)->activeSelf());
        EXPECT_EQ(form->des()->text, Text(TextId::kStreakWonDescription));
        EXPECT_EQ(form->currentNum()->text, "2");
        // Worked out from the same clock and formatted by the same helper, so the label can be
        // compared as text. The 60-second margin keeps this check off an exact second.
        const std::int32_t left = SuperStreakManager::Remaining(Save()->SuperStreakStartTM(), Utils::GetTimeNow());
        EXPECT_GT(left, Config::SUPER_STREAK_TM - 60);
        EXPECT_EQ(form->time()->text, Utils::TimeSecondsFormatHmsMore(left));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir.parent_path(), ec);
}

// The player's own road: a save past level 30 comes to the map, whose queued start notice opens by itself
// once and only once; its close leaves the map with the streak's icon counting down.
TEST(SuperStreak, TheMapGreetsASavePastLevelThirtyWithTheStartNoticeOnce) {
    const auto dir = GameHarness::MakeTempDir("plinthra-streak-map") / "data";
    Plinthra::Test::HarnessOptions options;
    options.dataDir = dir;
    // Keeps the folder when a harness goes, so that the next launch finds the save.
    options.keepDataDir = true;
    const auto launch = [&](std::int64_t at) {
        FixedClock clock(at);
        auto h = std::make_unique<GameHarness>(options);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a lambda that returns a
        // value.
        EXPECT_TRUE(Plinthra::Test::PlayFromTheLoginScreen(*h)) << Plinthra::Test::ShownForms();
        return h;
    };
    // No map, no button and a hidden button all count as not shown, so this can be asked at any
    // moment.
    const auto streakShown = [] {
        const MainForm* map = Plinthra::Test::Map();
        return map != nullptr && map->StreakBtn() != nullptr && map->StreakBtn()->gameObject()->activeInHierarchy();
    };
    {
        auto h = launch(kStart - kHour);
        ASSERT_TRUE(Plinthra::Test::ReadTheStory(*h)) << Plinthra::Test::ShownForms();
        h->StepSeconds(1.5f);
        EXPECT_FALSE(streakShown()) << "no event below level 31";
        Save()->Level(31);
        // The new level has to be in the save before the next launch reads it, so the game is
        // closed in order: the window, one step to act on that, then the shutdown.
        h->CloseWindow();
        h->Step();
        h->Shutdown();
    }
    {
        auto h = launch(kStart);
        ASSERT_TRUE(h->StepUntil([] { return Plinthra::Test::OnTop("SuperStreakStartForm"); }, 300))
            << Plinthra::Test::ShownForms();
        EXPECT_EQ(SuperStreakManager::Instance()->Status(), SuperStreakState::InSuperStreak)
            << "the notice tells the player";
        EXPECT_EQ(Save()->SuperStreakStartTM(), kStart);
        h->StepSeconds(1.0f);
        auto* notice =
            dynamic_cast<SuperStreakStartForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::SuperStreakStartForm));
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(Plinthra::Test::TapWhereShown(*h, notice->closeBtn()->gameObject()));
        ASSERT_TRUE(h->StepUntil([] { return Plinthra::Test::OnTop("MainForm"); }, 300))
            << Plinthra::Test::ShownForms();
        h->StepSeconds(1.5f);
        EXPECT_TRUE(streakShown());
        h->CloseWindow();
        h->Step();
        h->Shutdown();
    }
    {
        // The next start finds the event running: its icon, and no second notice, also once the third
        // start's connect prompt has gone and the notice's turn in the queue came.
        auto h = launch(kStart + kHour);
        ASSERT_TRUE(h->StepUntil([] { return Plinthra::Test::OnTop("ConnectFacebookForm"); }, 300))
            << Plinthra::Test::ShownForms();
        h->StepSeconds(1.0f);
        h->PressKey(Engine::Key::Back);
        // Time enough for a second notice to come up if one were queued; it would then be on top
        // instead of the map.
        h->StepSeconds(3.0f);
        EXPECT_TRUE(Plinthra::Test::OnTop("MainForm")) << Plinthra::Test::ShownForms();
        EXPECT_EQ(SuperStreakManager::Instance()->Status(), SuperStreakState::InSuperStreak);
        EXPECT_TRUE(streakShown());
        // One hour in, 47:00:00 is left at launch. The prefix accepts 46:59:50 to 46:59:59, so the
        // label must have begun to count down, by ten seconds at most.
        EXPECT_TRUE(Plinthra::Test::Map()->StreakTimeLabel()->text.starts_with("46:59:5"))
            << Plinthra::Test::Map()->StreakTimeLabel()->text;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir.parent_path(), ec);
}
