/*
 * Turns an ad notice kind into its enumerator's name as text. One switch maps the kinds to string
 * literals without a table, an allocation or shared state, so it can be called at any time and
 * from any thread. The last kind is answered by the return after the switch, which also serves as
 * the fallback. The text matches the enumerator's spelling, so a kind that is renamed or added in
 * the header needs the matching edit here.
 */
#include "platform/sdk/AdMediation.h"

namespace Engine {

// The view points at a string literal, which lives as long as the program, so callers may keep it
// without copying. The switch has no default label, so a compiler that checks enum switches can
// point out a kind that was added to the enum but not here.
std::string_view ToString(AdNoticeKind kind) noexcept {
    switch (kind) {
    case AdNoticeKind::RewardedVideoAvailabilityChanged:
        return "RewardedVideoAvailabilityChanged";
    case AdNoticeKind::RewardedVideoOpened:
        return "RewardedVideoOpened";
    case AdNoticeKind::RewardedVideoStarted:
        return "RewardedVideoStarted";
    case AdNoticeKind::RewardedVideoEnded:
        return "RewardedVideoEnded";
    case AdNoticeKind::RewardedVideoRewarded:
        return "RewardedVideoRewarded";
    case AdNoticeKind::RewardedVideoClosed:
        return "RewardedVideoClosed";
    case AdNoticeKind::RewardedVideoShowFailed:
        return "RewardedVideoShowFailed";
    case AdNoticeKind::RewardedVideoClicked:
        return "RewardedVideoClicked";
    case AdNoticeKind::DemandOnlyRewardedVideoOpened:
        return "DemandOnlyRewardedVideoOpened";
    case AdNoticeKind::DemandOnlyRewardedVideoClosed:
        return "DemandOnlyRewardedVideoClosed";
    case AdNoticeKind::DemandOnlyRewardedVideoLoaded:
        return "DemandOnlyRewardedVideoLoaded";
    case AdNoticeKind::DemandOnlyRewardedVideoRewarded:
        return "DemandOnlyRewardedVideoRewarded";
    case AdNoticeKind::DemandOnlyRewardedVideoShowFailed:
        return "DemandOnlyRewardedVideoShowFailed";
    case AdNoticeKind::DemandOnlyRewardedVideoClicked:
        return "DemandOnlyRewardedVideoClicked";
    case AdNoticeKind::DemandOnlyRewardedVideoLoadFailed:
        return "DemandOnlyRewardedVideoLoadFailed";
    case AdNoticeKind::OfferwallOpened:
        return "OfferwallOpened";
    case AdNoticeKind::OfferwallClosed:
        return "OfferwallClosed";
    case AdNoticeKind::OfferwallShowFailed:
        return "OfferwallShowFailed";
    case AdNoticeKind::OfferwallAdCredited:
        return "OfferwallAdCredited";
    case AdNoticeKind::OfferwallCreditsRequestFailed:
        return "OfferwallCreditsRequestFailed";
    case AdNoticeKind::OfferwallAvailable:
        return "OfferwallAvailable";
    case AdNoticeKind::InterstitialReady:
        return "InterstitialReady";
    case AdNoticeKind::InterstitialLoadFailed:
        return "InterstitialLoadFailed";
    case AdNoticeKind::InterstitialShowSucceeded:
        return "InterstitialShowSucceeded";
    case AdNoticeKind::InterstitialClicked:
        return "InterstitialClicked";
    case AdNoticeKind::InterstitialOpened:
        return "InterstitialOpened";
    case AdNoticeKind::InterstitialShowFailed:
        return "InterstitialShowFailed";
    case AdNoticeKind::InterstitialClosed:
        return "InterstitialClosed";
    case AdNoticeKind::DemandOnlyInterstitialReady:
        return "DemandOnlyInterstitialReady";
    case AdNoticeKind::DemandOnlyInterstitialLoadFailed:
        return "DemandOnlyInterstitialLoadFailed";
    case AdNoticeKind::DemandOnlyInterstitialShowFailed:
        return "DemandOnlyInterstitialShowFailed";
    case AdNoticeKind::DemandOnlyInterstitialClicked:
        return "DemandOnlyInterstitialClicked";
    case AdNoticeKind::DemandOnlyInterstitialOpened:
        return "DemandOnlyInterstitialOpened";
    case AdNoticeKind::DemandOnlyInterstitialClosed:
        return "DemandOnlyInterstitialClosed";
    case AdNoticeKind::BannerLoaded:
        return "BannerLoaded";
    case AdNoticeKind::BannerLoadFailed:
        return "BannerLoadFailed";
    case AdNoticeKind::BannerClicked:
        return "BannerClicked";
    case AdNoticeKind::BannerScreenPresented:
        return "BannerScreenPresented";
    case AdNoticeKind::BannerLeftApplication:
        return "BannerLeftApplication";
    case AdNoticeKind::BannerScreenDismissed:
        return "BannerScreenDismissed";
    // Leaves the switch for the return below, so the function ends in a return whatever value
    // comes in.
    case AdNoticeKind::ImpressionSuccess:
        break;
    }
    // Reached for ImpressionSuccess and for a value that matches no enumerator: 41 cast to
    // AdNoticeKind is one past the last kind and gives this text too.
    return "ImpressionSuccess";
}

} // namespace Engine
