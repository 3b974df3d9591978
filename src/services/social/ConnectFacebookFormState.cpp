#include "services/social/ConnectFacebookFormState.h"

#include "frame/UIFormId.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/ServiceEvents.h"
#include "services/social/KVFacebookHelper.h"

namespace Korvani::Plinthra {

void ConnectFacebookFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<ConnectFacebookFormCloseEventArgs>([this](void*, ConnectFacebookFormCloseEventArgs&) { Exit(); });
    // A login from the prompt that fails or is refused sends no close event: the queue goes on all the same.
    subscriptions.On<FacebookLoginEndEventArgs>([this](void*, FacebookLoginEndEventArgs&) {
        if (auto* facebook = KVFacebookHelper::Instance(); facebook == nullptr || !facebook->IsFacebookLoggedIn()) {
            Exit();
        }
    });
    // Signed in but the save's fetch failed: the network-error dialog comes instead of the success one.
    subscriptions.On<AccountRefreshEventArgs>([this](void*, AccountRefreshEventArgs&) { Exit(); });
    auto user = UserDataManager::Instance()->GetUserData();
    if (!user || user->ConnectedFacebook() || shownThisRun || user->LoginCount() % 3 != 0 ||
        !user->FacebookId().empty()) {
        Exit();
        return;
    }
    shownThisRun = true;
    if (auto* facebook = KVFacebookHelper::Instance()) {
        facebook->ShowConnectTip(true);
    }
    if (!OpenForm(UIFormId::ConnectFacebookForm)) {
        Exit();
    }
}

void ConnectFacebookFormState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
