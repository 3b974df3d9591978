/*
 * Pushes popup states into the shared queue and checks, frame by frame, what is pending, what has
 * entered and what is running. QueueWorld registers a probe under three state types and steps past
 * start-up. A probe writes its label to g_entered when its turn comes and, unless told to end at
 * once, leaves itself in g_running for the test to end by hand. Pushed states stay pending until
 * EnterMain has run; after that they start one per step.
 */
#include "FormsWorld.h"

#include "forms/UIFormStateManger.h"
#include "frame/procedure/ProcedureMain.h"
#include "platform/framework/Procedure.h"

#include <gtest/gtest.h>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;

namespace {

// A state that records its turn and ends when told to (or at once).
std::vector<std::string> g_entered;
// Plain pointers without ownership: the factory hands the state over as a unique_ptr, so an entry
// is of use only until that state has been released.
std::vector<UIFormState*> g_running;

class ProbeState : public UIFormState {
public:
    void Enter(const std::any&) override {
        // The label is the type name followed by the hash of the user data, or by nothing when
        // there is no hash: TargetFormState with true gives "TargetFormState1", EnterFormState
        // with 3 gives "EnterFormState3".
        g_entered.push_back(std::string(UIFormStateTypeName(GetUIFormStateType())) + HashOf(UserData()).value_or(""));
        // The pointer form of any_cast gives null for another type instead of throwing, so a row,
        // a number or no data keeps the probe running, and just a bool that is true ends it here.
        if (const bool* endAtOnce = std::any_cast<bool>(&UserData()); endAtOnce != nullptr && *endAtOnce) {
            Exit();
            return;
        }
        g_running.push_back(this);
    }
    void Exit() override { Release(); }
};

struct QueueWorld : FormsWorld {
    QueueWorld() {
        g_entered.clear();
        g_running.clear();
        for (auto type :
             {UIFormStateType::EnterFormState, UIFormStateType::TargetFormState, UIFormStateType::HavingFunFormState}) {
            UIFormStateManger::RegisterState(type, [] { return std::make_unique<ProbeState>(); });
        }
        // The save scheduler empties the queue when the service kits start; push after that.
        harness.Step(10);
        queue = UIFormStateManger::Instance();
    }
    void EnterMain() {
        auto& procedures = GameEntry::Procedure->Manager();
        if (procedures.Get<ProcedureMain>() == nullptr) {
            procedures.Add(std::make_unique<ProcedureMain>());
        }
        procedures.ChangeState<ProcedureMain>();
    }
    UIFormStateManger* queue = nullptr;
};

} // namespace

TEST(PopupQueue, DuplicatesAreDroppedOnlyWhilePending) {
    QueueWorld world;
    const Framework::DataRowBase* row = UIExtension::Row(1);
    ASSERT_NE(row, nullptr);
    world.queue->PushState(UIFormStateType::EnterFormState, row);
    world.queue->PushState(UIFormStateType::EnterFormState, row);
    world.queue->PushState(UIFormStateType::EnterFormState, 7);
    world.queue->PushState(UIFormStateType::BackToMainState);
    world.queue->PushState(UIFormStateType::BackToMainState);
    world.queue->PushState(static_cast<UIFormStateType>(17));
    // Five pushes of known types leave three entries: the row, the 7 and one back state. The sixth
    // push, type 17, has no registered state and adds nothing.
    EXPECT_EQ(world.queue->PendingCount(), 3u) << "same row twice, a different user data, the back state once";

    world.EnterMain();
    world.harness.Step(1);
    ASSERT_EQ(g_entered.size(), 1u);
    // The first state left the pending list when it started, which makes two. Its user data is not
    // a bool, so it is still running while the same row is accepted again as the third.
    world.queue->PushState(UIFormStateType::EnterFormState, row);
    EXPECT_EQ(world.queue->PendingCount(), 3u) << "the running state's key is free again";
}

TEST(PopupQueue, StatesWaitForMainThenStartOnePerFrameInPushOrder) {
    QueueWorld world;
    world.queue->PushState(UIFormStateType::TargetFormState, true);
    world.queue->PushState(UIFormStateType::HavingFunFormState, true);
    world.queue->PushState(UIFormStateType::EnterFormState, 3);
    world.harness.Step(5);
    EXPECT_TRUE(g_entered.empty()) << "nothing starts during start-up";

    world.EnterMain();
    world.harness.Step(1);
    EXPECT_EQ(g_entered, (std::vector<std::string>{"TargetFormState1"}));
    world.harness.Step(1);
    EXPECT_EQ(g_entered.size(), 2u) << "a state that ends in Enter lets the next start on the next frame";
    world.harness.Step(1);
    ASSERT_EQ(g_entered.size(), 3u);
    EXPECT_EQ(g_entered.back(), "EnterFormState3");
    EXPECT_NE(world.queue->CurrState(), nullptr);

    world.queue->PushState(UIFormStateType::TargetFormState, 9);
    world.queue->Clear();
    EXPECT_EQ(world.queue->PendingCount(), 0u);
    EXPECT_NE(world.queue->CurrState(), nullptr) << "Clear leaves the running state alone";
    g_running.back()->Exit();
    // Three more frames would be enough for the cleared TargetFormState to start if it were still
    // queued; g_entered staying at three shows that it is gone.
    world.harness.Step(3);
    EXPECT_EQ(world.queue->CurrState(), nullptr);
    EXPECT_EQ(g_entered.size(), 3u);
}

TEST(PopupQueue, BackToMainEndsAtOnceAndMayBeQueuedAgainWhileRunning) {
    QueueWorld world;
    world.EnterMain();
    world.queue->PushState(UIFormStateType::BackToMainState);
    world.harness.Step(1);
    EXPECT_EQ(world.queue->CurrState(), nullptr);
    EXPECT_EQ(world.queue->PendingCount(), 0u);
    world.queue->PushState(UIFormStateType::EnterFormState, 1);
    world.harness.Step(1);
    EXPECT_EQ(g_entered.size(), 1u);
}

TEST(PopupQueue, EveryStateTypeOfTheGameIsQueuedNotDropped) {
    const std::vector<UIFormStateType> types = {
        UIFormStateType::BoosterUnlockFormState,
        UIFormStateType::BackToMainState,
        UIFormStateType::TargetFormState,
        UIFormStateType::InitMoveBubblesUpState,
        UIFormStateType::GraphTeachFormState,
        UIFormStateType::ProcessStartBoostersState,
        UIFormStateType::WatchVideoFormState,
        UIFormStateType::TextTeachFormState,
        UIFormStateType::HavingFunFormState,
        UIFormStateType::MainLockNodeState,
        UIFormStateType::MainRefreshUserPosState,
        UIFormStateType::SuperStreakStartFormState,
        UIFormStateType::SuperStreakFormState,
        UIFormStateType::GameRetryFormState,
        UIFormStateType::LotteryFormState,
        UIFormStateType::EnterFormState,
        UIFormStateType::MainRefreshAchievementState,
        UIFormStateType::ConnectFacebookFormState,
        UIFormStateType::ShowInterstitialAdState,
    };
    FormsWorld world;
    // The save scheduler empties the queue when the service kits start; push after that.
    world.harness.Step(10);
    UIFormStateManger* queue = UIFormStateManger::Instance();
    ASSERT_NE(queue, nullptr);
    for (UIFormStateType type : types) {
        queue->PushState(type);
        // No frame is stepped between the pushes, so nothing can start and leave the list. The key
        // is built from empty user data, just as the push above carries none.
        EXPECT_TRUE(queue->HasPending(UIFormStateManger::KeyOf(type, {}))) << UIFormStateTypeName(type);
    }
}
