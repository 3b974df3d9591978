/*
 * Decides when ads are shown and carries each show from request to end. A rewarded show keeps two
 * callbacks, a running flag and a timer; notices from IronSourceManager, or the timer, lead to
 * EndRewarded, which settles the show once. Interstitials work alike: ShowInterstitial sets the
 * flag and timer, and InterstitialCloseCallback ends the flow. In both, the callbacks and the flag
 * are set before the wrapper is asked to show, and a notice that finds the flag down changes
 * nothing.
 */
#include "services/ads/GameAdManager.h"

#include "board/GameLogic.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/SoundExtension.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/Utils.h"
#include "platform/core/Random.h"
#include "platform/scene/World.h"
#include "playerdata/UserDataManager.h"
#include "services/ads/IronSourceManager.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"

#include <utility>

namespace {
void RestoreMusic() {
    Korvani::Plinthra::SoundExtension::RefreshBGMMusicMute(Korvani::Plinthra::GameEntry::Sound, false);
}

// Runs a one-shot callback: it is forgotten before it runs, so a callback that asks for the next ad keeps it.
void RunOnce(std::function<void()>& slot) {
    std::function<void()> action = std::move(slot);
    // A moved-from std::function has an unspecified value, so the slot is emptied explicitly.
    slot = nullptr;
    if (action) {
        action();
    }
}
} // namespace

int GameAdManager::PlayerLevel() {
    auto* users = Korvani::Plinthra::UserDataManager::Instance();
    auto data = users != nullptr ? users->GetUserData() : nullptr;
    // Without a save the level counts as 0.
    return data != nullptr ? data->Level() : 0;
}

bool GameAdManager::IsRewardVideoLoaded() const {
    IronSourceManager* wrapper = IronSourceManager::Existing();
    return wrapper != nullptr && !m_rewardedRunning && wrapper->IsRewardedVideoAvailable();
}

void GameAdManager::ShowRewardVideo(WatchVideoFinish grant, std::function<void()> ended) {
    IronSourceManager* wrapper = IronSourceManager::Existing();
    if (wrapper == nullptr || m_rewardedRunning || !wrapper->IsRewardedVideoAvailable()) {
        DebugUtils::Info("Ads", "no rewarded video to show");
        // Nothing has been stored yet, so the grant is dropped and only the end is reported.
        if (ended) {
            ended();
        }
        return;
    }
    // Kept before the show is asked, so a notice that comes at once finds it.
    m_grant = std::move(grant);
    m_rewardedEnded = std::move(ended);
    m_rewardedRunning = true;
    m_rewardedTimer.Cancel();
    m_rewardedTimer = Engine::Timers::After(
        kShowTimeoutSeconds,
        [this] {
            DebugUtils::Warning("Ads", "the rewarded video never closed; ended without reward");
            RestoreMusic();
            EndRewarded(false);
        },
        true);
    wrapper->ShowRewardedVideo();
}

void GameAdManager::EndRewarded(bool grant) {
    if (!m_rewardedRunning) {
        return;
    }
    // Lowered before the callbacks, so a further notice for this show stops at the check above.
    m_rewardedRunning = false;
    m_rewardedTimer.Cancel();
    if (grant) {
        RunOnce(m_grant);
    }
    m_grant = nullptr;
    RunOnce(m_rewardedEnded);
}

void GameAdManager::RewardedVideoGranted() {
    // A notice for a show that is not running (a late one after a time-out) grants nothing.
    EndRewarded(true);
}

void GameAdManager::RewardedVideoClosedWithoutReward() {
    if (!m_rewardedRunning) {
        return;
    }
    // The rewarded notice may still follow the closed one; after a short wait the video was closed early.
    m_rewardedTimer.Cancel();
    // Replaces the long time-out. A video closed at second 30 ends unrewarded at second 32, unless
    // the rewarded notice comes first and EndRewarded cancels this timer.
    m_rewardedTimer = Engine::Timers::After(
        kRewardGraceSeconds, [this] { EndRewarded(false); }, true);
}

void GameAdManager::RewardedVideoFailed() {
    if (!m_rewardedRunning) {
        return;
    }
    // The wrapper restores the music on a rewarded or closed notice but not on a failed show, so
    // it is done here.
    RestoreMusic();
    EndRewarded(false);
}

bool GameAdManager::OfferRewardVideo(const std::string& place, WatchVideoFinish grant, std::function<void()> ended) {
    if (!IsRewardVideoLoaded()) {
        if (Korvani::Plinthra::GameEntry::UtilityTools != nullptr) {
            Korvani::Plinthra::GameEntry::UtilityTools->OpenTipForm(kNoAdTip);
        }
        return false;
    }
    ShowRewardVideo(
        [place, grant = std::move(grant)] {
            // The grant may be empty; the finish event is logged either way.
            if (grant) {
                grant();
            }
            DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::display_reward_video_finish,
                                                                    {{"place", place}});
        },
        std::move(ended));
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::display_reward_video, {{"place", place}});
    return true;
}

bool GameAdManager::IsReachAdDisplayInterval(bool /*resumeFromDesktop*/) const {
    auto* users = Korvani::Plinthra::UserDataManager::Instance();
    auto data = users != nullptr ? users->GetUserData() : nullptr;
    if (data == nullptr) {
        return false;
    }
    // The exact interval already passes: were AdInterval 60 and the last ad at 1000, a call at
    // 1060 would pass and one at 1059 would not.
    return Korvani::Plinthra::Utils::GetTimeNow() - data->LastAppResumeAdTime() >= Config::AdInterval;
}

bool GameAdManager::IsShowResumeGameInterstitial(bool resumeFromDesktop) const {
    const int level = PlayerLevel();
    DebugUtils::Info("Ads", "player level " + std::to_string(level));
    IronSourceManager* wrapper = IronSourceManager::Existing();
    if (wrapper == nullptr || !wrapper->IsInterstitialReady()) {
        return false;
    }
    // The start level itself still gets no ad: were AdStartLevel 10, ads would begin at level 11.
    if (level <= Config::AdStartLevel) {
        return false;
    }
    return IsReachAdDisplayInterval(resumeFromDesktop);
}

void GameAdManager::IsShowInterstitialAd(bool isLevelWin, std::function<void()> callback) {
    if (m_interstitialRunning) {
        // The running ad's close answers both flows: replacing its callback would leave the first one waiting.
        if (callback) {
            // The old callback is moved into the new one before the assignment. A third caller
            // wraps the pair again, so callers A, B and C are answered in that order.
            m_interstitialCallback = [first = std::move(m_interstitialCallback), then = std::move(callback)] {
                if (first) {
                    first();
                }
                then();
            };
        }
        return;
    }
    // Stored before the gate, so each way out below answers through the same slot.
    m_interstitialCallback = std::move(callback);
    if (!IsShowResumeGameInterstitial(false)) {
        RunOnce(m_interstitialCallback);
        return;
    }
    // A lost level uses its own chance whatever the player's level. After a win, level 35 still
    // uses GameWinInterstitialProbability2 and level 36 uses GameWinInterstitialProbability3.
    const int probability = !isLevelWin          ? Config::GameFailInterstitialProbability
                            : PlayerLevel() > 35 ? Config::GameWinInterstitialProbability3
                                                 : Config::GameWinInterstitialProbability2;
    // A draw below the probability shows the ad: with 30, a draw of 29 shows it and a draw of 30
    // skips it.
    if (Engine::Random::Range(0, 100) >= probability) {
        RunOnce(m_interstitialCallback);
        return;
    }
    ShowInterstitial(isLevelWin ? "GameWin" : "GameFail");
}

void GameAdManager::IsShowInterstitialAd(const std::string& place, std::function<void()> callback) {
    if (m_interstitialRunning) {
        // One flow at a time: the second caller is answered at once.
        if (callback) {
            callback();
        }
        return;
    }
    m_interstitialCallback = std::move(callback);
    ShowInterstitial(place);
}

void GameAdManager::ShowInterstitial(const std::string& place) {
    IronSourceManager* wrapper = IronSourceManager::Existing();
    if (wrapper == nullptr || !wrapper->IsInterstitialReady()) {
        RunOnce(m_interstitialCallback);
        if (wrapper != nullptr) {
            // Asks for an ad now, so that a later request may find one ready.
            wrapper->LoadInterstitial();
        }
        DebugUtils::Info("Ads", "Interstitial not ready");
        return;
    }
    auto* users = Korvani::Plinthra::UserDataManager::Instance();
    if (auto data = users != nullptr ? users->GetUserData() : nullptr) {
        // The interval counts from the request to show, not from the close, and interstitials of
        // both flows, after a level or for a place, move it.
        data->LastAppResumeAdTime(Korvani::Plinthra::Utils::GetTimeNow());
    }
    Korvani::Plinthra::SoundExtension::RefreshBGMMusicMute(Korvani::Plinthra::GameEntry::Sound, true);
    Korvani::Plinthra::GameLogic::Instance()->StopWinSound();
    // Raised before the wrapper is called: a close notice arriving during that call would
    // otherwise be ignored, leaving the flow to wait for the time-out.
    m_interstitialRunning = true;
    m_interstitialTimer.Cancel();
    m_interstitialTimer = Engine::Timers::After(
        kShowTimeoutSeconds,
        [this] {
            DebugUtils::Warning("Ads", "the interstitial never closed; its flow ends");
            InterstitialCloseCallback();
        },
        true);
    wrapper->ShowInterstitial();
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::display_interstitial, {{"place", place}});
}

void GameAdManager::InterstitialCloseCallback() {
    if (!m_interstitialRunning) {
        // A notice for a show that is not running ends nothing.
        return;
    }
    // Lowered before the callback, which may then start another interstitial.
    m_interstitialRunning = false;
    m_interstitialTimer.Cancel();
    RestoreMusic();
    RunOnce(m_interstitialCallback);
}

void GameAdManager::OnApplicationPause(bool paused) {
    if (paused) {
        return;
    }
    const bool inLauncher = Engine::World::Get().activeSceneName().find("Launcher") != std::string::npos;
    if (Global::ResumeFromDesktop && !inLauncher) {
        if (IsShowResumeGameInterstitial(true)) {
            // The explicit std::string picks the overload by place; a bare literal would convert
            // to bool and run the after-level flow instead.
            IsShowInterstitialAd(std::string("GameResume"), nullptr);
        }
        return;
    }
    // A resume in a Launcher scene, or with the flag down, shows nothing and raises the flag, so
    // the next resume outside the Launcher may show an ad.
    Global::ResumeFromDesktop = true;
}
