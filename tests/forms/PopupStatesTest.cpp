#include "FormsWorld.h"

#include "forms/MaskForm.h"
#include "forms/UIFormStateManger.h"
#include "frame/procedure/ProcedureMain.h"
#include "levelscreens/BoosterUnlockFormState.h"
#include "levelscreens/EnterFormState.h"
#include "levelscreens/GameFormInitBubbleMoveEventArgs.h"
#include "levelscreens/GameFormProcessStartBoostersEndEventArgs.h"
#include "levelscreens/GameRetryFormState.h"
#include "levelscreens/InitMoveBubblesUpState.h"
#include "levelscreens/ProcessStartBoostersState.h"
#include "levelscreens/TargetFormState.h"
#include "map/EpisodeStartFormCloseEventArgs.h"
#include "map/LotteryFormState.h"
#include "map/MainFormRefreshUserPosEndEventArgs.h"
#include "map/MainFormShowAchievementEndEventArgs.h"
#include "map/MainLockNodeState.h"
#include "map/MainRefreshAchievementState.h"
#include "map/MainRefreshUserPosState.h"
#include "platform/framework/Procedure.h"
#include "services/ads/ShowInterstitialAdState.h"
#include "services/social/ConnectFacebookFormState.h"

#include <gtest/gtest.h>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;

namespace {

constexpr auto kFollower = static_cast<UIFormStateType>(99);
int g_followerEntered = 0;

class FollowerState : public UIFormState {
public:
    void Enter(const std::any&) override {
        ++g_followerEntered;
        Release();
    }
    void Exit() override { Release(); }
};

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

template <class E> void FireEnd() {
    Framework::Events()->Fire(nullptr, E::Acquire());
}

} // namespace

TEST(PopupStates, EveryStateEndsAndTheQueueMovesOn) {
    const Case cases[] = {
        {UIFormStateType::BoosterUnlockFormState, Make<BoosterUnlockFormState>(), 1001, nullptr},
        {UIFormStateType::TargetFormState, Make<TargetFormState>(), {}, nullptr},
        {UIFormStateType::GameRetryFormState, Make<GameRetryFormState>(), {}, nullptr},
        {UIFormStateType::EnterFormState, Make<EnterFormState>(), 3, nullptr},
        {UIFormStateType::LotteryFormState, Make<LotteryFormState>(), {}, nullptr},
        {UIFormStateType::ConnectFacebookFormState, Make<ConnectFacebookFormState>(), {}, nullptr},
        {UIFormStateType::ShowInterstitialAdState, Make<ShowInterstitialAdState>(), true, nullptr},
        {UIFormStateType::InitMoveBubblesUpState,
         Make<InitMoveBubblesUpState>(),
         {},
         &FireEnd<GameFormInitBubbleMoveEventArgs>},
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
    world.harness.Step(10);
    auto& procedures = GameEntry::Procedure->Manager();
    if (procedures.Get<ProcedureMain>() == nullptr) {
        procedures.Add(std::make_unique<ProcedureMain>());
    }
    procedures.ChangeState<ProcedureMain>();
    world.harness.Step(1);
    UIFormStateManger* queue = UIFormStateManger::Instance();
    UIFormStateManger::RegisterState(kFollower, [] { return std::make_unique<FollowerState>(); });
    ConnectFacebookFormState::ResetShownThisRun();

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(UIFormStateTypeName(c.type)));
        UIFormStateManger::RegisterState(c.type, c.factory);
        g_followerEntered = 0;
        const int masks = MaskForm::ShowCount();
        queue->PushState(c.type, c.userData);
        queue->PushState(kFollower);
        world.harness.Step(1);
        if (c.end != nullptr) {
            ASSERT_NE(queue->CurrState(), nullptr);
            EXPECT_EQ(queue->CurrState()->GetUIFormStateType(), c.type);
            world.harness.Step(3);
            EXPECT_EQ(queue->CurrState()->GetUIFormStateType(), c.type) << "it waits for its event";
            c.end();
        }
        EXPECT_TRUE(world.harness.StepUntil([] { return g_followerEntered == 1; }, 10)) << "the queue stalled";
        EXPECT_EQ(queue->PendingCount(), 0u);
        EXPECT_EQ(MaskForm::ShowCount(), masks) << "the mask is left as it was";
    }
}
