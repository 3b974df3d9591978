/*
 * Stands in for an ad service with a full-screen panel, a countdown and a close button, and sends
 * the listener its notices on later frames. The show calls check the shared state and go through
 * Open, which builds the overlay; the countdown or the close button then calls End, which removes
 * it and posts the closing notices. Posted notices hold the state and so can outlive the service
 * object, while the overlay refers to it weakly. Both ad types need Init first, and an
 * interstitial also needs a load for each show.
 */
#include "platform/sdk/DesktopAdMediation.h"

#include "platform/core/Time.h"
#include "platform/scene/Behaviour.h"
#include "platform/sdk/LaterFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Engine {

struct DesktopAdMediation::State {
    Listener listener;
    bool initialised = false;
    bool interstitialReady = false;
    // A show runs from its show call until its closed notice.
    bool showing = false;
    // Set by Open for each show and left as it is afterwards; End reads it to choose the closing
    // notices.
    bool showingVideo = false;
    // Weak, because the scene world owns the overlay and may destroy it first.
    WeakRef<GameObject> overlay;
};

namespace {

// Posts the notices with delays of 1, 2, 3 and so on, so a list of three arrives over the next
// three frames. The listener is looked up on delivery, so one set after posting still gets them,
// and with none set the notice is dropped.
void Notify(const std::shared_ptr<DesktopAdMediation::State>& state, std::vector<AdNotice> notices) {
    // One notice per frame, in order, as a real service's event loop hands them over.
    int frames = 1;
    for (AdNotice& notice : notices) {
        LaterFrame::Post(
            [state, notice = std::move(notice)] {
                if (state->listener) {
                    state->listener(notice);
                }
            },
            frames++);
    }
}

AdNotice Notice(AdNoticeKind kind) {
    AdNotice notice;
    notice.kind = kind;
    return notice;
}

// Ends the running show once: the countdown and the close button can both get here, and the later
// call finds showing false and returns.
void End(const std::shared_ptr<DesktopAdMediation::State>& state, bool watchedToEnd) {
    if (!state->showing) {
        return;
    }
    // Cleared at once, ahead of the posted notices, so a listener told of the close can already
    // start the next show.
    state->showing = false;
    if (GameObject* overlay = state->overlay.Get()) {
        GameObject::Destroy(overlay);
    }
    state->overlay = {};
    if (!state->showingVideo) {
        Notify(state, {Notice(AdNoticeKind::InterstitialClosed)});
        return;
    }
    // A video closed early sends only its closed notice, with no reward.
    if (!watchedToEnd) {
        Notify(state, {Notice(AdNoticeKind::RewardedVideoClosed)});
        return;
    }
    AdNotice rewarded = Notice(AdNoticeKind::RewardedVideoRewarded);
    rewarded.rewardName = "Virtual Item";
    rewarded.rewardAmount = 1;
    // Delivered in this order on three successive frames, so the reward reaches the listener
    // before the close does.
    Notify(state, {Notice(AdNoticeKind::RewardedVideoEnded), rewarded, Notice(AdNoticeKind::RewardedVideoClosed)});
}

// Counts the simulated ad down on its panel and ends it when the time is up.
class SimulatedAd : public Behaviour {
public:
    // Weak, so an overlay left in the scene does not keep the service's state alive.
    std::weak_ptr<DesktopAdMediation::State> state;
    double seconds = 0;
    Label* countdown = nullptr;

    void Update() override {
        m_elapsed += Time::unscaledDeltaTime();
        const double left = std::max(0.0, seconds - m_elapsed);
        if (countdown != nullptr) {
            // Rounded up, so 0 appears only when the time is over: with 5 seconds set and 1.2
            // elapsed, 3.8 are left and the label shows 4.
            countdown->SetText(std::to_string(static_cast<int>(std::ceil(left))));
        }
        if (left <= 0.0) {
            if (auto shared = state.lock()) {
                End(shared, true);
            }
        }
    }

private:
    double m_elapsed = 0;
};

GameObject* MakeNode(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* node = GameObject::Create(name, parent);
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return node;
}

Label* AddLabel(GameObject* parent, const std::string& name, const std::string& text, Vec2 position, float size) {
    GameObject* node = MakeNode(name, parent, position, {480, 80});
    auto* label = node->AddComponent<Label>();
    label->text = text;
    label->fontSize = size;
    // Labels let touches through, so the "X" does not take the press meant for the button beneath
    // it.
    label->raycastTarget = false;
    return label;
}

// Expects that no show is running, which both callers check first; it would otherwise replace the
// reference to the earlier overlay.
void Open(const std::shared_ptr<DesktopAdMediation::State>& state, bool video) {
    state->showing = true;
    state->showingVideo = video;
    GameObject* root = GameObject::Create(DesktopAdMediation::kOverlayName);
    // Keeps the ad and its countdown going when the game loads another scene meanwhile.
    root->DontDestroyOnLoad();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 30000;
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 1;
    root->AddComponent<GraphicRaycaster>();

    GameObject* panel = GameObject::Create("Panel", root);
    panel->AddComponent<RectTransform>()->StretchOverParent();
    // Takes every touch, so nothing under the ad can be pressed while it runs.
    panel->AddComponent<Image>()->color = Color{16, 18, 28, 240};

    (void)AddLabel(panel, "Title", video ? "Rewarded video" : "Advertisement", {0, 120}, 40);
    (void)AddLabel(panel, "Note", "simulated ad", {0, 60}, 24);
    auto* ad = root->AddComponent<SimulatedAd>();
    ad->state = state;
    ad->seconds = video ? DesktopAdMediation::kVideoSeconds : DesktopAdMediation::kInterstitialSeconds;
    // The text starts empty and is written by the first Update.
    ad->countdown = AddLabel(panel, "Countdown", "", {0, -40}, 64);

    GameObject* close = MakeNode(DesktopAdMediation::kCloseButtonName, panel, {200, 400}, {96, 96});
    close->AddComponent<Image>()->color = Color{220, 220, 230, 255};
    auto* x = AddLabel(close, "X", "X", {0, 0}, 48);
    x->color = Color{16, 18, 28, 255};
    // Closing by hand counts as not watched to the end, even in the last second.
    close->AddComponent<Button>()->AddListener([weak = std::weak_ptr<DesktopAdMediation::State>(state)] {
        if (auto shared = weak.lock()) {
            End(shared, false);
        }
    });
    state->overlay = WeakRef<GameObject>(root);

    if (video) {
        Notify(state, {Notice(AdNoticeKind::RewardedVideoOpened), Notice(AdNoticeKind::RewardedVideoStarted)});
    } else {
        Notify(state, {Notice(AdNoticeKind::InterstitialOpened), Notice(AdNoticeKind::InterstitialShowSucceeded)});
    }
}

} // namespace

// The state is made here and never replaced, so the methods use it without a null check.
DesktopAdMediation::DesktopAdMediation() : m_state(std::make_shared<State>()) {}

// A running ad's overlay is a scene object: it goes with the run, not with this.
DesktopAdMediation::~DesktopAdMediation() = default;

void DesktopAdMediation::SetListener(Listener listener) {
    m_state->listener = std::move(listener);
}

void DesktopAdMediation::Init(const std::string& /*appKey*/) {
    // A repeated Init sends no second availability notice.
    if (m_state->initialised) {
        return;
    }
    m_state->initialised = true;
    AdNotice available = Notice(AdNoticeKind::RewardedVideoAvailabilityChanged);
    available.available = true;
    Notify(m_state, {available});
}

void DesktopAdMediation::LoadInterstitial() {
    if (!m_state->initialised) {
        AdNotice failed = Notice(AdNoticeKind::InterstitialLoadFailed);
        failed.errorCode = 508;
        failed.errorText = "not initialised";
        Notify(m_state, {failed});
        return;
    }
    // Readiness comes with the notice on a later frame, not with this call. The flag is set before
    // the listener runs, so the listener may show the interstitial straight from the notice.
    LaterFrame::Post([state = m_state] {
        state->interstitialReady = true;
        if (state->listener) {
            state->listener(Notice(AdNoticeKind::InterstitialReady));
        }
    });
}

bool DesktopAdMediation::IsInterstitialReady() const {
    // A load that finishes during a show keeps its flag, but counts as ready only once that show
    // has ended.
    return m_state->interstitialReady && !m_state->showing;
}

void DesktopAdMediation::ShowInterstitial() {
    // Also refuses while another ad is showing, with the same 509 answer.
    if (!IsInterstitialReady()) {
        AdNotice failed = Notice(AdNoticeKind::InterstitialShowFailed);
        failed.errorCode = 509;
        failed.errorText = "no interstitial ready";
        Notify(m_state, {failed});
        return;
    }
    // One load serves one show; the next interstitial needs a new LoadInterstitial.
    m_state->interstitialReady = false;
    Open(m_state, false);
}

bool DesktopAdMediation::IsRewardedVideoAvailable() const {
    // Videos need no load: they are available from Init on, a little before the notice says so,
    // and again as soon as a show ends.
    return m_state->initialised && !m_state->showing;
}

void DesktopAdMediation::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) {
        AdNotice failed = Notice(AdNoticeKind::RewardedVideoShowFailed);
        failed.errorCode = 509;
        failed.errorText = "no video available";
        Notify(m_state, {failed});
        return;
    }
    Open(m_state, true);
}

// Answers with a failure each time, initialised or not, so a caller waiting for a banner result
// still gets one.
void DesktopAdMediation::LoadBanner() {
    AdNotice failed = Notice(AdNoticeKind::BannerLoadFailed);
    failed.errorCode = 606;
    failed.errorText = "no banner on the desktop";
    Notify(m_state, {failed});
}

// Already false while the closing notices are still on their way, since End clears the flag before
// posting them.
bool DesktopAdMediation::IsShowing() const {
    return m_state->showing;
}

} // namespace Engine
