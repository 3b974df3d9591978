/*
 * Runs the notices shown around a level, which share one life cycle: OnInit looks up the children
 * and wires the buttons, OnOpen resets the closing flag and fills in the content, and OnClose
 * announces the end. The ways out go through LeaveOnce, so a form acts on only one of them per
 * opening. The how-is-it-going prompt differs: it hands over to another form and fires its close
 * event itself only when that form cannot be opened.
 */
#include "levelscreens/LevelNoticeForms.h"

#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRLevel.h"
#include "levelscreens/LevelScreenEvents.h"
#include "map/MapEvents.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/GameEvent.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <charconv>
#include <initializer_list>
#include <string>
#include <utility>

namespace Korvani::Plinthra {

namespace {

// Sends the event with no sender. Without an event system no listener is reached, and the event is
// merely cleared.
void Fire(Framework::GameEventArgs* e) {
    if (auto* events = Framework::Events()) {
        events->Fire(nullptr, e);
    } else {
        e->Clear();
    }
}

// Null when the table or the row is missing; callers must check, since only a log entry marks the
// failure.
const DRLevel* CurrentLevelRow() {
    const auto* table = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRLevel>() : nullptr;
    const DRLevel* row = table != nullptr ? table->GetDataRow(Global::Level) : nullptr;
    if (row == nullptr) {
        DebugUtils::Log(DebugType::UI, "no level row for level " + std::to_string(Global::Level));
    }
    return row;
}

// An empty key or an unknown sprite leaves the picture as it was. The native size comes from the
// sprite, so it is applied only after the sprite has been set.
void SetSprite(Engine::Image* image, const std::string& key, bool nativeSize) {
    if (image == nullptr || key.empty()) {
        return;
    }
    if (!image->SetSpriteByKey(key)) {
        DebugUtils::Log(DebugType::UI, "no sprite \"" + key + "\"");
        return;
    }
    if (nativeSize) {
        image->SetNativeSize();
    }
}

// Rises in with its glow behind it, which turns endlessly, one full turn backwards every 20 s.
void RiseWithGlow(Engine::GameObject* ani, Engine::GameObject* light, UIHelper::Callback risen = {}) {
    UIHelper::GetUpDlgInAction(ani, std::move(risen));
    if (light == nullptr) {
        return;
    }
    // A reopened form may still have its old spin: kill it and zero the angle, so that two spins
    // never run together and the turn starts from the same place.
    Engine::Tweens::Kill(light);
    light->transform().localRotation = 0;
    // The turn stops at -359 because the restart at 0 looks the same as -360, one degree further
    // on in the same direction. Linear easing keeps the speed even across that seam, and
    // FastBeyond360 keeps the tween from taking the short one-degree way.
    Engine::Tweens::RotateLocal(light, -359.0f, 20.0f, Engine::RotateMode::FastBeyond360)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Restart)
        .SetLink(light);
}

// The spin loops without end, so it has to be stopped explicitly when its form closes.
void StopGlow(Engine::GameObject* light) {
    if (light != nullptr) {
        Engine::Tweens::Kill(light);
    }
}

// The first call starts the form's way out; a second tap while it leaves must not act again.
template <class Leave> void LeaveOnce(bool& closing, Leave leave) {
    if (closing) {
        return;
    }
    // Set before leave() runs, so a call made from inside it also returns early. The flag stays
    // set until the form's next OnOpen clears it.
    closing = true;
    leave();
}

void StandBy(std::initializer_list<Engine::Button*> buttons) {
    for (Engine::Button* b : buttons) {
        if (b != nullptr) {
            UIHelper::GetButtonStandbyAction(b->gameObject());
        }
    }
}

// For labels that are written once and not kept; a missing template gives null.
Engine::Label* LabelAt(Engine::TemplateInstance* refs, std::string_view path) {
    return refs != nullptr ? refs->Child<Engine::Label>(path) : nullptr;
}

} // namespace

// ---- goal banner

void TargetForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    _aniTransform = refs->Child("Ani");
    _tipText = refs->Child<Engine::Label>("Ani/Bg/Tip");
    _targetImage = refs->Child<Engine::Image>("Ani/Bg/Icon");
    _closeButton = refs->Child<Engine::Button>("CloseBtn");
    // The tap is tested when it arrives, so one made during the opening pause is dropped, not held
    // back for later.
    UIHelper::AddButtonListener(_closeButton.Get(), [this] {
        if (m_clickable) {
            CloseBanner();
        }
    });
}

void TargetForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // The flags and the timer belong to one opening. Left over from the last one, they would block
    // closing or skip the pause.
    m_closing = false;
    m_clickable = false;
    m_openFor = 0.0f;
    _config = CurrentLevelRow();
    // Goal 1 means freeing animals; any other value, or a missing row, shows the star goal.
    const bool animals = _config != nullptr && _config->Tartget() == 1;
    UIExpand::SetLocalizationText(_tipText.Get(),
                                  animals ? TextId::kTutorialFreeAnimals : TextId::kTutorialCollectStars);
    SetSprite(_targetImage.Get(), animals ? "zhengjiumao_moshi" : "shoujixingxing_moshi", false);
    // Stops a sequence left from an earlier opening, whose final callback could otherwise close
    // the banner too soon.
    _ani.Kill();
    Engine::GameObject* ani = _aniTransform.Get();
    if (ani == nullptr) {
        return;
    }
    // Starts 720 units left of the resting place at x 0 and keeps the height. The scale is reset
    // because the previous run ended at 1.1.
    ani->transform().localPosition = {-720, ani->transform().localPosition.y, 0};
    ani->transform().localScale = {1, 1, 1};
    _ani = Engine::Tweens::NewSequence(this);
    // Slide 0.4 s, hold 3.0 s, grow 0.2 s: the banner closes itself about 3.6 s after opening if
    // no tap does so first.
    _ani.Append(Engine::Tweens::MoveLocalX(ani, 0, kSlideTime))
        .AppendInterval(kShowTime)
        .Append(Engine::Tweens::Scale(ani, 1.1f, kGrowTime))
        .AppendCallback([this] { CloseBanner(); });
    _ani.SetLink(this);
}

// Counted here: the form base restarts its routines when the form is resumed.
void TargetForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    FormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (m_clickable) {
        return;
    }
    // With the default pause of 0.5 s and updates 0.2 s apart, the sum goes 0.2, 0.4, 0.6, and the
    // third update makes the button count.
    m_openFor += elapseSeconds;
    if (m_openFor >= _disableDuration) {
        ResumeClickable();
    }
}

void TargetForm::ResumeClickable() {
    m_clickable = true;
}

// Both the tap and the end of the sequence come here; whichever is first closes the banner and the
// other does nothing.
void TargetForm::CloseBanner() {
    LeaveOnce(m_closing, [this] { Close(); });
}

void TargetForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    // A tap can close the banner in mid-sequence, so the rest of the sequence is stopped before
    // the close is announced.
    _ani.Kill();
    Fire(TargetFormCloseEventArgs::Acquire());
}

// ---- picture tutorial

std::optional<int> GraphTeachForm::ParseTextId(std::string_view field) {
    int id = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), id);
    // The whole field must be one positive number. "1203" gives 1203; "12a" fails because parsing
    // stops at the "a", "-5" because it is not positive, and " 7" or "+7" because from_chars
    // accepts neither a leading space nor a plus sign. A number too large for int is reported
    // through ec.
    if (field.empty() || ec != std::errc{} || end != field.data() + field.size() || id <= 0) {
        DebugUtils::LogError(DebugType::UI, "picture tutorial text id \"" + std::string(field) +
                                                "\" is not a number; the text is skipped");
        return std::nullopt;
    }
    return id;
}

void GraphTeachForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    UIExpand::SetLocalizationText(LabelAt(refs, "Ani/Bg/TitleBg/Title"), TextId::kPictureTutorialTitle);
    UIExpand::SetLocalizationText(LabelAt(refs, "Ani/Bg/BtnOk/Text"), TextId::kOk);
    m_tip = refs->Child<Engine::Label>("Ani/Bg/Tip");
    m_teachImg = refs->Child<Engine::Image>("Ani/Bg/Image");
    m_okBtn = refs->Child<Engine::Button>("Ani/Bg/BtnOk");
    UIHelper::AddButtonListener(m_okBtn.Get(), [this] { LeaveOnce(m_closing, [this] { Close(); }); });
    StandBy({m_okBtn.Get()});
}

void GraphTeachForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    const DRLevel* row = CurrentLevelRow();
    if (row == nullptr) {
        return;
    }
    if (const std::optional<int> text = ParseTextId(row->GraphTeachText())) {
        UIExpand::SetLocalizationText(m_tip.Get(), *text);
    } else {
        // Empties the label, so a text from an earlier opening does not stay under the new
        // picture.
        SetText(m_tip.Get(), "");
    }
    SetSprite(m_teachImg.Get(), row->GraphTeachImg(), false);
}

void GraphTeachForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    Fire(GraphTeachFormCloseEventArgs::Acquire());
}

// ---- booster unlock notice

void BoosterUnlockForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_title = refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title");
    m_tip = refs->Child<Engine::Label>("Ani/Bg/Tip");
    m_nameText = refs->Child<Engine::Label>("Ani/Bg/NameBg/Name");
    m_booster = refs->Child<Engine::Image>("Ani/Bg/Booster");
    m_okBtn = refs->Child<Engine::Button>("Ani/Bg/BtnOk");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    m_light = refs->Child("Ani/Bg/Light");
    UIExpand::SetLocalizationText(LabelAt(refs, "Ani/Bg/BtnOk/Text"), TextId::kOk);
    UIHelper::AddButtonListener(m_okBtn.Get(), [this] { CloseNotice(); });
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { CloseNotice(); });
    StandBy({m_okBtn.Get()});
}

void BoosterUnlockForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    // The open data must hold a plain int, the booster's id. Another type gives null here and ends
    // in the missing-row branch below.
    const int* id = std::any_cast<int>(&userData);
    const auto* table = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRBooster>() : nullptr;
    m_config = id != nullptr && table != nullptr ? table->GetDataRow(*id) : nullptr;
    // Started before the row check, so a notice without a row still rises and can be closed; its
    // texts and icon then stay as they were.
    RiseWithGlow(m_aniNode.Get(), m_light.Get(), [this] { PlaySound(); });
    if (m_config == nullptr) {
        DebugUtils::Log(DebugType::UI, "the unlock notice has no booster row");
        return;
    }
    // Type 3 is a skill, which changes the title and the tip; the name and the icon come from the
    // row either way.
    const bool skill = m_config->Type() == 3;
    UIExpand::SetLocalizationText(m_nameText.Get(), m_config->Name());
    UIExpand::SetLocalizationText(m_title.Get(), skill ? TextId::kSkillUnlockedTitle : TextId::kBoosterUnlockedTitle);
    UIExpand::SetLocalizationText(m_tip.Get(), skill ? TextId::kSkillUnlockedTip : TextId::kBoosterUnlockedTip);
    SetSprite(m_booster.Get(), m_config->Icon(), true);
}

void BoosterUnlockForm::PlaySound() {
    PlayUISound(UISoundId::BoosterUnlockShow);
}

void BoosterUnlockForm::CloseNotice() {
    LeaveOnce(m_closing, [this] { Close(); });
}

void BoosterUnlockForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    StopGlow(m_light.Get());
    Fire(BoosterUnlockFormCloseEventArgs::Acquire());
}

// ---- new episode notice

void EpisodeStartForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_okBtn = refs->Child<Engine::Button>("Ani/Bg/BtnOk");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    m_light = refs->Child("Ani/Bg/Light");
    UIExpand::SetLocalizationText(LabelAt(refs, "Ani/Bg/TitleBg/Title"), TextId::kEpisodeStartTitle);
    UIExpand::SetLocalizationText(LabelAt(refs, "Ani/Bg/TipBg/Tip"), TextId::kEpisodeStartTip);
    UIExpand::SetLocalizationText(LabelAt(refs, "Ani/Bg/BtnOk/Text"), TextId::kPlay);
    // Both buttons do the same: they only dismiss the notice, and the play button starts no level
    // from here.
    UIHelper::AddButtonListener(m_okBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickCloseBtn(); });
    StandBy({m_okBtn.Get()});
}

void EpisodeStartForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    RiseWithGlow(m_aniNode.Get(), m_light.Get());
}

void EpisodeStartForm::OnClickCloseBtn() {
    // The way-out animation plays first, and Close runs only from its callback. The closing flag
    // is set at the tap, so further taps during the animation are ignored.
    LeaveOnce(m_closing, [this] { UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [this] { Close(); }); });
}

void EpisodeStartForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    StopGlow(m_light.Get());
    Fire(EpisodeStartFormCloseEventArgs::Acquire());
}

// ---- how is it going

void HavingFunForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    // If binding fails, the buttons stay without listeners.
    if (!m_dialog.Bind(GetComponent<Engine::TemplateInstance>(),
                       {TextId::kHavingFunTitle, TextId::kHavingFunTip, TextId::kNotReally, TextId::kYes})) {
        return;
    }
    UIHelper::AddButtonListener(m_dialog.okBtn.Get(), [this] { OnClickOk(); });
    UIHelper::AddButtonListener(m_dialog.noBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(m_dialog.closeBtn.Get(), [this] { OnClickCloseBtn(); });
}

void HavingFunForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    UIHelper::GetDlgScaleInAction(m_dialog.aniNode.Get());
}

void HavingFunForm::OnClickOk() {
    Leave(true);
}

void HavingFunForm::OnClickCloseBtn() {
    Leave(false);
}

// Yes opens the rate form; the no and close buttons open the feedback form. This form does not
// announce its own closing, so the popup state keeps waiting while the next form is up.
void HavingFunForm::Leave(bool toRate) {
    LeaveOnce(m_closing, [this, toRate] {
        Close();
        const UIFormId next = toRate ? UIFormId::RateForm : UIFormId::FeedbackForm;
        if (!UIExtension::OpenUIForm(GameEntry::UI, next)) {
            // Without it the prompt's state would wait for ever: end it as the next form's close would.
            DebugUtils::Log(DebugType::UI, "form " + std::to_string(static_cast<int>(next)) + " could not be opened");
            Fire(HavingFunFormCloseEventArgs::Acquire());
        }
    });
}

} // namespace Korvani::Plinthra
