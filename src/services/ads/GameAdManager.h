// The rewarded-video and interstitial manager. No mediation kit runs in this build, so nothing is ever ready
// and every caller is answered at once.
#pragma once

#include "frame/Singleton.h"

#include <functional>

class GameAdManager : public Singleton<GameAdManager> {
public:
    [[nodiscard]] bool IsRewardVideoLoaded() const noexcept { return false; }
    // Shows a loaded rewarded video and runs `watchVideoFinish` once it was watched; with nothing ever loaded
    // here, nothing is shown and nothing runs.
    void ShowRewardVideo(const std::function<void()>& /*watchVideoFinish*/) {}
    // Calls the callback exactly once: at once when no interstitial is shown.
    void IsShowInterstitialAd(bool isLevelWin, const std::function<void()>& callback);

private:
    friend class Singleton<GameAdManager>;
    GameAdManager() = default;
};
