/*
 * Runs the real popup state classes through the queue and checks that each one ends and lets the
 * next one start. Behind the state under test a follower is pushed; since the queue keeps push
 * order, the follower entering proves that the state before it has ended. States that wait are
 * released by firing their end event by hand, the others must end unaided. The first test covers
 * plain waiting and ending, the second covers states that look at the save, the level tables and
 * global play values before asking for a form.
 */
#include "FormsWorld.h"

#include "board/GameLogic.h"
#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "frame/Global.h"
#include "frame/datatable/DRGuide.h"
#include "frame/datatable/DRLevel.h"
#include "frame/procedure/ProcedureMain.h"
#include "levelscreens/BoosterUnlockFormState.h"
#include "levelscreens/EnterFormState.h"
#include "levelscreens/GameRetryFormState.h"
#include "levelscreens/GraphTeachFormState.h"
#include "levelscreens/HavingFunFormState.h"
#include "levelscreens/InitMoveBubblesUpState.h"
#include "levelscreens/LevelScreenEvents.h"
#include "levelscreens/ProcessStartBoostersState.h"
#include "levelscreens/TargetFormState.h"
#include "levelscreens/TextTeachFormState.h"
#include "map/LotteryFormState.h"
#include "map/MainLockNodeState.h"
#include "map/MainRefreshAchievementState.h"
#include "map/MainRefreshUserPosState.h"
#include "map/MapEvents.h"
#include "map/SuperStreakFormState.h"
#include "map/SuperStreakManager.h"
#include "map/SuperStreakStartFormState.h"
#include "platform/framework/DataTableFormat.h"
#include "platform/framework/Procedure.h"
#include "playerdata/UserDataManager.h"
#include "services/ads/ShowInterstitialAdState.h"
#include "services/ads/WatchVideoFormState.h"
#include "services/social/ConnectFacebookFormState.h"

#include <gtest/gtest.h>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;

namespace {

// A value that no case uses as its own type, so the follower's registration and key cannot collide
// with those of the state under test.
constexpr auto kFollower = static_cast<UIFormStateType>(99);
// Set to 0 before each case; exactly 1 afterwards means that the queue reached the follower once.
int g_followerEntered = 0;

// Releases itself inside Enter, so it needs no event and leaves the queue empty for the next case.
class FollowerState : public UIFormState {
public:
    void Enter(const std::any&) override {
        ++g_followerEntered;
        Release();
    }
    void Exit() override { Release(); }
};

// Wraps the class in a factory that builds a new object per call, so the case tables can name a
// class without creating a state up front.
template <class State> UIFormStateManger::Factory Make() {
    return [] { return std::make_unique<State>(); };
}

struct Case {
    UIFormStateType type;
    UIFormStateManger::Factory factory;
    std::any userData;
    // Fires the event the state waits for; none when the state's form is not there and it must end at once.
    void (*end)();
};

// A template rather than a capturing lambda, so that its address fits the plain function pointer
// in the case tables, with one instance per event type.
template <class E> void FireEnd() {
    Framework::Events()->Fire(nullptr, E::Acquire());
}

// The procedure is added once and then just re-entered. The step after the change lets a frame run
// in the main procedure before the caller pushes anything.
void EnterMain(FormsWorld& world) {
    auto& procedures = GameEntry::Procedure->Manager();
    if (procedures.Get<ProcedureMain>() == nullptr) {
        procedures.Add(std::make_unique<ProcedureMain>());
    }
    procedures.ChangeState<ProcedureMain>();
    world.harness.Step(1);
}

// Level rows 4 (a picture tutorial) and 5 (asks how the game is going), and text tutorials of level 4 at its
// start (id 1) and at its first full skill (id 2), in place of the shipped ones.
void UseTutorialTables() {
    namespace F = Framework::TableFormat;
    std::vector<std::uint8_t> levels;
    // Level 4 gets a picture name and rate 0, level 5 gets no picture and rate 1, so each level
    // answers one kind of question with yes and the other with no.
    for (const auto& [id, image, rate] : {std::tuple{4, "teach_4", 0}, std::tuple{5, "", 1}}) {
        std::vector<std::uint8_t> row;
        // Fields are written without names, so their order and types have to match what DRLevel
        // reads. A column added there needs a write at the same place here.
        F::WriteInt(row, id);
        F::WriteInt(row, id);
        F::WriteString(row, "1_0_0");
        F::WriteInt(row, 1);
        F::WriteInt(row, 1);
        F::WriteString(row, image);
        F::WriteString(row, "");
        F::WriteInt(row, rate);
        F::WriteRecord(levels, row);
    }
    std::vector<std::uint8_t> guides;
    // Both tutorials belong to level 4 and differ in the trigger: id 1 has trigger 1 (level
    // start), id 2 has trigger 2 (first full skill).
    for (const auto& [id, trigger] : {std::pair{1, 1}, std::pair{2, 2}}) {
        std::vector<std::uint8_t> row;
        F::WriteInt(row, id);
        F::WriteInt(row, 4);
        F::WriteInt(row, 101301);
        F::WriteInt(row, trigger);
        F::WriteInt(row, 0);
        F::WriteString(row, "");
        F::WriteRecord(guides, row);
    }
    std::string error;
    // The parse error is appended to the failure message, so a row layout that no longer fits
    // shows up here and not as a puzzling result in a later case.
    EXPECT_TRUE(GameEntry::DataTable->CreateDataTable<DRLevel>()->ParseData(levels, &error)) << error;
    EXPECT_TRUE(GameEntry::DataTable->CreateDataTable<DRGuide>()->ParseData(guides, &error)) << error;
}

// The play's state that the cases change, put back afterwards.
class KeepPlayState {
public:
    // Runs after the test's world is gone when the object is declared before that world, because
    // locals are destroyed in reverse order. The values are written back even if an assertion
    // leaves the test early.
    ~KeepPlayState() {
        Global::Level = m_level;
        Global::GameType = m_type;
        Global::GameStatus = m_status;
        Global::IsRetry = m_retry;
        Global::GetVideoRewardBooster = m_video;
        // The streak manager lives in the run's scene: after the run there is none to put back.
        if (auto* streak = SuperStreakManager::Existing()) {
            streak->streakStatus = m_streak;
        }
        GameLogic::Instance()->FirstPass = m_firstPass;
    }

private:
    // The initialisers take the snapshot during construction, so the object has to exist before
    // the first case changes a value.
    int m_level = Global::Level;
    GameType m_type = Global::GameType;
    GameEndType m_status = Global::GameStatus;
    bool m_retry = Global::IsRetry;
    bool m_video = Global::GetVideoRewardBooster;
    // The 0 stands in when there is no manager yet. Reading through Existing avoids asking for an
    // instance before the run's scene is there.
    int m_streak = SuperStreakManager::Existing() != nullptr ? SuperStreakManager::Existing()->streakStatus : 0;
    bool m_firstPass = GameLogic::Instance()->FirstPass;
};

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

TEST(PopupStates, EveryStateEndsAndTheQueueMovesOn) {
    // Nine rows wait for an event and three end unaided. The event does not have to be named after
    // the state: MainLockNodeState is released by the close event of the episode start form.
    const Case cases[] = {
        {UIFormStateType::BoosterUnlockFormState, Make<BoosterUnlockFormState>(), 1001,
         &FireEnd<BoosterUnlockFormCloseEventArgs>},
        {UIFormStateType::TargetFormState, Make<TargetFormState>(), {}, &FireEnd<TargetFormCloseEventArgs>},
        {UIFormStateType::GameRetryFormState, Make<GameRetryFormState>(), {}, &FireEnd<GameRetryFormCloseEventArgs>},
        {UIFormStateType::EnterFormState, Make<EnterFormState>(), 3, &FireEnd<EnterFormCloseEventArgs>},
        {UIFormStateType::LotteryFormState, Make<LotteryFormState>(), {}, &FireEnd<LotteryFormCloseEventArgs>},
        {UIFormStateType::ConnectFacebookFormState, Make<ConnectFacebookFormState>(), {}, nullptr},
        {UIFormStateType::ShowInterstitialAdState, Make<ShowInterstitialAdState>(), true, nullptr},
        // With no opening scroll running there is nothing to wait for (the waiting is the level screen's test).
        {UIFormStateType::InitMoveBubblesUpState, Make<InitMoveBubblesUpState>(), {}, nullptr},
        {UIFormStateType::ProcessStartBoostersState,
         Make<ProcessStartBoostersState>(),
         {},
         &FireEnd<GameFormProcessStartBoostersEndEventArgs>},
        {UIFormStateType::MainLockNodeState, Make<MainLockNodeState>(), {}, &FireEnd<EpisodeStartFormCloseEventArgs>},
        {UIFormStateType::MainRefreshUserPosState,
         Make<MainRefreshUserPosState>(),
         {},
         &FireEnd<MainFormRefreshUserPosEndEventArgs>},
        {UIFormStateType::MainRefreshAchievementState,
         Make<MainRefreshAchievementState>(),
         {},
         &FireEnd<MainFormShowAchievementEndEventArgs>},
    };

    FormsWorld world;
    // These frames have to pass before the first push, because the save scheduler empties the
    // queue while the service kits start and would take the case with it.
    world.harness.Step(10);
    EnterMain(world);
    // The map answers its own states (the marker's walk, the toasts); here the test plays their end events.
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::MainForm);
    world.harness.Step(1);
    UIFormStateManger* queue = UIFormStateManger::Instance();
    UIFormStateManger::RegisterState(kFollower, [] { return std::make_unique<FollowerState>(); });
    // This is static data, which outlives a test, so it is reset here to make the result
    // independent of tests that ran earlier in the same program.
    ConnectFacebookFormState::ResetShownThisRun();

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(UIFormStateTypeName(c.type)));
        // Registration is static too, and the queue tests put probes under some of these types;
        // registering the real class here makes sure that the case runs against it.
        UIFormStateManger::RegisterState(c.type, c.factory);
        g_followerEntered = 0;
        // Taken before the push and compared at the end, so a state that shows the mask without
        // hiding it again is caught even if the count did not start at 0.
        const int masks = MaskForm::ShowCount();
        queue->PushState(c.type, c.userData);
        // Waits behind the case's state. If that state never released itself, the follower would
        // stay pending and the StepUntil below would give up.
        queue->PushState(kFollower);
        world.harness.Step(1);
        if (c.end != nullptr) {
            ASSERT_NE(queue->CurrState(), nullptr);
            EXPECT_EQ(queue->CurrState()->GetUIFormStateType(), c.type);
            // The first step starts the state; three more without an event show that it really
            // waits, and does not just need a few frames to finish.
            world.harness.Step(3);
            ASSERT_NE(queue->CurrState(), nullptr) << "it waits for its event";
            EXPECT_EQ(queue->CurrState()->GetUIFormStateType(), c.type) << "it waits for its event";
            c.end();
        }
        EXPECT_TRUE(world.harness.StepUntil([] { return g_followerEntered == 1; }, 10)) << "the queue stalled";
        EXPECT_EQ(queue->PendingCount(), 0u);
        EXPECT_EQ(MaskForm::ShowCount(), masks) << "the mask is left as it was";
    }
}

// The states that may show nothing: each one asks for its form (and records it in the save) only when its
// conditions hold, else it ends at once; either way the queue moves on.
TEST(PopupStates, ConditionalStatesShowOnlyWhenTheirConditionsHold) {
    struct Conditional {
        const char* name;
        UIFormStateType type;
        std::any userData;
        void (*arrange)(UserData&);
        int form; // the form id asked for; 0: none
        // Null when there is nothing to check. Although it receives the save, the video and streak
        // rows ignore it and look at globals, the touch state or the streak manager instead.
        bool (*recorded)(const UserData&);
        void (*end)(); // the form really opens and the state waits for this
    };
    // In these rows form is 0 exactly where end is null, and the loop relies on that pairing.
    // Global values are not reset between rows, so a row has to arrange whatever it depends on.
    const Conditional cases[] = {
        {"picture tutorial of a level that has one",
         UIFormStateType::GraphTeachFormState,
         {},
         [](UserData&) { Global::Level = 4; },
         131,
         [](const UserData& s) { return Contains(s.UserFinishedGraphTeach(), 4); },
         &FireEnd<GraphTeachFormCloseEventArgs>},
        {"picture tutorial already seen",
         UIFormStateType::GraphTeachFormState,
         {},
         [](UserData& s) {
             Global::Level = 4;
             // Marks level 4 as seen. The level and its picture are the same as in the row before,
             // so the finished list alone decides that nothing is shown.
             s.UserFinishedGraphTeach({4});
         },
         0,
         nullptr,
         nullptr},
        {"level without a picture tutorial",
         UIFormStateType::GraphTeachFormState,
         {},
         [](UserData&) { Global::Level = 5; },
         0,
         nullptr,
         nullptr},
        {"text tutorial at the level's start", UIFormStateType::TextTeachFormState, false,
         [](UserData&) { Global::Level = 4; }, 133,
         [](const UserData& s) { return s.UserFinishedTextTeach() == std::vector<std::int32_t>{1}; },
         &FireEnd<TextTeachEndEventArgs>},
        {"text tutorial at the first full skill", UIFormStateType::TextTeachFormState, true,
         [](UserData& s) {
             Global::Level = 4;
             // The start tutorial counts as seen. With user data true the state picks the one with
             // trigger 2 and appends its id, which turns {1} into {1, 2}.
             s.UserFinishedTextTeach({1});
         },
         133,
         [](const UserData& s) {
             return s.UserFinishedTextTeach() == std::vector<std::int32_t>{1, 2};
         },
         &FireEnd<TextTeachEndEventArgs>},
        {"text tutorials all seen", UIFormStateType::TextTeachFormState, true,
         [](UserData& s) {
             Global::Level = 4;
             // Id 1 is still unseen here, yet the list must stay {2}: with user data true the
             // state does not fall back to the start tutorial.
             s.UserFinishedTextTeach({2});
         },
         0, [](const UserData& s) { return s.UserFinishedTextTeach() == std::vector<std::int32_t>{2}; }, nullptr},
        {"rating prompt after a first play",
         UIFormStateType::HavingFunFormState,
         {},
         [](UserData& s) {
             Global::GameType = GameType::Play;
             // The state looks at the level just finished, one below the save's level: 6 leads to
             // row 5, whose rate is 1, so the form is asked for.
             s.Level(6);
         },
         135,
         nullptr,
         &FireEnd<HavingFunFormCloseEventArgs>},
        {"rating prompt after a replay",
         UIFormStateType::HavingFunFormState,
         {},
         [](UserData& s) {
             // Same level as in the row before; the game type alone makes the difference.
             Global::GameType = GameType::Replay;
             s.Level(6);
         },
         0,
         nullptr,
         nullptr},
        {"rating prompt after a level that does not ask",
         UIFormStateType::HavingFunFormState,
         {},
         [](UserData& s) {
             Global::GameType = GameType::Play;
             // One below 5 is row 4, whose rate is 0. Reading row 5 itself would wrongly show the
             // form, so this row also guards the step down by one.
             s.Level(5);
         },
         0,
         nullptr,
         nullptr},
        // No rewarded video is ever loaded in this build: the offer never shows, and its end resets the play.
        {"video offer on a retry",
         UIFormStateType::WatchVideoFormState,
         {},
         [](UserData& s) {
             s.Level(40);
             Global::IsRetry = true;
             Global::GetVideoRewardBooster = true;
             // The flags and touch are put in the opposite of the expected end values, so the
             // check below can pass only if the state's end really resets them.
             GameLogic::Instance()->DisableTouch();
         },
         0,
         [](const UserData&) {
             return !Global::IsRetry && !Global::GetVideoRewardBooster && GameLogic::Instance()->IsTouchEnabled();
         },
         nullptr},
        {"streak starts past its level",
         UIFormStateType::SuperStreakStartFormState,
         {},
         [](UserData& s) {
             SuperStreakManager::Instance()->streakStatus = 1;
             // Level 31 is the first past the limit of 30: the form is shown and the status moves
             // from 1 to 2. The next row sits on the limit and must keep status 1.
             s.Level(31);
         },
         138,
         [](const UserData&) { return SuperStreakManager::Instance()->streakStatus == 2; },
         &FireEnd<SuperStreakStartFormCloseEventArgs>},
        {"streak waits at its start level",
         UIFormStateType::SuperStreakStartFormState,
         {},
         [](UserData& s) {
             SuperStreakManager::Instance()->streakStatus = 1;
             s.Level(30);
         },
         0,
         [](const UserData&) { return SuperStreakManager::Instance()->streakStatus == 1; },
         nullptr},
        {"streak progress while it runs",
         UIFormStateType::SuperStreakFormState,
         {},
         [](UserData&) {
             SuperStreakManager::Instance()->streakStatus = 2;
             // A failed game shows the progress form while the status is 2, with no regard to
             // FirstPass, which this row leaves as it finds it.
             Global::GameStatus = GameEndType::GameFail;
         },
         140,
         nullptr,
         &FireEnd<SuperStreakFormCloseEventArgs>},
        {"streak progress after a won replay",
         UIFormStateType::SuperStreakFormState,
         {},
         [](UserData&) {
             SuperStreakManager::Instance()->streakStatus = 2;
             Global::GameStatus = GameEndType::GameWin;
             // Status 2 would allow the form; the win without a first pass is what holds it back.
             GameLogic::Instance()->FirstPass = false;
         },
         0,
         nullptr,
         nullptr},
        {"streak progress while the event is off",
         UIFormStateType::SuperStreakFormState,
         {},
         [](UserData&) {
             SuperStreakManager::Instance()->streakStatus = 0;
             Global::GameStatus = GameEndType::None;
         },
         0,
         nullptr,
         nullptr},
    };

    // Declared before the world on purpose: it takes its snapshot before start-up and puts the
    // values back after the world has been destroyed.
    KeepPlayState keep;
    FormsWorld world;
    world.harness.Step(10);
    EnterMain(world);
    UseTutorialTables();
    UIFormStateManger* queue = UIFormStateManger::Instance();
    UIFormStateManger::RegisterState(kFollower, [] { return std::make_unique<FollowerState>(); });
    // Other tests of this program put stand-ins under some of these types.
    UIFormStateManger::RegisterState(UIFormStateType::GraphTeachFormState, Make<GraphTeachFormState>());
    UIFormStateManger::RegisterState(UIFormStateType::TextTeachFormState, Make<TextTeachFormState>());
    UIFormStateManger::RegisterState(UIFormStateType::HavingFunFormState, Make<HavingFunFormState>());
    UIFormStateManger::RegisterState(UIFormStateType::WatchVideoFormState, Make<WatchVideoFormState>());
    UIFormStateManger::RegisterState(UIFormStateType::SuperStreakStartFormState, Make<SuperStreakStartFormState>());
    UIFormStateManger::RegisterState(UIFormStateType::SuperStreakFormState, Make<SuperStreakFormState>());
    std::vector<std::string> lines;
    // The handler writes into a local vector by reference, so it has to be unsubscribed before
    // that vector goes away.
    const int token = Engine::Log::Subscribe(
        [&lines](Engine::LogLevel, std::string_view, std::string_view text) { lines.emplace_back(text); });
    const auto asked = [&lines](int form) {
        // The trailing space ends the number: looking for form 13 would otherwise also match a
        // line about form 131.
        const std::string needle = "form " + std::to_string(form) + " ";
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(needle) != std::string::npos; });
    };

    for (const Conditional& c : cases) {
        SCOPED_TRACE(c.name);
        auto save = UserDataManager::Instance()->GetUserData();
        // Both lists are emptied before arrange runs, so that an id recorded by an earlier case
        // cannot suppress a tutorial in this one.
        save->UserFinishedGraphTeach({});
        save->UserFinishedTextTeach({});
        c.arrange(*save);
        // Cleared after arrange and before the push, so the search for requested forms sees
        // nothing from the previous case.
        lines.clear();
        g_followerEntered = 0;
        queue->PushState(c.type, c.userData);
        queue->PushState(kFollower);
        world.harness.Step(1);
        if (c.end != nullptr) {
            ASSERT_NE(queue->CurrState(), nullptr);
            EXPECT_EQ(queue->CurrState()->GetUIFormStateType(), c.type) << "it waits for its form";
            c.end();
        }
        EXPECT_TRUE(world.harness.StepUntil([] { return g_followerEntered == 1; }, 10)) << "the queue stalled";
        if (c.end != nullptr) {
            EXPECT_TRUE(FormsWorld::IsOpen(static_cast<UIFormId>(c.form)));
            // The test fired the close event itself, which ends the state but leaves the form
            // open. It is closed here so that it does not stay over the next case.
            UIExtension::CloseUIForm(FormsWorld::UI(), static_cast<UIFormId>(c.form));
        } else {
            // These rows have form 0, so the comparison is false for each id and none may turn up
            // in the log. That includes 132, which no row expects.
            for (int form : {131, 132, 133, 135, 138, 140}) {
                EXPECT_EQ(asked(form), form == c.form) << "form " << form;
            }
        }
        if (c.recorded != nullptr) {
            EXPECT_TRUE(c.recorded(*save));
        }
    }

    // A type that has no state class is dropped, and says so.
    lines.clear();
    queue->PushState(static_cast<UIFormStateType>(17));
    EXPECT_EQ(queue->PendingCount(), 0u);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("popup state type 17") != std::string::npos; }));
    Engine::Log::Unsubscribe(token);
}
