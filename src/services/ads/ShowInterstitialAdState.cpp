/*
 * Hands the ad manager whether the level was won, taking absent or non-bool user data as not won;
 * the manager's callback ends the state.
 */
#include "services/ads/ShowInterstitialAdState.h"

#include "services/ads/GameAdManager.h"

namespace Korvani::Plinthra {

void ShowInterstitialAdState::Enter(const std::any& /*userData*/) {
    const bool* won = std::any_cast<bool>(&UserData());
    GameAdManager::Instance()->IsShowInterstitialAd(won != nullptr && *won, [this] { Exit(); });
}

void ShowInterstitialAdState::Exit() {
    Release();
}

} // namespace Korvani::Plinthra
