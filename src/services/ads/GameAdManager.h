// The rewarded-video and interstitial manager. No mediation kit runs in this build, so nothing is ever ready
// and every caller is answered at once.
#pragma once

#include "frame/Singleton.h"

#include <functional>

class GameAdManager : public Singleton<GameAdManager> {
public:
    [[nodiscard]] bool IsRewardVideoLoaded() const noexcept { return false; }
    // Calls the callback exactly once: at once when no interstitial is shown.
    void IsShowInterstitialAd(bool isLevelWin, const std::function<void()>& callback);

private:
    friend class Singleton<GameAdManager>;
    GameAdManager() = default;
};
