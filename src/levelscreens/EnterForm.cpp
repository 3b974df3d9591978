/*
 * Runs the dialog shown before a level: it shows the goal, stars and win streak, holds the
 * start-booster trays, and may offer a free booster for a video. OnInit looks up the nodes and
 * pairs booster rows with trays; OnOpen fills them from the level row it is given, slides the form
 * in and then looks for a tutorial. EnterBtnClicked spends the ids in Global::StartBooster and
 * enters the game. Close slides the form out before the base class closes it, and OnClose releases
 * what is still held.
 */
#include "levelscreens/EnterForm.h"

#include "board/BoosterManager.h"
#include "board/GameLogic.h"
#include "board/LevelManager.h"
#include "forms/MaskForm.h"
#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DRStartBoosterGuide.h"
#include "levelscreens/LevelScreenEvents.h"
#include "levelscreens/StartBoosterTray.h"
#include "platform/core/Random.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/GameEvent.h"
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

#include <algorithm>
#include <string>
#include <utility>

namespace Korvani::Plinthra {

namespace {

// Nodes are held by weak references, so a missing or destroyed one arrives here as null and is
// skipped.
void Show(Engine::GameObject* o, bool shown) {
    if (o != nullptr) {
        o->SetActive(shown);
    }
}

void Show(Engine::Button* b, bool shown) {
    if (b != nullptr) {
        b->gameObject()->SetActive(shown);
    }
}

constexpr const char* kVideoPlace = "EnterDlgRewardBooster";

} // namespace

void EnterForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_rankNode = refs->Child("Ani/RankNode");
    m_rankPanel = refs->Child<FBRankPanel>("Ani/RankNode");
    const std::string bg = "Ani/Bg/";
    m_enterBtn = refs->Child<Engine::Button>(bg + "BtnEnter");
    m_enterBtn1 = refs->Child<Engine::Button>(bg + "BtnEnter1");
    m_watchAdBtn = refs->Child<Engine::Button>(bg + "BtnWatchAd");
    m_videoBooster = refs->Child<Engine::Image>(bg + "BtnWatchAd/Booster");
    m_cancelEnterBtn = refs->Child<Engine::Button>(bg + "BtnCancelEnter");
    m_lvTip = refs->Child<Engine::Label>(bg + "EnterGame/EnterLevelTip");
    m_enterLevel = refs->Child<Engine::Label>(bg + "lvbg/EnterLevel");
    m_difficultNode = refs->Child(bg + "Difficult");
    m_enterGameNode = refs->Child(bg + "EnterGame");
    // The array counts from 0 and the node names from 1: index 0 is EnterDlgStar1.
    for (int i = 0; i < 3; ++i) {
        m_enterStar.at(static_cast<std::size_t>(i)) =
            refs->Child(bg + "EnterGame/starimgbg/EnterDlgStar" + std::to_string(i + 1));
    }
    m_starModeImg = refs->Child(bg + "EnterGame/StarModeImg");
    m_petModeImg = refs->Child(bg + "EnterGame/PetModeImg");
    m_streakModeImg = refs->Child(bg + "EnterGame/StreakModeImg");
    m_goalDifficultBg = refs->Child(bg + "EnterGame/GoalDifficultBg");
    m_goalBg = refs->Child(bg + "EnterGame/GoalBg");
    m_streakReward = refs->Child(bg + "EnterGame/StreakReward");
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>(bg + "BtnEnter/StartBtnLabel"), TextId::kPlay);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>(bg + "BtnEnter1/StartBtnLabel1"), TextId::kPlay);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>(bg + "SelectBoosterLabel"), TextId::kSelectBoosters);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>(bg + "BtnWatchAd/Text"), TextId::kFreeBooster);
    // These stay hidden until OnOpen has a level row to show them for.
    for (Engine::GameObject* o : {m_enterStar[0].Get(), m_enterStar[1].Get(), m_enterStar[2].Get(), m_goalBg.Get(),
                                  m_goalDifficultBg.Get(), m_enterGameNode.Get(), m_difficultNode.Get()}) {
        Show(o, false);
    }
    const auto* boosters = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRBooster>() : nullptr;
    if (boosters == nullptr) {
        DebugUtils::LogError(DebugType::UI, "the entry dialog has no booster table: no trays");
    } else {
        for (const DRBooster* row : boosters->GetAllDataRows()) {
            if (row->Type() != 2) {
                continue;
            }
            // Added before the lookup because the new size is the tray number: the first matching
            // row takes Tray1, the second Tray2.
            m_startBooster.push_back(row);
            const std::string path = bg + "Tray" + std::to_string(m_startBooster.size());
            Engine::GameObject* node = refs->Child(path);
            auto* tray = node != nullptr ? node->GetComponent<StartBoosterTray>() : nullptr;
            if (tray == nullptr) {
                DebugUtils::LogError(DebugType::UI,
                                     "the entry dialog has no " + path + " for booster " + std::to_string(row->Id()));
                // Taking the row out again keeps m_startBooster and m_trays the same length; the
                // next row then tries the same tray number.
                m_startBooster.pop_back();
                continue;
            }
            tray->Init();
            m_trays.emplace_back(tray);
        }
    }
    for (Engine::Button* b : {m_enterBtn.Get(), m_enterBtn1.Get(), m_watchAdBtn.Get()}) {
        if (b != nullptr) {
            UIHelper::GetButtonStandbyAction(b->gameObject());
        }
    }
    UIHelper::AddButtonListener(m_enterBtn.Get(), [this] { EnterBtnClicked(); });
    UIHelper::AddButtonListener(m_enterBtn1.Get(), [this] { EnterBtnClicked(); });
    UIHelper::AddButtonListener(m_cancelEnterBtn.Get(), [this] { Close(); });
    UIHelper::AddButtonListener(m_watchAdBtn.Get(), [this] { WatchAdBtnClicked(); });
}

void EnterForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    // The cast matches the exact type only: the caller must pass a const DRLevel*, as even a
    // DRLevel* would give null here.
    const DRLevel* const* row = std::any_cast<const DRLevel*>(&userData);
    m_config = row != nullptr ? *row : nullptr;
    // Picks left from an earlier opening must go, since EnterBtnClicked charges for whatever is in
    // this list.
    Global::StartBooster.clear();
    // Without a row the slide, the video offer and the refresh subscription are skipped, and
    // EnterBtnClicked refuses to start a level.
    if (m_config == nullptr) {
        DebugUtils::Log(DebugType::UI, "EnterForm opened without a level row");
        SetText(m_enterLevel.Get(), "");
        SetText(m_lvTip.Get(), "");
        return;
    }
    m_level = m_config->Id();
    Show(m_enterGameNode.Get(), true);
    UserDataManager* data = UserDataManager::Instance();
    data->CheckVideoReward();
    // One index serves both lists, because OnInit adds to them in step.
    for (std::size_t i = 0; i < m_trays.size(); ++i) {
        if (StartBoosterTray* tray = m_trays[i].Get()) {
            tray->Refresh(m_startBooster[i], m_level);
        }
    }
    // Any value other than 1 counts as hard and selects the hard title and goal background.
    const bool hard = m_config->Hard() != 1;
    Show(m_difficultNode.Get(), hard);
    Show(m_goalDifficultBg.Get(), hard);
    Show(m_goalBg.Get(), !hard);
    UIExpand::SetLocalizationText(m_enterLevel.Get(), hard ? TextId::kHardLevel : TextId::kLevel, {m_level});
    auto save = data->GetUserData();
    const int streak = save != nullptr ? save->StreakWinCount() : 0;
    // A running streak takes the place of the goal picture; without one, target 2 shows the star
    // picture and target 1 the pet picture.
    if (streak <= 0) {
        Show(m_starModeImg.Get(), m_config->Tartget() == 2);
        Show(m_petModeImg.Get(), m_config->Tartget() == 1);
        Show(m_streakModeImg.Get(), false);
        Show(m_streakReward.Get(), false);
    } else {
        Show(m_starModeImg.Get(), false);
        Show(m_petModeImg.Get(), false);
        Show(m_streakModeImg.Get(), true);
        Show(m_streakReward.Get(), true);
        if (Engine::GameObject* reward = m_streakReward.Get()) {
            for (int t = 1; t <= 3; ++t) {
                // One reward picture is shown, capped at the third: a streak of 2 shows Type2, a
                // streak of 5 shows Type3, while the label still reads 5.
                Show(reward->FindChild("Type" + std::to_string(t)), std::min(streak, 3) == t);
            }
            if (Engine::GameObject* count = reward->FindChild("StreakCount")) {
                SetText(count->GetComponent<Engine::Label>(), std::to_string(streak));
            }
        }
    }
    UIExpand::SetLocalizationText(m_lvTip.Get(),
                                  m_config->Tartget() == 1 ? TextId::kGoalFreeAnimals : TextId::kGoalCollectStars);
    const int stars = data->GetLevelStar(m_level);
    for (int i = 0; i < 3; ++i) {
        // Two stars light indexes 0 and 1 and leave index 2 dark.
        Show(m_enterStar.at(static_cast<std::size_t>(i)).Get(), stars >= i + 1);
    }
    // Cleared on each opening, so an offer never carries over; from here on, a non-null
    // m_adBooster means that the offer stands. It needs a lucky draw, a save at the required
    // level, a loaded video and a daily count below the cap.
    m_adBooster = nullptr;
    if (!m_startBooster.empty() && Engine::Random::Range(1, 3) == 1 && save != nullptr &&
        save->Level() >= kVideoOfferLevel && GameAdManager::Instance()->IsRewardVideoLoaded() &&
        save->VideoRewardBoosterToday() < Config::REWARD_BOOSTER_VIDEO_DAILY_CAP) {
        // The size is passed as the upper bound, so the index is valid only because Range leaves
        // that bound out.
        m_adBooster =
            m_startBooster[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(m_startBooster.size())))];
        if (Engine::Image* icon = m_videoBooster.Get()) {
            icon->SetSpriteByKey(m_adBooster->Icon());
        }
    }
    // BtnEnter1 is the play button that stands beside the video button; BtnEnter is used when
    // there is no offer.
    Show(m_enterBtn1.Get(), m_adBooster != nullptr);
    Show(m_watchAdBtn.Get(), m_adBooster != nullptr);
    Show(m_enterBtn.Get(), m_adBooster == nullptr);
    OpenAnimation();
    // Clearing first keeps a reopened form from holding two refresh handlers.
    m_events.Clear();
    m_events.On<MainFormRefreshEventArgs>([this](void*, MainFormRefreshEventArgs&) { Close(); });
}

void EnterForm::OpenAnimation() {
    // The mask is up while the form slides in. The flag pairs each Show with one Hide, whether the
    // slide ends or the form closes first.
    if (!m_maskHeld) {
        MaskForm::Show();
        m_maskHeld = true;
    }
    m_formAni.Kill();
    Engine::GameObject* ani = m_aniNode.Get();
    if (Engine::GameObject* rank = m_rankNode.Get()) {
        Engine::Tweens::Kill(rank);
        rank->transform().localPosition = {0, 300, 0};
    }
    // With nothing to slide, the end-of-slide steps are done at once: the mask goes and the
    // tutorial is looked for.
    if (ani == nullptr) {
        MaskForm::Hide();
        m_maskHeld = false;
        TutorialCheck();
        return;
    }
    Engine::Tweens::Kill(ani);
    ani->transform().localPosition = {-720, 0, 0};
    m_formAni = Engine::Tweens::NewSequence(this);
    // The form comes from x = -720, overshoots to 18, swings back to -4 and rests at 0, in 0.36
    // seconds altogether.
    m_formAni.Append(Engine::Tweens::MoveLocalX(ani, 18, 0.16f))
        .Append(Engine::Tweens::MoveLocalX(ani, -4, 0.12f))
        .Append(Engine::Tweens::MoveLocalX(ani, 0, 0.08f))
        .AppendCallback([this] {
            if (m_maskHeld) {
                m_maskHeld = false;
                MaskForm::Hide();
            }
            // Runs after the slide, when the tray that the guide is given has reached its final
            // place.
            TutorialCheck();
        });
    m_formAni.SetLink(this);
}

void EnterForm::TutorialCheck() {
    const auto* guides =
        GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRStartBoosterGuide>() : nullptr;
    if (guides == nullptr || m_config == nullptr) {
        return;
    }
    // The first row for this level decides: the loop returns after it, whether or not the guide
    // could be shown.
    for (const DRStartBoosterGuide* row : guides->GetAllDataRows()) {
        if (row->Level() != m_level) {
            continue;
        }
        StartBoosterTray* tray = TrayOf(row->Trigger());
        // A locked tray cannot be tapped: teaching it would hold the overlay with no way out.
        if (tray == nullptr || !tray->IsUnlocked()) {
            DebugUtils::Log(DebugType::UI, "start-booster tutorial " + std::to_string(row->Id()) +
                                               ": its tray is not open here; nothing is shown");
            return;
        }
        // From here IsTeaching is expected to hold for this booster, which makes EnterBtnClicked
        // leave it uncharged.
        tray->Teach();
        const std::pair<const DRStartBoosterGuide*, Engine::GameObject*> args{row, tray->gameObject()};
        if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GuideForm, args)) {
            DebugUtils::Log(DebugType::UI, "the start-booster tutorial could not be opened");
        }
        return;
    }
}

StartBoosterTray* EnterForm::TrayOf(int boosterId) const {
    for (const auto& weak : m_trays) {
        StartBoosterTray* tray = weak.Get();
        // A tray has no config until it has been refreshed, and such a tray matches no id.
        if (tray != nullptr && tray->config() != nullptr && tray->config()->Id() == boosterId) {
            return tray;
        }
    }
    return nullptr;
}

bool EnterForm::IsTeaching(int id) const {
    const StartBoosterTray* tray = TrayOf(id);
    return tray != nullptr && tray->isTeaching();
}

void EnterForm::Close() {
    if (m_closing) {
        return;
    }
    // Set before the slide, so further calls during its 0.2 seconds neither restart it nor close
    // the form twice.
    m_closing = true;
    // Stops an opening slide that is still running, so two sequences do not move the same node; a
    // mask it leaves up is taken down in OnClose.
    m_formAni.Kill();
    Engine::GameObject* ani = m_aniNode.Get();
    if (ani == nullptr) {
        FormBase::Close();
        return;
    }
    m_formAni = Engine::Tweens::NewSequence(this);
    if (Engine::GameObject* rank = m_rankNode.Get()) {
        m_formAni.Append(Engine::Tweens::MoveLocalY(rank, 300, 0.08f));
    }
    // FormBase::Close is named in full, as a plain Close would call this override and return at
    // the m_closing check.
    m_formAni.Append(Engine::Tweens::MoveLocalX(ani, -720, 0.12f)).AppendCallback([this] { FormBase::Close(); });
    m_formAni.SetLink(this);
}

void EnterForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    m_formAni.Kill();
    // Still held only if the form closes before the opening slide has ended.
    if (m_maskHeld) {
        m_maskHeld = false;
        MaskForm::Hide();
    }
    m_events.Clear();
    // The guide opened by TutorialCheck points at a tray of this form, so it must not outlast it.
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GuideForm);
    // Drops a friends' score request still waiting; the board is never asked for one here.
    if (LevelManager* levels = LevelManager::Existing()) {
        levels->GetFriendsScoreCallFail(nullptr);
    }
    // The popup queue's entry state waits for this.
    if (auto* events = Framework::Events()) {
        events->Fire(this, EnterFormCloseEventArgs::Acquire());
    }
}

void EnterForm::EnterBtnClicked() {
    // The m_closing test keeps a second tap during the closing slide from charging the boosters
    // again.
    if (m_closing || m_config == nullptr) {
        return;
    }
    for (const int id : Global::StartBooster) {
        // With two boosters picked and one of them being taught, only the other loses one from the
        // stock.
        if (!IsTeaching(id)) {
            BoosterManager::Instance()->AddBooster(id, -1);
        }
    }
    GameLogic::Instance()->EnterGame(m_level);
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::MainForm);
    Close();
}

void EnterForm::WatchAdBtnClicked() {
    // The video is tested again here, because it was loaded when the form opened but may not be by
    // the time of the tap.
    if (m_adBooster == nullptr || !GameAdManager::Instance()->IsRewardVideoLoaded()) {
        if (GameEntry::UtilityTools != nullptr) {
            GameEntry::UtilityTools->OpenTipForm(GameAdManager::kNoAdTip);
        }
        return;
    }
    // The reward is granted in WatchVideoFinish, not here; this method logs only the display of
    // the video.
    GameAdManager::Instance()->ShowRewardVideo([this] { WatchVideoFinish(); });
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::display_reward_video,
                                                            {{"place", kVideoPlace}});
}

void EnterForm::WatchVideoFinish() {
    auto save = UserDataManager::Instance()->GetUserData();
    if (save != nullptr) {
        // OnOpen compares this count with the daily cap, so each finished video uses up one offer
        // of the day.
        save->VideoRewardBoosterToday(save->VideoRewardBoosterToday() + 1);
    }
    Global::GetVideoRewardBooster = true;
    // Back to the single play button, which keeps the same offer from being taken twice in one
    // opening.
    Show(m_enterBtn.Get(), true);
    Show(m_enterBtn1.Get(), false);
    Show(m_watchAdBtn.Get(), false);
    if (m_adBooster != nullptr) {
        // Every live tray is given the id, so matching it to the tray's own booster is left to
        // AddNum.
        for (const auto& weak : m_trays) {
            if (StartBoosterTray* tray = weak.Get()) {
                tray->AddNum(m_adBooster->Id(), 1);
            }
        }
    }
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::display_reward_video_finish,
                                                            {{"place", kVideoPlace}});
}

} // namespace Korvani::Plinthra
