// The ad-mediation service as the game sees it: start-up, interstitials, rewarded videos, pause forwarding,
// the banner and offerwall calls, and its 41 notices, each delivered on a later frame on the main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// The values count up from 0 without gaps, and kAdNoticeKinds is derived from the last one. A new
// kind therefore goes before ImpressionSuccess, and ToString needs a case for it.
enum class AdNoticeKind {
    RewardedVideoAvailabilityChanged,
    RewardedVideoOpened,
    RewardedVideoStarted,
    RewardedVideoEnded,
    RewardedVideoRewarded,
    RewardedVideoClosed,
    RewardedVideoShowFailed,
    RewardedVideoClicked,
    DemandOnlyRewardedVideoOpened,
    DemandOnlyRewardedVideoClosed,
    DemandOnlyRewardedVideoLoaded,
    DemandOnlyRewardedVideoRewarded,
    DemandOnlyRewardedVideoShowFailed,
    DemandOnlyRewardedVideoClicked,
    DemandOnlyRewardedVideoLoadFailed,
    OfferwallOpened,
    OfferwallClosed,
    OfferwallShowFailed,
    OfferwallAdCredited,
    OfferwallCreditsRequestFailed,
    OfferwallAvailable,
    InterstitialReady,
    InterstitialLoadFailed,
    InterstitialShowSucceeded,
    InterstitialClicked,
    InterstitialOpened,
    InterstitialShowFailed,
    InterstitialClosed,
    DemandOnlyInterstitialReady,
    DemandOnlyInterstitialLoadFailed,
    DemandOnlyInterstitialShowFailed,
    DemandOnlyInterstitialClicked,
    DemandOnlyInterstitialOpened,
    DemandOnlyInterstitialClosed,
    BannerLoaded,
    BannerLoadFailed,
    BannerClicked,
    BannerScreenPresented,
    BannerLeftApplication,
    BannerScreenDismissed,
    ImpressionSuccess,
};
// The last value plus one: ImpressionSuccess is 40, so this is 41. It holds only while
// ImpressionSuccess stays last.
inline constexpr int kAdNoticeKinds = static_cast<int>(AdNoticeKind::ImpressionSuccess) + 1;
[[nodiscard]] std::string_view ToString(AdNoticeKind kind) noexcept;

// One notice with whichever arguments its kind carries.
struct AdNotice {
    // The default is a real kind, not a "none" value, so whoever builds a notice must set it.
    AdNoticeKind kind = AdNoticeKind::RewardedVideoOpened;
    // Goes with RewardedVideoAvailabilityChanged; a sender that means "available" must set it, as
    // the default says the opposite.
    bool available = false;
    // Stays 0 unless a failure fills it in: the desktop service sends 508 when an interstitial is
    // loaded before Init.
    int errorCode = 0;
    std::string errorText;
    std::string instanceId;
    std::string rewardName;
    // The desktop service fills the name and amount for RewardedVideoRewarded alone, with 1
    // "Virtual Item".
    int rewardAmount = 0;
    int credits = 0;
    int totalCredits = 0;
    std::string impressionData;
};

class IAdMediation {
public:
    using Listener = std::function<void(const AdNotice& notice)>;

    // Virtual, so an implementation can be destroyed through a pointer to this interface.
    virtual ~IAdMediation() = default;

    // Where every notice goes; replaces the previous listener.
    virtual void SetListener(Listener listener) = 0;
    virtual void SetClientSideCallbacks(bool enabled) = 0;
    [[nodiscard]] virtual std::string AdvertiserId() const = 0;
    virtual void ValidateIntegration() = 0;
    [[nodiscard]] virtual std::string PluginVersion() const = 0;
    virtual void Init(const std::string& appKey) = 0;

    virtual void LoadInterstitial() = 0;
    // Ask before ShowInterstitial: without a ready ad the desktop service opens nothing and
    // answers with InterstitialShowFailed.
    [[nodiscard]] virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    [[nodiscard]] virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual void LoadBanner() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    [[nodiscard]] virtual bool IsOfferwallAvailable() const = 0;
    virtual void ShowOfferwall() = 0;
};

} // namespace Engine
