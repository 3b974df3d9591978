/*
 * Turns a scripted show into a run of listener notices spread over the coming frames. Both show
 * methods count the call, pick a failure notice or the scripted sequence, and pass it through
 * SendKinds to Send, which does the posting.
 */
#include "platform/sdk/TestAdMediation.h"

#include "platform/sdk/LaterFrame.h"

namespace Engine {

void TestAdMediation::Send(const std::vector<AdNotice>& notices) {
    int frames = 1;
    for (const AdNotice& notice : notices) {
        // The delay grows by one per notice: three notices arrive after 1, 2 and 3 frames.
        // Capturing the script keeps it alive if this object goes first, and the listener is
        // looked up on delivery.
        LaterFrame::Post(
            [script = m_script, notice] {
                if (script->listener) {
                    script->listener(notice);
                }
            },
            frames++);
    }
}

void TestAdMediation::SendKinds(const std::vector<AdNoticeKind>& kinds) {
    std::vector<AdNotice> notices;
    for (AdNoticeKind kind : kinds) {
        AdNotice notice;
        notice.kind = kind;
        if (kind == AdNoticeKind::RewardedVideoRewarded) {
            notice.rewardName = "Virtual Item";
            notice.rewardAmount = 1;
        }
        notices.push_back(std::move(notice));
    }
    Send(notices);
}

void TestAdMediation::ShowInterstitial() {
    ++m_script->showInterstitialCalls;
    if (!m_script->interstitialReady) {
        SendKinds({AdNoticeKind::InterstitialShowFailed});
        return;
    }
    SendKinds(m_script->interstitialSequence);
}

void TestAdMediation::ShowRewardedVideo() {
    ++m_script->showRewardedCalls;
    if (!m_script->videoAvailable) {
        SendKinds({AdNoticeKind::RewardedVideoShowFailed});
        return;
    }
    SendKinds(m_script->rewardedSequence);
}

} // namespace Engine
