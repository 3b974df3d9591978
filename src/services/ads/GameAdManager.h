// The ad policy: rewarded videos grant once, after both the rewarded and the closed notice; interstitials
// pass a gate (level, time since the last one, one ready) and a probability; a return from the background
// may show one. Every callback runs once and is then forgotten, and every show ends, also when the service
// never sends its closing notice.
#pragma once

#include "frame/Singleton.h"
#include "platform/timer/Timers.h"

#include <functional>
#include <string>

class GameAdManager : public Singleton<GameAdManager> {
public:
    using WatchVideoFinish = std::function<void()>;

    // How long a show may run without its closing notice before it is ended without reward.
    static constexpr double kShowTimeoutSeconds = 120.0;
    // How long after a rewarded video's closed notice its rewarded notice may still come.
    static constexpr double kRewardGraceSeconds = 2.0;

    [[nodiscard]] bool IsRewardVideoLoaded() const;
    // Shows a rewarded video. `grant` runs once, after both notices; `ended` (optional) runs once when the
    // offer is over, whatever the outcome, after `grant` when there was one.
    void ShowRewardVideo(WatchVideoFinish grant, std::function<void()> ended = {});
    [[nodiscard]] bool IsRewardedShowRunning() const noexcept { return m_rewardedRunning; }
    // The steps every rewarded-video offer takes when its button is pressed: with no video loaded the tip
    // "No AD" and nothing else (false); otherwise the video, reported under `place`, and `grant` once it
    // was watched, reported again.
    bool OfferRewardVideo(const std::string& place, WatchVideoFinish grant, std::function<void()> ended = {});
    static constexpr const char* kNoAdTip = "No AD";

    // The after-level interstitial: `callback` runs exactly once, at once when none is shown.
    void IsShowInterstitialAd(bool isLevelWin, std::function<void()> callback);
    // An interstitial for `place` without gate or probability (the caller applies the gate).
    void IsShowInterstitialAd(const std::string& place, std::function<void()> callback);
    [[nodiscard]] bool IsShowResumeGameInterstitial(bool resumeFromDesktop) const;
    [[nodiscard]] bool IsReachAdDisplayInterval(bool resumeFromDesktop) const;
    [[nodiscard]] bool IsInterstitialRunning() const noexcept { return m_interstitialRunning; }

    // From the mediation listener.
    void InterstitialCloseCallback();
    void RewardedVideoGranted();
    void RewardedVideoClosedWithoutReward();
    void RewardedVideoFailed();
    // From the mediation wrapper, which hears the application's pause and resume.
    void OnApplicationPause(bool paused);

    bool bannerActive = false;

private:
    friend class Singleton<GameAdManager>;
    GameAdManager() = default;

    void ShowInterstitial(const std::string& place);
    void EndRewarded(bool grant);
    [[nodiscard]] static int PlayerLevel();

    WatchVideoFinish m_grant;
    std::function<void()> m_rewardedEnded;
    std::function<void()> m_interstitialCallback;
    bool m_rewardedRunning = false;
    bool m_interstitialRunning = false;
    Engine::TimerHandle m_rewardedTimer{};
    Engine::TimerHandle m_interstitialTimer{};
};
