/*
 * Stands between the mediation SDK and the ad policy. Requests go down to the SDK through thin
 * methods, and its notices come back through OnNotice, which turns them into calls on
 * GameAdManager. For rewarded videos it joins two notices, rewarded and closed, in two flags, and
 * CheckReward grants only when both are set. Init must run before the other methods, since it
 * fetches the SDK object they use; Start then initialises the service and sets a timer for the
 * first interstitial load.
 */
#include "services/ads/IronSourceManager.h"

#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/GameSettings.h"
#include "frame/SoundExtension.h"
#include "platform/sdk/SdkServices.h"
#include "platform/timer/Timers.h"
#include "services/ads/GameAdManager.h"

namespace {
// The mediation service's chatter is for developers: shown with --verbose.
void Console(const std::string& line) {
    DebugUtils::Debug("IronSource", line);
}

std::string Describe(const Engine::AdNotice& notice) {
    std::string text(Engine::ToString(notice.kind));
    // Code 0 with an empty text means there is no error to print.
    if (notice.errorCode != 0 || !notice.errorText.empty()) {
        text += " error " + std::to_string(notice.errorCode) + " " + notice.errorText;
    }
    if (!notice.instanceId.empty()) {
        text += " instance " + notice.instanceId;
    }
    if (!notice.rewardName.empty()) {
        text += " reward " + std::to_string(notice.rewardAmount) + " " + notice.rewardName;
    }
    if (notice.kind == Engine::AdNoticeKind::RewardedVideoAvailabilityChanged ||
        notice.kind == Engine::AdNoticeKind::OfferwallAvailable) {
        text += notice.available ? " available" : " unavailable";
    }
    if (notice.kind == Engine::AdNoticeKind::OfferwallAdCredited) {
        text += " credits " + std::to_string(notice.credits) + " totalCredits " + std::to_string(notice.totalCredits);
    }
    if (!notice.impressionData.empty()) {
        text += " impression " + notice.impressionData;
    }
    return text;
}
} // namespace

void IronSourceManager::Init() {
    gameObject()->DontDestroyOnLoad();
    m_sdk = Engine::SdkServices::AdMediation();
    // The SDK keeps this listener, so it holds only a weak reference; a notice that comes after
    // the object is gone does nothing.
    m_sdk->SetListener([self = Engine::WeakRef<IronSourceManager>(this)](const Engine::AdNotice& notice) {
        if (IronSourceManager* manager = self.Get()) {
            manager->OnNotice(notice);
        }
    });
}

void IronSourceManager::Start() {
    Console("IronSourceManager started");
    m_sdk->SetClientSideCallbacks(true);
    Console("advertiser id " + m_sdk->AdvertiserId());
    m_sdk->ValidateIntegration();
    Console("plugin version " + m_sdk->PluginVersion());
    Console("initialising the mediation service");
    m_sdk->Init(GameSettings::Get().adAppKey);
    (void)Engine::Timers::After(
        kLoadAdsDelaySeconds,
        [self = Engine::WeakRef<IronSourceManager>(this)] {
            if (IronSourceManager* manager = self.Get()) {
                manager->LoadAds();
            }
        },
        true);
}

void IronSourceManager::OnApplicationPause(bool paused) {
    Console(std::string("pause ") + (paused ? "true" : "false"));
    // The SDK hears of the change before the ad policy does, because the policy may ask for an
    // interstitial on resume.
    m_sdk->OnApplicationPause(paused);
    GameAdManager::Instance()->OnApplicationPause(paused);
}

bool IronSourceManager::IsInterstitialReady() const {
    return m_sdk->IsInterstitialReady();
}

void IronSourceManager::LoadInterstitial() {
    m_sdk->LoadInterstitial();
}

void IronSourceManager::ShowInterstitial() {
    // GameAdManager has already raised its running flag by now, so a show that cannot start must
    // still lead to a close.
    if (m_sdk->IsInterstitialReady()) {
        m_sdk->ShowInterstitial();
        return;
    }
    Console("no interstitial is ready");
    // Ends the waiting flow on a later frame, as a failed show's notice would.
    (void)Engine::Timers::After(
        0,
        [self = Engine::WeakRef<IronSourceManager>(this)] {
            if (IronSourceManager* manager = self.Get()) {
                GameAdManager::Instance()->InterstitialCloseCallback();
                manager->LoadInterstitial();
            }
        },
        true);
}

bool IronSourceManager::IsRewardedVideoAvailable() const {
    return m_sdk->IsRewardedVideoAvailable();
}

void IronSourceManager::ShowRewardedVideo() {
    if (!m_sdk->IsRewardedVideoAvailable()) {
        // No notice follows this return, so a show already begun in GameAdManager ends by its own
        // time-out.
        Console("no rewarded video is available");
        return;
    }
    m_sdk->ShowRewardedVideo();
    Korvani::Plinthra::SoundExtension::RefreshBGMMusicMute(Korvani::Plinthra::GameEntry::Sound, true);
}

void IronSourceManager::LoadAds() {
    // Rewarded videos are not requested here; this class only asks whether one is available.
    LoadInterstitial();
}

void IronSourceManager::LoadBanner() {
    m_sdk->LoadBanner();
}

void IronSourceManager::DisplayBanner() {
    m_sdk->DisplayBanner();
}

void IronSourceManager::HideBanner() {
    m_sdk->HideBanner();
}

void IronSourceManager::DestroyBanner() {
    m_sdk->DestroyBanner();
}

void IronSourceManager::ShowOfferWall() {
    if (m_sdk->IsOfferwallAvailable()) {
        m_sdk->ShowOfferwall();
    } else {
        Console("no offerwall is available");
    }
}

void IronSourceManager::OnNotice(const Engine::AdNotice& notice) {
    using K = Engine::AdNoticeKind;
    Console(Describe(notice));
    switch (notice.kind) {
    case K::RewardedVideoOpened:
        // Both flags start clear for each video, so a notice left over from an earlier one cannot
        // complete the pair.
        m_rewardReceived = false;
        m_adClosed = false;
        break;
    case K::RewardedVideoRewarded:
        m_rewardReceived = true;
        CheckReward();
        break;
    case K::RewardedVideoClosed: {
        // Read before CheckReward, which clears the flag when it grants. After rewarded then
        // closed, this copy is still true and the unrewarded path is skipped.
        const bool rewarded = m_rewardReceived;
        m_adClosed = true;
        CheckReward();
        if (!rewarded) {
            // The rewarded notice may yet come: this only starts the short wait in GameAdManager,
            // and a late notice finds m_adClosed set and grants.
            GameAdManager::Instance()->RewardedVideoClosedWithoutReward();
        }
        break;
    }
    case K::RewardedVideoShowFailed:
        GameAdManager::Instance()->RewardedVideoFailed();
        break;
    // A failed show ends the flow just as a closed one does, and both ask for the next
    // interstitial, so one can be ready for a later request.
    case K::InterstitialShowFailed:
    case K::InterstitialClosed:
        GameAdManager::Instance()->InterstitialCloseCallback();
        LoadInterstitial();
        break;
    case K::BannerLoaded:
        GameAdManager::Instance()->bannerActive = true;
        break;
    case K::BannerScreenDismissed:
        LoadBanner();
        break;
    // Other kinds are only printed above.
    default:
        break;
    }
}

void IronSourceManager::CheckReward() {
    // The two notices may come in either order; the first sets its flag and fails this test, the
    // second passes it.
    if (m_adClosed && m_rewardReceived) {
        Console("rewarded video completed");
        GameAdManager::Instance()->RewardedVideoGranted();
        m_adClosed = false;
        m_rewardReceived = false;
    }
    Korvani::Plinthra::SoundExtension::RefreshBGMMusicMute(Korvani::Plinthra::GameEntry::Sound, false);
}
