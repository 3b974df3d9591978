// A scriptable ad-mediation service for tests: whether a video or an interstitial is there, and the notices
// a show sends, one per frame from the next frame on (any order, or none: a video that never closes).
#pragma once

#include "platform/sdk/AdMediation.h"

#include <memory>
#include <vector>

namespace Engine {

class TestAdMediation : public IAdMediation {
public:
    struct Script {
        bool videoAvailable = true;
        bool interstitialReady = true;
        bool offerwallAvailable = false;
        // Sent after a rewarded video's show; an unavailable video sends a show failure instead.
        std::vector<AdNoticeKind> rewardedSequence{
            AdNoticeKind::RewardedVideoOpened, AdNoticeKind::RewardedVideoStarted, AdNoticeKind::RewardedVideoEnded,
            AdNoticeKind::RewardedVideoRewarded, AdNoticeKind::RewardedVideoClosed};
        // Sent after an interstitial's show; one that is not ready sends a show failure instead.
        std::vector<AdNoticeKind> interstitialSequence{AdNoticeKind::InterstitialOpened,
                                                       AdNoticeKind::InterstitialShowSucceeded,
                                                       AdNoticeKind::InterstitialClosed};
        std::string appKey;
        bool clientSideCallbacks = false;
        bool paused = false;
        int initCalls = 0;
        int validateCalls = 0;
        int loadInterstitialCalls = 0;
        int showInterstitialCalls = 0;
        int showRewardedCalls = 0;
        int loadBannerCalls = 0;
        Listener listener;
    };

    TestAdMediation() : m_script(std::make_shared<Script>()) {}
    [[nodiscard]] const std::shared_ptr<Script>& script() const noexcept { return m_script; }

    // Sends `notices` to the listener, one per frame, the first on the next frame.
    void Send(const std::vector<AdNotice>& notices);

    void SetListener(Listener listener) override { m_script->listener = std::move(listener); }
    void SetClientSideCallbacks(bool enabled) override { m_script->clientSideCallbacks = enabled; }
    [[nodiscard]] std::string AdvertiserId() const override { return "test-advertiser"; }
    void ValidateIntegration() override { ++m_script->validateCalls; }
    [[nodiscard]] std::string PluginVersion() const override { return "test"; }
    void Init(const std::string& appKey) override {
        ++m_script->initCalls;
        m_script->appKey = appKey;
    }
    void LoadInterstitial() override { ++m_script->loadInterstitialCalls; }
    [[nodiscard]] bool IsInterstitialReady() const override { return m_script->interstitialReady; }
    void ShowInterstitial() override;
    [[nodiscard]] bool IsRewardedVideoAvailable() const override { return m_script->videoAvailable; }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override { m_script->paused = paused; }
    void LoadBanner() override { ++m_script->loadBannerCalls; }
    void DisplayBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    [[nodiscard]] bool IsOfferwallAvailable() const override { return m_script->offerwallAvailable; }
    void ShowOfferwall() override {}

private:
    void SendKinds(const std::vector<AdNoticeKind>& kinds);

    std::shared_ptr<Script> m_script;
};

} // namespace Engine
