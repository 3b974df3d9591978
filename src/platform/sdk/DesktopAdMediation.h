// Ad mediation on the desktop: an interstitial and a rewarded video are always there once asked for. A
// show covers the screen with a simulated ad (a dark panel with a countdown and a close button) and sends
// the notices a real show sends: a video watched to its end is rewarded and then closed, one closed early
// is only closed.
#pragma once

#include "platform/scene/GameObject.h"
#include "platform/sdk/AdMediation.h"

#include <memory>

namespace Engine {

class DesktopAdMediation : public IAdMediation {
public:
    static constexpr double kVideoSeconds = 3.0;
    static constexpr double kInterstitialSeconds = 2.0;
    // The name of the covering object while a show runs.
    static constexpr const char* kOverlayName = "SimulatedAd";
    static constexpr const char* kCloseButtonName = "Close";

    DesktopAdMediation();
    ~DesktopAdMediation() override;

    void SetListener(Listener listener) override;
    void SetClientSideCallbacks(bool /*enabled*/) override {}
    [[nodiscard]] std::string AdvertiserId() const override { return "desktop"; }
    void ValidateIntegration() override {}
    [[nodiscard]] std::string PluginVersion() const override { return "desktop-1"; }
    void Init(const std::string& appKey) override;

    void LoadInterstitial() override;
    [[nodiscard]] bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    [[nodiscard]] bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool /*paused*/) override {}

    // No banner or offerwall exists on the desktop.
    void LoadBanner() override;
    void DisplayBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    [[nodiscard]] bool IsOfferwallAvailable() const override { return false; }
    void ShowOfferwall() override {}

    // Whether a simulated ad covers the screen now.
    [[nodiscard]] bool IsShowing() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace Engine
