/*
 * Carries a retry from the choice of boosters to the restarted level. OnInit pairs each start
 * booster row with a tray; OnOpen refreshes the pairs for the current level and may put one
 * booster up for a video. A retry first goes through an interstitial request, whose callback
 * charges the boosters and the life, restarts the level and slides the dialog out. Leaving goes
 * through OnClickCloseBtn instead. Ad callbacks and the exit tween hold weak references, since the
 * dialog may be gone when they run.
 */
#include "levelscreens/GameRetryForm.h"

#include "board/BoosterManager.h"
#include "board/GameLogic.h"
#include "board/LevelManager.h"
#include "forms/UIExpand.h"
#include "forms/UIFormStateManger.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/TextId.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRLevel.h"
#include "levelscreens/LevelScreenEvents.h"
#include "levelscreens/StartBoosterTray.h"
#include "map/LifeManager.h"
#include "platform/core/Random.h"
#include "platform/framework/DataTable.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/ads/GameAdManager.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"
#include "services/social/FBRankPanel.h"

#include <string>
#include <utility>

namespace Korvani::Plinthra {
namespace {

// Rows of the booster table with this Type() get a tray here; OnInit passes over the others.
constexpr int kStartBoosterType = 2;
constexpr const char* kVideoPlace = "RetryRewardBooster";

void SetActive(Engine::Button* button, bool active) {
    if (button != nullptr) {
        button->gameObject()->SetActive(active);
    }
}

} // namespace

void GameRetryForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_rankNode = refs->Child("Ani/RankNode");
    m_rankPanel = refs->Child<FBRankPanel>("Ani/RankNode");
    m_retryBtn = refs->Child<Engine::Button>("Ani/Bg/BtnRetry");
    m_retryBtn1 = refs->Child<Engine::Button>("Ani/Bg/BtnRetry1");
    m_watchAdBtn = refs->Child<Engine::Button>("Ani/Bg/BtnWatchAd");
    m_cancelEnterBtn = refs->Child<Engine::Button>("Ani/Bg/BtnCancelEnter");
    m_difficultNode = refs->Child("Ani/Bg/Difficult");
    m_level = refs->Child<Engine::Label>("Ani/Bg/lvbg/EnterLevel");
    m_lifeAniNode = refs->Child("Ani/Bg/Life");
    m_videoBooster = refs->Child<Engine::Image>("Ani/Bg/BtnWatchAd/Booster");
    if (Engine::GameObject* mark = m_difficultNode.Get()) {
        mark->SetActive(false);
    }
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnRetry/Text"), TextId::kRetry);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnRetry1/Text"), TextId::kRetry);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/Tip"), TextId::kRetryTip);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnWatchAd/Text"), TextId::kFreeBooster);

    // The start boosters, in table order, each with its tray; the video offer picks among them.
    m_startBooster.clear();
    m_trays.clear();
    const auto* table = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRBooster>() : nullptr;
    if (table == nullptr) {
        DebugUtils::LogError(DebugType::UI, "the retry dialog has no booster table: no trays");
    } else {
        for (const DRBooster* row : table->GetAllDataRows()) {
            if (row->Type() != kStartBoosterType) {
                continue;
            }
            // Trays are numbered from 1 by the boosters accepted so far: with two already in the
            // list, the next row looks for Ani/Bg/Tray3. A row skipped for its type uses up no
            // number.
            const std::string path = "Ani/Bg/Tray" + std::to_string(m_startBooster.size() + 1);
            Engine::GameObject* node = refs->Child(path);
            auto* tray = node != nullptr ? node->GetComponent<StartBoosterTray>() : nullptr;
            if (tray == nullptr) {
                // Without a tray the booster could be neither chosen nor offered.
                DebugUtils::LogError(DebugType::UI,
                                     "the retry dialog has no " + path + " for booster " + std::to_string(row->Id()));
                continue;
            }
            // Row and tray are added only once both exist, so index i means the same booster in
            // both lists, as OnOpen's refresh loop requires.
            m_startBooster.push_back(row);
            tray->Init();
            m_trays.emplace_back(tray);
        }
    }

    for (Engine::Button* button : {m_retryBtn.Get(), m_retryBtn1.Get(), m_watchAdBtn.Get()}) {
        if (button != nullptr) {
            UIHelper::GetButtonStandbyAction(button->gameObject());
        }
    }
    UIHelper::GetButtonStandbyAction(m_lifeAniNode.Get());
    UIHelper::AddButtonListener(m_retryBtn.Get(), [this] { RetryBtnClicked(); });
    UIHelper::AddButtonListener(m_retryBtn1.Get(), [this] { RetryBtnClicked(); });
    UIHelper::AddButtonListener(m_cancelEnterBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(m_watchAdBtn.Get(), [this] { WatchAdBtnClicked(); });
}

void GameRetryForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    const auto* levels = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRLevel>() : nullptr;
    m_config = levels != nullptr ? levels->GetDataRow(Global::Level) : nullptr;
    // Emptied before the trays refresh, so a choice made for an earlier try is not charged again
    // by WatchInterstitialAdFinish.
    Global::StartBooster.clear();
    UserDataManager::Instance()->CheckVideoReward();
    // Without a level row, Global::Level still serves the trays and the title, and the level
    // counts as ordinary.
    const int level = m_config != nullptr ? m_config->Id() : Global::Level;
    for (std::size_t i = 0; i < m_trays.size(); ++i) {
        if (StartBoosterTray* tray = m_trays[i].Get()) {
            tray->Refresh(m_startBooster[i], level);
        }
    }

    // A Hard() of 1 is the ordinary grade; any other value shows the mark and the hard-level
    // title.
    const bool ordinary = m_config == nullptr || m_config->Hard() == 1;
    if (Engine::GameObject* mark = m_difficultNode.Get()) {
        mark->SetActive(!ordinary);
    }
    UIExpand::SetLocalizationText(m_level.Get(), ordinary ? TextId::kLevel : TextId::kHardLevel,
                                  {m_config != nullptr ? m_config->Id() : Global::Level});
    DecideVideoOffer();

    // Tweens from a previous opening are stopped before the start positions are set, or they would
    // go on moving the nodes.
    m_formAni.Kill();
    Engine::GameObject* ani = m_aniNode.Get();
    Engine::GameObject* rank = m_rankNode.Get();
    Engine::Tweens::Kill(ani);
    Engine::Tweens::Kill(rank);
    if (rank != nullptr) {
        // Parked 300 above its place until ShowRankOpenAni drops it.
        rank->transform().localPosition = {0, 300, 0};
    }
    if (ani != nullptr) {
        // The slide overshoots before it settles: from -720 to 18, back to -4, then to 0, in 0.16
        // + 0.12 + 0.08 = 0.36 seconds.
        ani->transform().localPosition = {-720, 0, 0};
        m_formAni = Engine::Tweens::NewSequence(ani);
        m_formAni.Append(Engine::Tweens::MoveLocalX(ani, 18, 0.16f));
        m_formAni.Append(Engine::Tweens::MoveLocalX(ani, -4, 0.12f));
        m_formAni.Append(Engine::Tweens::MoveLocalX(ani, 0, 0.08f));
    }
    // Cleared first, so opening again leaves one handler rather than two. A main form refresh
    // takes the same way out as the close button.
    m_events.Clear();
    m_events.On<MainFormRefreshEventArgs>([this](void*, MainFormRefreshEventArgs&) { OnClickCloseBtn(); });
}

// Decides afresh at each opening. An offer needs a lucky draw, a save whose level is above
// kVideoOfferAfterLevel (23 fails, 24 passes), a loaded video, a count for today below the cap and
// at least one booster with a tray. Without an offer m_adBooster stays null.
void GameRetryForm::DecideVideoOffer() {
    m_adBooster = nullptr;
    const auto save = UserDataManager::Instance()->HeldUserData();
    const GameAdManager* ads = GameAdManager::Instance();
    // Range leaves out its upper bound, as the index draw below relies on, so this gives 1 or 2
    // and passes about half the time. The null tests must stay ahead of the calls through save and
    // ads.
    const bool offer = Engine::Random::Range(1, 3) == 1 && save != nullptr && save->Level() > kVideoOfferAfterLevel &&
                       ads != nullptr && ads->IsRewardVideoLoaded() &&
                       save->VideoRewardBoosterToday() < Config::REWARD_BOOSTER_VIDEO_DAILY_CAP &&
                       !m_startBooster.empty();
    if (offer) {
        m_adBooster =
            m_startBooster[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(m_startBooster.size())))];
        if (Engine::Image* icon = m_videoBooster.Get(); icon != nullptr && icon->SetSpriteByKey(m_adBooster->Icon())) {
            icon->SetNativeSize();
        }
    }
    ShowVideoLayout(offer);
}

// The two retry buttons are alternatives: BtnRetry1 appears together with the video button,
// BtnRetry without it. Both are bound to RetryBtnClicked.
void GameRetryForm::ShowVideoLayout(bool offer) {
    SetActive(m_retryBtn.Get(), !offer);
    SetActive(m_retryBtn1.Get(), offer);
    SetActive(m_watchAdBtn.Get(), offer);
}

void GameRetryForm::WatchAdBtnClicked() {
    GameAdManager* ads = GameAdManager::Instance();
    if (m_closing) {
        return;
    }
    // Availability is checked again at the click, since it may have changed after the dialog
    // opened. The player then gets a tip and the dialog stays as it is.
    if (m_adBooster == nullptr || ads == nullptr || !ads->IsRewardVideoLoaded()) {
        if (GameEntry::UtilityTools != nullptr) {
            GameEntry::UtilityTools->OpenTipForm(GameAdManager::kNoAdTip);
        }
        return;
    }
    // The callback may come after the dialog has been destroyed; the weak reference then yields
    // null and the reward step is skipped.
    Engine::WeakRef<GameRetryForm> self = this;
    ads->ShowRewardVideo([self] {
        if (GameRetryForm* form = self.Get()) {
            form->WatchRewardVideoFinish();
        }
    });
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::display_reward_video,
                                                            {{"place", std::string(kVideoPlace)}});
}

void GameRetryForm::WatchRewardVideoFinish() {
    // Taking the offer out of m_adBooster makes the grant happen once: a second callback finds
    // null and returns before the count or the trays are touched.
    const DRBooster* booster = std::exchange(m_adBooster, nullptr);
    if (booster == nullptr) {
        return;
    }
    if (const auto save = UserDataManager::Instance()->HeldUserData()) {
        // DecideVideoOffer compares this count with the daily cap. If the cap were 3, raising the
        // count from 2 to 3 would end the offers for the day.
        save->VideoRewardBoosterToday(save->VideoRewardBoosterToday() + 1);
    }
    Global::GetVideoRewardBooster = true;
    ShowVideoLayout(false);
    // The tray of the booster given for the video adds it to the stock and chooses it for the retry.
    for (const auto& weak : m_trays) {
        if (StartBoosterTray* tray = weak.Get()) {
            tray->AddNum(booster->Id(), 1);
        }
    }
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::display_reward_video_finish,
                                                            {{"place", std::string(kVideoPlace)}});
}

// Falls from 300 past its place to -20 and settles at 0, taking 0.16 + 0.04 = 0.2 seconds. A drop
// still under way is stopped first, so two calls do not pull against each other.
void GameRetryForm::ShowRankOpenAni() {
    Engine::GameObject* rank = m_rankNode.Get();
    if (rank == nullptr) {
        return;
    }
    Engine::Tweens::Kill(rank);
    Engine::Sequence drop = Engine::Tweens::NewSequence(rank);
    drop.Append(Engine::Tweens::MoveLocalY(rank, -20, 0.16f));
    drop.Append(Engine::Tweens::MoveLocalY(rank, 0, 0.04f));
}

void GameRetryForm::SetStartBooster1(int num) {
    if (StartBoosterTray* tray = !m_trays.empty() ? m_trays[0].Get() : nullptr) {
        tray->SetStartBooster(num);
    }
}

void GameRetryForm::SetStartBooster2(int num) {
    if (StartBoosterTray* tray = m_trays.size() > 1 ? m_trays[1].Get() : nullptr) {
        tray->SetStartBooster(num);
    }
}

// Matches by the row a tray holds, so a tray without a config is passed over. Null means that no
// live tray holds this booster.
StartBoosterTray* GameRetryForm::TrayOf(int boosterId) const {
    for (const auto& weak : m_trays) {
        StartBoosterTray* tray = weak.Get();
        if (tray != nullptr && tray->config() != nullptr && tray->config()->Id() == boosterId) {
            return tray;
        }
    }
    return nullptr;
}

// With no save or no life left, the retry turns into leaving. That call must come before m_closing
// is set, or OnClickCloseBtn would return at once. Otherwise the latch is set before the ad
// request, so taps during the ad cannot start a second retry.
void GameRetryForm::RetryBtnClicked() {
    if (m_closing) {
        return;
    }
    const auto save = UserDataManager::Instance()->HeldUserData();
    if (save == nullptr || save->Life() <= 0) {
        OnClickCloseBtn();
        return;
    }
    m_closing = true;
    Engine::WeakRef<GameRetryForm> self = this;
    GameAdManager::Instance()->IsShowInterstitialAd(false, [self] {
        if (GameRetryForm* form = self.Get()) {
            form->WatchInterstitialAdFinish();
        }
    });
}

// Runs when the interstitial request calls back. Each entry in Global::StartBooster costs one from
// the stock, and the life is taken at the end, without waiting for the exit tween.
void GameRetryForm::WatchInterstitialAdFinish() {
    for (const int id : Global::StartBooster) {
        BoosterManager::Instance()->AddBooster(id, -1);
    }
    // Set before RestartGame, so the flag already holds while the restart runs.
    Global::IsRetry = true;
    GameLogic::Instance()->RestartGame();

    m_formAni.Kill();
    Engine::GameObject* ani = m_aniNode.Get();
    Engine::GameObject* rank = m_rankNode.Get();
    Engine::Tweens::Kill(ani);
    Engine::Tweens::Kill(rank);
    Engine::WeakRef<GameRetryForm> self = this;
    // The steps run one after another: the score board rises in 0.08 seconds, the dialog leaves in
    // 0.12, and Close follows after about 0.2 seconds. Closing at once would cut the exit short.
    m_formAni = Engine::Tweens::NewSequence(ani);
    if (rank != nullptr) {
        m_formAni.Append(Engine::Tweens::MoveLocalY(rank, 300, 0.08f));
    }
    if (ani != nullptr) {
        m_formAni.Append(Engine::Tweens::MoveLocalX(ani, -720, 0.12f));
    }
    m_formAni.AppendCallback([self] {
        if (GameRetryForm* form = self.Get()) {
            form->Close();
        }
    });
    if (LifeManager* lives = LifeManager::Instance()) {
        lives->AddUserLife(-1, false, true);
    }
}

// Besides the button, a retry without lives and the main form refresh event end up here, so the
// latch has to cover those routes too.
void GameRetryForm::OnClickCloseBtn() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    Close();
    if (UIFormStateManger* queue = UIFormStateManger::Instance()) {
        // The interstitial state is pushed ahead of the return to the map; swapping the two lines
        // would change the order in which the queue receives them.
        queue->PushState(UIFormStateType::ShowInterstitialAdState, false);
        queue->PushState(UIFormStateType::BackToMainState);
    } else {
        DebugUtils::LogError(DebugType::UI, "no popup queue: back to the map at once");
        GameLogic::Instance()->BackToMain();
    }
}

void GameRetryForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    m_events.Clear();
    if (LevelManager* levels = LevelManager::Existing()) {
        levels->GetFriendsScoreCallFail(nullptr);
    }
    // The popup queue's retry state waits for this.
    if (auto* events = Framework::Events()) {
        events->Fire(this, GameRetryFormCloseEventArgs::Acquire());
    }
}

} // namespace Korvani::Plinthra
