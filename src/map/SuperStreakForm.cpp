/*
 * Draws the streak as a bar in thirds with a cat riding along it and, after a level, moves both
 * from the earlier win count to the present one. OnInit finds the nodes and sets the fixed texts;
 * OnOpen puts the bars at their starting point and lets the entrance animation's callback begin
 * the move. OnUpdate then keeps the countdown going from the start time OnOpen stored. The tweens
 * read and write the bar's fillAmount and m_catProgress, so the starting point has to be set
 * before they run. OnClose stops the tweens, gives back the input mask and fires the two close
 * events that waiting popup states end on.
 */
#include "map/SuperStreakForm.h"

#include "board/GameLogic.h"
#include "forms/MaskForm.h"
#include "forms/SceneLoadManager.h"
#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/Utils.h"
#include "frame/datatable/DRLevel.h"
#include "map/MapEvents.h"
#include "map/SuperStreakManager.h"
#include "platform/framework/DataTable.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/UserDataManager.h"

#include <algorithm>

namespace Korvani::Plinthra {

namespace {

constexpr float kBarSeconds = 0.5f;
constexpr float kLightTurnSeconds = 12.0f;

// A missing manager or save counts as no wins, so the bars stand at their start.
std::int32_t WinCount() {
    auto* manager = UserDataManager::Instance();
    auto save = manager != nullptr ? manager->GetUserData() : nullptr;
    return save != nullptr ? save->StreakWinCount() : 0;
}

} // namespace

void SuperStreakForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    // Without a template instance the node references stay empty and no button gets a listener.
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_title = refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title");
    m_des = refs->Child<Engine::Label>("Ani/Bg/Des");
    constexpr int kWinTexts[] = {TextId::kStreakWin1, TextId::kStreakWin2, TextId::kStreakWin3};
    // Node names count from 1 and the arrays from 0: i = 0 finds SuperStreakNode1 and takes
    // kStreakWin1.
    for (int i = 0; i < 3; ++i) {
        const std::string node = "Ani/Bg/Progress/SuperStreakNode" + std::to_string(i + 1);
        m_rTip.at(i) = refs->Child<Engine::Label>(node + "/RewardBg/RewardTip");
        m_rWin.at(i) = refs->Child<Engine::Label>(node + "/Win");
        m_light.at(i) = refs->Child(node + "/Light");
        UIExpand::SetLocalizationText(m_rTip.at(i).Get(), TextId::kStreakRewardTip);
        UIExpand::SetLocalizationText(m_rWin.at(i).Get(), kWinTexts[i]);
    }
    m_btnText = refs->Child<Engine::Label>("Ani/Bg/BtnOk/Text");
    m_currentText = refs->Child<Engine::Label>("Ani/Bg/CurrentStreakBg/CurrentStreak");
    m_currentNum = refs->Child<Engine::Label>("Ani/Bg/CurrentStreakBg/CurrentStreakNum");
    m_time = refs->Child<Engine::Label>("Ani/Bg/TimeBg/Time");
    m_progress = refs->Child<Engine::Image>("Ani/Bg/Progress/Progress");
    m_catSlider = refs->Child("Ani/Bg/Progress/Bg/Slider");
    m_catImg = refs->Child<Engine::Image>("Ani/Bg/Progress/Bg/Slider/Handle Slide Area/Handle/Cat");
    m_okBtn = refs->Child<Engine::Button>("Ani/Bg/BtnOk");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    if (m_okBtn.Get() != nullptr) {
        UIHelper::GetButtonStandbyAction(m_okBtn.Get()->gameObject());
    }
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(m_okBtn.Get(), [this] { OnClickOk(); });
    UIExpand::SetLocalizationText(m_title.Get(), TextId::kStreakTitle);
    UIExpand::SetLocalizationText(m_btnText.Get(), TextId::kStreakPlay);
    UIExpand::SetLocalizationText(m_currentText.Get(), TextId::kStreakCurrent);
    // Comes last because it writes to the progress, slider and cat nodes found above.
    InitProgress();
}

void SuperStreakForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // The pointer form of any_cast gives null for an empty or differently typed value, which then
    // counts as not opened from the icon.
    const bool* fromIcon = std::any_cast<bool>(&userData);
    formIcon = fromIcon != nullptr && *fromIcon;
    auto save = UserDataManager::Instance()->GetUserData();
    startTime = save->SuperStreakStartTM();
    const std::int32_t wins = save->StreakWinCount();
    // The saved count can pass the three steps, so five wins still read "3".
    SetText(m_currentNum.Get(), std::to_string(std::min(wins, 3)));
    // The bars wait at the earlier count while the dialog comes in; the second call, from the
    // callback, moves them to the target.
    SetBars(false);
    UIHelper::GetUpDlgInAction(m_aniNode.Get(), [this] { SetBars(true); });

    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* glow = m_light.at(i).Get();
        if (glow == nullptr) {
            continue;
        }
        // At most one step glows: 1 win lights index 0, 2 wins index 1, 3 or more index 2, and no
        // wins none.
        glow->SetActive(i < 2 ? wins == i + 1 : wins > 2);
        // The old turn is stopped and the angle reset first, so opening the form again does not
        // stack a second endless rotation on the same node.
        Engine::Tweens::Kill(glow);
        glow->transform().localRotation = 0.0f;
        Engine::Tweens::RotateLocal(glow, -359.0f, kLightTurnSeconds, Engine::RotateMode::FastBeyond360)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1);
    }

    const char* cat = "liansheng_juese1";
    // On the map there is no level result to report, so the cat depends on the win count alone;
    // elsewhere text and cat follow GameWin.
    if (SceneLoadManager::IsActiveSceneMainScene()) {
        UIExpand::SetLocalizationText(m_des.Get(), TextId::kStreakMapDescription);
        cat = wins != 0 ? "liansheng_juese3" : "liansheng_juese1";
    } else if (GameLogic::Instance()->GameWin()) {
        UIExpand::SetLocalizationText(m_des.Get(), TextId::kStreakWonDescription);
        cat = "liansheng_juese3";
    } else {
        UIExpand::SetLocalizationText(m_des.Get(), TextId::kStreakLostDescription);
        cat = "liansheng_juese2";
    }
    if (Engine::Image* picture = m_catImg.Get()) {
        picture->SetSpriteByKey(cat);
        picture->SetNativeSize();
    }
}

// Called both when the bar animation completes and on close. The flag lets only the first call
// hide the mask, so one Show is matched by one Hide.
void SuperStreakForm::ReleaseMask() {
    if (m_maskHeld) {
        m_maskHeld = false;
        MaskForm::Hide();
    }
}

void SuperStreakForm::OnClose(bool isShutdown, const std::any& userData) {
    for (const auto& glow : m_light) {
        Engine::Tweens::Kill(glow.Get());
    }
    // The bar and cat tweens have the form's own object as target, so this one call stops both.
    // The mask is released after it, as a stopped tween may not reach its completion callback.
    Engine::Tweens::Kill(gameObject());
    ReleaseMask();
    FormBase::OnClose(isShutdown, userData);
    if (auto* events = Framework::Events()) {
        events->Fire(this, SuperStreakStartFormCloseEventArgs::Acquire());
        events->Fire(this, SuperStreakFormCloseEventArgs::Acquire());
    }
}

void SuperStreakForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    FormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    // A start time of 0 or -1 means no event is running, so there is nothing to count down.
    if (startTime <= 0) {
        return;
    }
    // An event that is over keeps the label as it was.
    const std::int32_t left = SuperStreakManager::Remaining(startTime, Utils::GetTimeNow());
    if (left >= 0) {
        SetText(m_time.Get(), Utils::TimeSecondsFormatHmsMore(left));
    }
}

void SuperStreakForm::OnClickOk() {
    Close();
    // After a level, closing is enough, since the close events move the flow on. From the map icon
    // the entry dialog of the saved level follows, if the table has a row for it.
    if (!formIcon) {
        return;
    }
    auto save = UserDataManager::Instance()->GetUserData();
    const auto* levels = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRLevel>() : nullptr;
    if (const DRLevel* row = levels != nullptr ? levels->GetDataRow(save->Level()) : nullptr) {
        (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::EnterForm, std::any(row));
    }
}

void SuperStreakForm::OnClickCloseBtn() {
    // Away from the map the form closes without the leaving animation, so its close events are not
    // held back by it.
    if (!SceneLoadManager::IsActiveSceneMainScene()) {
        Close();
        return;
    }
    UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [this] { Close(); });
}

void SuperStreakForm::InitProgress() {
    // Two wins fill 0.67 of the bar and five are capped at 1. The cat stops at 0.1, so with no
    // wins it stands a little in from the left end.
    const float fill = std::min(static_cast<float>(WinCount()) / 3.0f, 1.0f);
    SetFill(fill);
    SetCat(std::max(fill, 0.1f));
}

float SuperStreakForm::progressFill() const {
    const Engine::Image* bar = m_progress.Get();
    return bar != nullptr ? bar->fillAmount : 0.0f;
}

void SuperStreakForm::SetFill(float value) {
    if (Engine::Image* bar = m_progress.Get()) {
        bar->fillAmount = value;
    }
}

void SuperStreakForm::SetCat(float value) {
    // Kept even when the handle or track is missing, because the cat's tween reads its current
    // position from here.
    m_catProgress = value;
    Engine::GameObject* slider = m_catSlider.Get();
    Engine::RectTransform* handle = m_catImg.Get() != nullptr ? Engine::RectOf(m_catImg.Get()->gameObject()) : nullptr;
    Engine::RectTransform* track = slider != nullptr ? Engine::RectOf(slider) : nullptr;
    if (handle != nullptr && track != nullptr) {
        // The position is measured from the middle of the track: on a track 400 wide, 0.1 gives
        // -160, 0.5 gives 0 and 1 gives 200.
        handle->SetAnchoredX((value - 0.5f) * track->size().x);
    }
}

void SuperStreakForm::SetBars(bool animate) {
    const std::int32_t wins = WinCount();
    const float fill = std::min(static_cast<float>(wins) / 3.0f, 1.0f);
    const float cat = std::max(fill, 0.1f);
    // On the map nothing has just changed, and from the fourth win on the bar was full before the
    // level too. Both calls then go straight to the target, without animation or mask.
    if (SceneLoadManager::IsActiveSceneMainScene() || wins >= 4) {
        SetFill(fill);
        SetCat(cat);
        return;
    }
    if (!animate) {
        // The saved count already includes this win, so the start is one step back: with 2 wins
        // the fill goes from 0.33 to 0.67.
        if (GameLogic::Instance()->GameWin()) {
            SetCat(std::max(static_cast<float>(wins - 1) / 3.0f, 0.1f));
            SetFill(static_cast<float>(wins - 1) / 3.0f);
        } else {
            // Without a win the start comes from Global::LastStreak and the target from the save:
            // a 2 here with a saved 0 runs the fill from 0.67 down to 0.
            const float before = static_cast<float>(Global::LastStreak) / 3.0f;
            SetCat(before);
            SetFill(before);
        }
        return;
    }
    if (!m_maskHeld) {
        m_maskHeld = true;
        MaskForm::Show();
    }
    // Each tween starts from what its getter returns, which is the position left by
    // SetBars(false).
    Engine::Tweens::To(
        gameObject(), [this] { return progressFill(); }, [this](float v) { SetFill(v); }, fill, kBarSeconds)
        .SetLink(gameObject());
    // Runs as long as the fill's tween, so its completion can release the mask for both.
    Engine::Tweens::To(
        gameObject(), [this] { return m_catProgress; }, [this](float v) { SetCat(v); }, cat, kBarSeconds)
        .SetLink(gameObject())
        .OnComplete([this] { ReleaseMask(); });
}

} // namespace Korvani::Plinthra
