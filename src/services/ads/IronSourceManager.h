// The ad-mediation wrapper: starts the mediation service, turns the ad policy's requests into its calls and
// listens to its notices, carrying the reward rule and the end of an interstitial back to the policy. Every
// other notice is only logged.
#pragma once

#include "frame/SceneSingleton.h"
#include "platform/sdk/AdMediation.h"

#include <memory>

class IronSourceManager : public SceneSingleton<IronSourceManager> {
public:
    static constexpr double kLoadAdsDelaySeconds = 3.0;

    [[nodiscard]] bool IsInterstitialReady() const;
    void LoadInterstitial();
    // Not ready: handled as a failed show, so whoever waits for the close still hears it.
    void ShowInterstitial();
    [[nodiscard]] bool IsRewardedVideoAvailable() const;
    // Shows a video and mutes the music; with none available only a log line.
    void ShowRewardedVideo();
    void LoadAds();
    void LoadBanner();
    void DisplayBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowOfferWall();

    // Takes the mediation service; the start-up of the service runs on the first frame.
    void Init() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnNotice(const Engine::AdNotice& notice);
    void CheckReward();

    std::shared_ptr<Engine::IAdMediation> m_sdk;
    bool m_rewardReceived = false;
    bool m_adClosed = false;
};
