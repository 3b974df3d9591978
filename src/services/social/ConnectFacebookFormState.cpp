#include "services/social/ConnectFacebookFormState.h"

#include "frame/UIFormId.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {

void ConnectFacebookFormState::Enter(const std::any& /*userData*/) {
    subscriptions.On<ConnectFacebookFormCloseEventArgs>([this](void*, ConnectFacebookFormCloseEventArgs&) { Exit(); });
    auto user = UserDataManager::Instance()->GetUserData();
    if (!user || user->ConnectedFacebook() || shownThisRun || user->LoginCount() % 3 != 0 ||
        !user->FacebookId().empty()) {
        Exit();
        return;
    }
    shownThisRun = true;
    if (!OpenForm(UIFormId::ConnectFacebookForm)) {
        Exit();
    }
}

void ConnectFacebookFormState::Exit() {
    subscriptions.Clear();
    Release();
}

} // namespace Korvani::Plinthra
