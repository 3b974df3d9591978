/*
 * Runs a skill button through a charge cycle. ChargeSkill and FillSkill raise a count, Refresh
 * turns it into a target fraction or the charged state, and Update moves the bar toward that
 * target frame by frame. The button counts as charged as soon as Refresh sees enough charges,
 * while the full picture and its pulse wait until the bar has caught up. A tap on a charged button
 * empties it, raises the mask and starts UseSkill, which ends by changing the bubble and lowering
 * the mask. Init must come first, because Refresh and Update do nothing on an inactive button.
 */
#include "levelscreens/GameSkillBtn.h"

#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "forms/UIFormStateType.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "frame/UIFormId.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/core/Time.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Korvani::Plinthra {

namespace {

// The group is added on first use and only then stops blocking raycasts, so a picture laid over
// the button does not take its taps. A group already on the node keeps its own setting.
void SetAlpha(Engine::GameObject* node, float alpha) {
    if (node == nullptr) {
        return;
    }
    auto* group = node->GetComponent<Engine::CanvasGroup>();
    if (group == nullptr) {
        group = node->AddComponent<Engine::CanvasGroup>();
        group->blocksRaycasts = false;
    }
    group->alpha = alpha;
}

} // namespace

void GameSkillBtn::Awake() {
    Engine::GameObject* root = gameObject();
    if (Engine::GameObject* fill = root->FindChild("Fill")) {
        m_fill = fill->GetComponent<Engine::Image>();
    }
    m_full = root->FindChild("Full");
    m_ani = root->FindChild("Ani");
    if (Engine::GameObject* num = root->FindChild("Num")) {
        m_num = num->GetComponent<Engine::Label>();
    }
    // The number label is left out of this test because it is optional: each place that writes it
    // checks for null.
    if (!m_fill || !m_full || !m_ani) {
        DebugUtils::LogError(DebugType::UI, "a skill button lacks its bar or its full-skill pictures");
    }
    UIHelper::AddButtonListener(
        root->GetComponent<Engine::Button>(), [this] { OnClickSkill(); }, false, false);
    m_events.On<TextTeachTriggerEventArgs>([this](void*, TextTeachTriggerEventArgs& e) { TriggerTeach(e.trigger); });
}

// The event handler and the click listener capture this, so the subscriptions are cleared before
// anything else. Stop comes last and also gives back a mask still held by a use in flight.
void GameSkillBtn::OnDestroy() {
    m_events.Clear();
    StopPulse();
    Stop();
}

// Stopping the routine skips the Hide at its end, so the mask is lowered here instead. m_maskHeld
// keeps Show and Hide paired: a second Stop, or one after the use has finished, hides nothing.
void GameSkillBtn::Stop() {
    StopRoutine(m_use);
    if (m_maskHeld) {
        m_maskHeld = false;
        MaskForm::Hide();
    }
}

void GameSkillBtn::Init(int index, const LevelData& level) {
    m_index = index;
    gameObject()->SetActive(false);
    // Cleared before EmptySkills, which then blanks the label instead of showing the former
    // level's need. The Refresh at the end writes the new text, such as 0/12 for a need of 12.
    m_active = false;
    m_isTeachGo = false;
    EmptySkills(false);
    // A negative index becomes a huge unsigned value here, fails the size test below and leaves
    // the button hidden.
    const auto at = static_cast<std::size_t>(index);
    if (at < level.Skill.size() && level.Skill[at] == 1) {
        m_need = at < level.SkillChargeNum.size() ? level.SkillChargeNum[at] : 0;
        if (m_need <= 0) {
            // A skill that needs no charge would be full for ever: it stays off.
            DebugUtils::LogError(DebugType::UI, "level " + std::to_string(level.Level) + " has skill " +
                                                    std::to_string(index) + " without a charge count");
            return;
        }
        m_active = true;
        gameObject()->SetActive(true);
        static constexpr const char* kPictures[] = {"skill_fire", "skill_flash", "skill_ice", "skill_wind"};
        if (Engine::GameObject* full = m_full.Get(); full != nullptr && index >= 0 && index < 4) {
            if (auto* image = full->GetComponent<Engine::Image>()) {
                (void)image->SetSpriteByKey(kPictures[index]);
            }
        }
    }
    Refresh();
}

// Charges that arrive while the button is full are dropped, not saved for the next round. With a
// need of 12, the twelfth call is the one that makes Refresh set the charged state.
void GameSkillBtn::ChargeSkill() {
    if (!m_charged) {
        ++m_count;
    }
    Refresh();
}

// Puts the count exactly at the need, so Refresh takes its full branch as if the last charge had
// just arrived. The bar still climbs through Update.
void GameSkillBtn::FillSkill() {
    if (!m_charged) {
        m_count = m_need;
    }
    Refresh();
}

// Clears the target and the shown fraction together, so Update has nothing to chase until the next
// charge. This is also the one way the bar goes down.
void GameSkillBtn::EmptySkills(bool needAni) {
    m_charged = false;
    m_showPercent = 0.0f;
    m_count = 0;
    m_percent = 0.0f;
    if (Engine::Image* fill = m_fill.Get()) {
        fill->fillAmount = 0.0f;
    }
    if (Engine::GameObject* ani = m_ani.Get()) {
        ani->SetActive(false);
    }
    // Must come before the fade starts: both routines use m_pulse, and this call also restores
    // scale and alpha, so the fade begins from a normal, opaque picture.
    StopPulse();
    // A tap can come after the charge is complete but before the bar has caught up. The picture is
    // then still hidden, and there is nothing to fade.
    if (needAni && m_full && m_full->activeSelf()) {
        m_pulse = StartRoutine(FadeFull());
    } else if (Engine::GameObject* full = m_full.Get()) {
        full->SetActive(false);
    }
    if (Engine::Label* num = m_num.Get()) {
        num->SetText(m_active ? "0/" + std::to_string(m_need) : std::string());
    }
}

void GameSkillBtn::Refresh() {
    if (!m_active || m_charged) {
        return;
    }
    if (m_count < m_need) {
        // With a need of 12, three charges give 3 / 12 = 0.25. Init refuses a need of 0 or less,
        // so an active button never divides by zero.
        m_percent = static_cast<float>(m_count) / static_cast<float>(m_need);
    } else {
        // The count restarts here, so from now on m_charged, not the count, tells that the button
        // is full.
        m_count = 0;
        m_charged = true;
        GameLogic* logic = GameLogic::Instance();
        // The flag lives in GameLogic, so the first button to fill uses it up for the others too.
        // It is cleared before the push so that the tutorial is not queued again.
        if (logic->FirstCharge()) {
            logic->FirstCharge(false);
            if (auto* states = UIFormStateManger::Instance()) {
                states->PushState(UIFormStateType::TextTeachFormState, true);
            }
        }
        SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::SkillFull);
        m_percent = 1.0f;
    }
    if (Engine::Label* num = m_num.Get()) {
        num->SetText(m_charged ? std::string() : std::to_string(m_count) + "/" + std::to_string(m_need));
    }
}

void GameSkillBtn::Update() {
    if (!m_active || m_percent <= m_showPercent) {
        return;
    }
    // The step is per frame, not scaled by elapsed time. The min lands exactly on the target, so a
    // full bar reaches exactly 1.0; from the next frame the early return applies and the pulse is
    // started once per fill.
    m_showPercent = std::min(m_showPercent + kBarStep, m_percent);
    if (Engine::Image* fill = m_fill.Get()) {
        fill->fillAmount = m_showPercent;
    }
    if (m_showPercent >= 1.0f) {
        for (Engine::GameObject* node : {m_full.Get(), m_ani.Get()}) {
            if (node != nullptr) {
                node->SetActive(true);
            }
        }
        // A fade from the last use may still be running. Left alone, it would hide the picture
        // that has just been shown.
        StopPulse();
        m_pulsing = true;
        m_pulse = StartRoutine(Pulse());
    }
}

// m_pulse holds either the pulse or the fade, and this ends whichever is running. A stopped
// routine leaves the picture partly scaled or faded, hence the reset.
void GameSkillBtn::StopPulse() {
    StopRoutine(m_pulse);
    m_pulsing = false;
    if (Engine::GameObject* full = m_full.Get()) {
        full->transform().localScale = {1, 1, 1};
        SetAlpha(full, 1.0f);
    }
}

// Swells to kPulseScale and back without end, so it must be stopped through StopPulse. The picture
// is looked up again after each wait because it may have gone in the meantime.
Engine::Routine GameSkillBtn::Pulse() {
    const float halves[][2] = {{1.0f, kPulseScale}, {kPulseScale, 1.0f}};
    for (;;) {
        for (const auto& half : halves) {
            for (float t = 0; t < kPulseHalf;) {
                co_await Engine::NextFrame{};
                t += Engine::Time::deltaTime();
                if (Engine::GameObject* full = m_full.Get()) {
                    // The min caps a late frame: when t passes kPulseHalf the factor is 1 and the
                    // scale ends exactly on this half's goal, where the next half begins.
                    const float s = half[0] + (half[1] - half[0]) * std::min(t / kPulseHalf, 1.0f);
                    full->transform().localScale = {s, s, 1.0f};
                }
            }
        }
    }
}

Engine::Routine GameSkillBtn::FadeFull() {
    for (float t = 0; t < kFadeTime;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        SetAlpha(m_full.Get(), 1.0f - std::min(t / kFadeTime, 1.0f));
    }
    // Hidden first and then made opaque again, so the picture does not flash and is ready for the
    // next full charge.
    if (Engine::GameObject* full = m_full.Get()) {
        full->SetActive(false);
        SetAlpha(full, 1.0f);
    }
}

void GameSkillBtn::OnClickSkill() {
    GameLogic* logic = GameLogic::Instance();
    if (logic->Teaching) {
        // Only the button the tutorial points at answers; its tap ends the tutorial first.
        if (!m_isTeachGo) {
            return;
        }
        SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::ButtonClick);
        if (auto* events = Framework::Events()) {
            events->Fire(this, TextTeachEndEventArgs::Acquire());
        }
    }
    // This check follows the tutorial's end event, so a tap on the marked button ends the tutorial
    // even if the skill cannot be used now. A held mask means a use is still in flight.
    if (logic->BallNum() <= 0 || !logic->CanUseSkill() || m_maskHeld) {
        return;
    }
    SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::ButtonClick);
    if (!m_charged) {
        // The booster ids run in step with the buttons, so button 2 offers kFirstSkillBoosterId +
        // 2. The flag tells the form whether a tutorial pointed here.
        const std::pair<int, bool> offer{kFirstSkillBoosterId + m_index, m_isTeachGo};
        if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::BuyBoosterForm, offer)) {
            DebugUtils::LogError(DebugType::UI, "the skill shop did not open for skill " + std::to_string(m_index));
        }
        return;
    }
    logic->UseSkillNum(logic->UseSkillNum() + 1);
    // The charge is spent before the effect starts, so charges earned during the flight count
    // toward the next fill. A use cut short by Stop does not give it back.
    EmptySkills(true);
    MaskForm::Show();
    m_maskHeld = true;
    m_use = StartRoutine(UseSkill());
    SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::SkillTeachGo);
    m_isTeachGo = false;
}

// Accepts 1_N, with or without a further part after another underscore, where N counts buttons
// from 1. For example, 1_3_x splits into 1 and 3 and matches the button with index 2.
void GameSkillBtn::TriggerTeach(const std::string& trigger) {
    if (!m_active || trigger.empty() || !gameObject()->activeInHierarchy()) {
        return;
    }
    const auto split = trigger.find('_');
    if (split == std::string::npos || trigger.substr(0, split) != "1") {
        return;
    }
    // Without a second underscore, find returns npos and the length stays huge; substr then cuts
    // it at the end of the string.
    const std::string number = trigger.substr(split + 1, trigger.find('_', split + 1) - split - 1);
    int colour = 0;
    // stoi throws both for text that does not start with a number and for one too large for an
    // int; either way the trigger is logged and ignored.
    try {
        colour = std::stoi(number);
    } catch (const std::exception&) {
        DebugUtils::LogError(DebugType::UI, "a tutorial's trigger " + trigger + " names no skill");
        return;
    }
    if (colour != m_index + 1) {
        return;
    }
    m_isTeachGo = true;
    if (auto* events = Framework::Events()) {
        auto* e = TextTeachPosEventArgs::Acquire();
        e->pos = transform().position();
        events->Fire(this, e);
    }
}

Engine::Routine GameSkillBtn::UseSkill() {
    GameLogic* logic = GameLogic::Instance();
    // The effect starts on the button and flies into the launcher.
    Engine::GameObject* flying = logic->starItem ? logic->starItem->Instantiate(gameObject()) : nullptr;
    // Held weakly because the effect can be destroyed with its parent while the routine waits.
    Engine::WeakRef<Engine::GameObject> fly = flying;
    co_await Engine::Seconds{kUseWait};
    // Looked up after the wait, so the effect heads for the place of the bubble that is ready by
    // then. The target set from outside serves when there is no ready bubble or it has no parent.
    Engine::GameObject* launcher = target.Get();
    if (const Bubble* ready = logic->ReadyBubble(); ready != nullptr && ready->gameObject()->parent() != nullptr) {
        launcher = ready->gameObject()->parent();
    }
    Engine::Vec3 from{};
    if (Engine::GameObject* f = fly.Get(); f != nullptr && launcher != nullptr) {
        // Keeping the world position makes the local position the offset from launcher to button.
        // Shrinking that offset to zero then brings the effect to the launcher's origin.
        f->SetParent(launcher, true);
        from = f->transform().localPosition;
    }
    for (float t = 0; t < kUseTime;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        if (Engine::GameObject* f = fly.Get()) {
            // With kUseTime at 0.6, the factor at 0.3 seconds is 0.5, so the effect is halfway
            // there.
            f->transform().localPosition = from * (1.0f - std::min(t / kUseTime, 1.0f));
        }
    }
    Engine::WeakRef<Engine::GameObject> land;
    if (launcher != nullptr && logic->shine2) {
        land = logic->shine2->Instantiate(launcher);
    }
    co_await Engine::Seconds{kUseLand};
    for (const auto& made : {fly, land}) {
        if (Engine::GameObject* o = made.Get()) {
            Engine::GameObject::Destroy(o);
        }
    }
    // The bubble change waits until both effects are gone. Skills are numbered from 1 here, as in
    // the tutorial triggers, so index 0 passes 1.
    logic->ChangeShootBubbleToSkillBubble(m_index + 1);
    // Cleared along with the Hide, so a later Stop does not lower a mask this button no longer
    // holds.
    m_maskHeld = false;
    MaskForm::Hide();
}

} // namespace Korvani::Plinthra
