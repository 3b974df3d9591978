#include "services/ads/GameAdManager.h"

void GameAdManager::IsShowInterstitialAd(bool /*isLevelWin*/, const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}
