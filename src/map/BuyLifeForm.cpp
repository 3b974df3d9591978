/*
 * Shows how many lives are left and offers ways to get more. OnInit finds the widgets once and
 * wires the buttons; OnOpen resets the per-opening state, draws the dialog and subscribes to life
 * updates until OnClose drops them. RefreshState decides which widgets show from the lives held,
 * the unlimited flag and the ad state, while OnUpdate drives RefreshTime about once a second. The
 * actions change the save first and redraw afterwards, so the widgets are drawn from the saved
 * values. Widgets and the form itself are held by weak references, because animations and videos
 * can finish after the form has gone.
 */
#include "map/BuyLifeForm.h"

#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "frame/Utils.h"
#include "map/LifeManager.h"
#include "map/MapEvents.h"
#include "platform/core/Time.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/NetworkChecker.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/ads/GameAdManager.h"
#include "services/analytics/AnalyticsSenders.h"
#include "services/social/KVFacebookHelper.h"

#include <string>

namespace Korvani::Plinthra {
namespace {

// The refill has one fixed price, that of a full set of lives. RefreshState offers it only at zero
// lives, so a player who sees the button gets the whole set for it.
constexpr int kRefillPrice = Config::BUY_ONE_LIFE_PRICE * Config::LifeTotal;

// Null when there is no manager, so callers check before reading. They fetch the save anew for
// each operation instead of keeping it in the form.
std::shared_ptr<UserData> Save() {
    UserDataManager* manager = UserDataManager::Instance();
    return manager != nullptr ? manager->GetUserData() : nullptr;
}

// Accepts null so that a template lacking one of the parts still lets the rest of RefreshState
// run.
void Show(Engine::Component* part, bool shown) {
    if (part != nullptr) {
        part->gameObject()->SetActive(shown);
    }
}

} // namespace

void BuyLifeForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    // Without the template the references stay empty and no listener is added.
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_timeTip = refs->Child<Engine::Label>("Ani/Bg/TimeTip");
    m_time = refs->Child<Engine::Label>("Ani/Bg/Time");
    m_title = refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title");
    m_tip = refs->Child<Engine::Label>("Ani/Bg/Tip");
    m_num = refs->Child<Engine::Label>("Ani/Bg/Num");
    m_unlimit = refs->Child("Ani/Bg/Unlimit");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    m_buyBtn = refs->Child<Engine::Button>("Ani/Bg/BtnLayout/BtnBuy");
    m_askBtn = refs->Child<Engine::Button>("Ani/Bg/BtnLayout/BtnAskFriend");
    m_adBtn = refs->Child<Engine::Button>("Ani/Bg/BtnLayout/BtnAd");
    m_buyBtnNum = refs->Child<Engine::Label>("Ani/Bg/BtnLayout/BtnBuy/Num");
    // The null check is needed here because gameObject() is called on the button itself.
    for (Engine::Button* pulsing : {m_buyBtn.Get(), m_askBtn.Get(), m_adBtn.Get()}) {
        if (pulsing != nullptr) {
            UIHelper::GetButtonStandbyAction(pulsing->gameObject());
        }
    }
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(m_buyBtn.Get(), [this] { BuyFullLife(); });
    UIHelper::AddButtonListener(m_askBtn.Get(), [this] { BtnAskFriendClicked(); });
    UIHelper::AddButtonListener(m_adBtn.Get(), [this] { BtnRewardVideoClicked(); });
    UIExpand::SetLocalizationText(m_timeTip.Get(), TextId::kNextLifeIn);
    UIExpand::SetLocalizationText(m_title.Get(), TextId::kLifeShopTitle);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnLayout/BtnAskFriend/Text"),
                                  TextId::kAskFriends);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnLayout/BtnAd/Text"), TextId::kWatchVideo);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnLayout/BtnBuy/Text"), TextId::kLifeShopRefill);
}

void BuyLifeForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // Closing leaves the flag set, so a reopened form would ignore its close button without this
    // reset.
    m_closing = false;
    // Starting at a full second makes the first OnUpdate write the countdown at once: 1 plus any
    // frame time reaches the limit. RefreshState shows the time label but does not fill it.
    deltaTime = 1;
    RefreshState();
    UIHelper::GetLeftDlgInAction(m_aniNode.Get());
    // The handler captures this, so it must not outlive the opening; OnClose clears the
    // subscriptions.
    m_subscriptions.On<UpdateLifeEventArgs>([this](void*, UpdateLifeEventArgs&) {
        if (auto save = Save()) {
            SetText(m_num.Get(), std::to_string(save->Life()));
        }
        RefreshTime();
        RefreshState();
    });
}

void BuyLifeForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    m_subscriptions.Clear();
}

void BuyLifeForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    FormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    deltaTime += Engine::Time::deltaTime();
    if (deltaTime >= 1.0f) {
        // Resetting to zero drops the overshoot, so refreshes are at least a second apart: with
        // frames of 0.4 s the sum reaches 1.2 and the label changes every third frame. That is
        // enough for a display that is recomputed from the clock each time and so gathers no
        // drift.
        deltaTime = 0;
        RefreshTime();
    }
}

void BuyLifeForm::RefreshTime() {
    auto save = Save();
    // With no consume time recorded there is nothing to count from, and the label keeps its last
    // text.
    if (save == nullptr || save->LifeConsumeTime() <= 0) {
        return;
    }
    // Never below zero, nor beyond one period, whatever the clock did.
    SetText(m_time.Get(), Utils::TimeSecondsFormatMs(LifeManager::NextLifeIn(*save, Utils::GetTimeNow())));
}

// Redraws everything but the countdown. At zero lives without the unlimited flag, the timer,
// refill and ask buttons show, and a ready video replaces the tip. With some lives but fewer than
// LifeTotal, the timer, ask button and tip remain. At LifeTotal the timer and all three offers go,
// and the tip says so. With unlimited lives the mark replaces the number and the ask button stays.
void BuyLifeForm::RefreshState() {
    auto save = Save();
    if (save == nullptr) {
        return;
    }
    UIExpand::SetLocalizationText(m_tip.Get(), TextId::kLifeShopTip);
    SetText(m_num.Get(), std::to_string(save->Life()));
    const int lives = save->Life();
    const bool unlimited = save->UnlimitedLife();
    // Unlimited counts as full even when the stored number is zero, which is why the tests below
    // look at both values.
    const bool full = lives >= Config::LifeTotal || unlimited;
    Show(m_timeTip.Get(), !full);
    Show(m_time.Get(), !full);
    Show(m_buyBtn.Get(), lives <= 0 && !unlimited);
    SetText(m_buyBtnNum.Get(), std::to_string(kRefillPrice));
    // Hidden only when the lives are at the limit and not unlimited.
    Show(m_askBtn.Get(), !full || unlimited);
    if (Engine::GameObject* mark = m_unlimit.Get()) {
        mark->SetActive(full && unlimited);
    }
    Show(m_num.Get(), !(full && unlimited));
    bool video = false;
    // The ad objects are asked only when a video could be offered. A missing manager, an unloaded
    // video or a running cooldown leaves the offer off.
    if (lives <= 0 && !unlimited) {
        const GameAdManager* ads = GameAdManager::Instance();
        const LifeManager* manager = LifeManager::Instance();
        video = ads != nullptr && ads->IsRewardVideoLoaded() && manager != nullptr &&
                manager->IsLifeUseupRewardVideoCDTimeReached();
    }
    Show(m_adBtn.Get(), video);
    Show(m_tip.Get(), !video);
    // Replaces the default tip set above. No video is offered to a full player, given a positive
    // LifeTotal, so the tip is visible here.
    if (full) {
        UIExpand::SetLocalizationText(m_tip.Get(), unlimited ? TextId::kLifeShopUnlimited : TextId::kLifeShopFull);
    }
}

void BuyLifeForm::OnClickCloseBtn() {
    if (m_closing) {
        return;
    }
    // Set before the animation starts, so further taps during it do not start a second one.
    m_closing = true;
    // The form may be destroyed before the animation ends; the weak reference then yields null and
    // nothing is closed.
    UIHelper::GetLeftDlgOutAction(m_aniNode.Get(), [self = Engine::WeakRef<BuyLifeForm>(this)] {
        if (BuyLifeForm* form = self.Get()) {
            form->Close();
        }
    });
}

void BuyLifeForm::BuyFullLife() {
    UserDataManager* users = UserDataManager::Instance();
    // The price is passed as a negative amount. A refused payment ends the purchase before any
    // life is added, and the shop stays open.
    if (users == nullptr || !users->AddGold(-kRefillPrice, true)) {
        return;
    }
    if (LifeManager* lives = LifeManager::Instance()) {
        lives->AddUserLife(Config::LifeTotal, false, true);
    }
    if (auto save = Save()) {
        SetText(m_num.Get(), std::to_string(save->Life()));
    }
    // With lives now above zero this hides the refill button before the exit animation begins, so
    // it cannot be tapped again while the dialog leaves.
    RefreshState();
    OnClickCloseBtn();
    AnalyticsSenders::RecBuyFullLife();
}

void BuyLifeForm::BtnAskFriendClicked() {
    // Checked before closing, so that a player without a connection gets the error dialog and
    // still has the shop.
    if (!NetworkChecker::CheckNetworkConnection(false)) {
        (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::DialogForm, std::any(TextId::kNetworkError));
        return;
    }
    // Closes directly, without the exit animation that OnClickCloseBtn plays, and then opens the
    // next form. A missing social helper counts as not logged in.
    Close(true);
    const KVFacebookHelper* social = KVFacebookHelper::Instance();
    (void)UIExtension::OpenUIForm(GameEntry::UI, social != nullptr && social->IsFacebookLoggedIn()
                                                     ? UIFormId::InviteFriendForm
                                                     : UIFormId::FacebookConnectingForm);
}

void BuyLifeForm::BtnRewardVideoClicked() {
    if (GameAdManager* ads = GameAdManager::Instance()) {
        (void)ads->OfferRewardVideo(kVideoPlace, [self = Engine::WeakRef<BuyLifeForm>(this)] {
            // The reward must arrive whether or not the form is still there. Both branches add one
            // life and store the time of the video; only a living form has widgets to redraw.
            if (BuyLifeForm* form = self.Get()) {
                form->WatchVideoFinish();
            } else if (LifeManager* lives = LifeManager::Instance()) {
                // The shop was closed meanwhile: the life is still the player's.
                lives->AddUserLife(1, false, true);
                if (auto save = Save()) {
                    save->LifeUseupRewardVideoPlayTM(Utils::GetTimeNow());
                }
            }
        });
    }
}

void BuyLifeForm::WatchVideoFinish() {
    if (LifeManager* lives = LifeManager::Instance()) {
        lives->AddUserLife(1, false, true);
    }
    if (auto save = Save()) {
        save->LifeUseupRewardVideoPlayTM(Utils::GetTimeNow());
    }
    // Comes last so that it reads the new count: going from zero lives to one removes the refill
    // and video buttons and brings the tip back.
    RefreshState();
}

} // namespace Korvani::Plinthra
