/*
 * Decides on entry whether to make the offer and otherwise ends at once. When the form does open,
 * its close event brings the state to Exit.
 */
#include "services/ads/WatchVideoFormState.h"

#include "board/GameLogic.h"
#include "frame/Config.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "platform/core/Random.h"
#include "playerdata/UserDataManager.h"
#include "services/ServiceEvents.h"
#include "services/ads/GameAdManager.h"

namespace Korvani::Plinthra {

void WatchVideoFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<WatchVideoFormCloseEventArgs>([this](void*, WatchVideoFormCloseEventArgs&) { Exit(); });
    const bool lucky = Engine::Random::Range(1, 4) == 1;
    auto save = UserDataManager::Instance()->GetUserData();
    const bool offer = lucky && save != nullptr && save->Level() >= Config::VIDEO_AD_START_LEVEL &&
                       !Global::GetVideoRewardBooster && GameAdManager::Instance()->IsRewardVideoLoaded() &&
                       !Global::SelectStartBooster && Global::IsRetry;
    // The form is opened only when every condition holds. A failed open must exit here, since no
    // close event would follow.
    if (!offer || !OpenForm(UIFormId::WatchVideoForm)) {
        Exit();
    }
}

void WatchVideoFormState::Exit() {
    // Reset even when nothing was offered, so one retry gives one chance at most.
    Global::GetVideoRewardBooster = false;
    Global::IsRetry = false;
    GameLogic::Instance()->EnableTouch();
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
