/*
 * Runs one tutorial step from its guide row. OnOpen sets up the pictures and fires the row's
 * Finish as a trigger; a target answers with a position, which SetArrowPos uses for the arrow. The
 * step ends through TextTeachEndEventArgs, fired by a press here, by the timeout check or from
 * elsewhere, and the form hears its own event and closes in TeachEnd. GameLogic's Teaching flag is
 * shared with the board, so each way of closing has to reset it.
 */
#include "levelscreens/TextTeachForm.h"

#include "board/GameLogic.h"
#include "forms/UIExpand.h"
#include "frame/DebugUtils.h"
#include "frame/Global.h"
#include "frame/datatable/DRGuide.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/templates/Template.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

namespace {

void Fire(Framework::GameEventArgs* e) {
    if (auto* events = Framework::Events()) {
        events->Fire(nullptr, e);
    } else {
        // With no event system to pass them to, the acquired arguments are emptied here instead.
        e->Clear();
    }
}

// Kinds whose target is a button the player must be able to press.
bool WaitsForButton(const std::string& kind) {
    return kind == "1" || kind == "2";
}

} // namespace

std::string TextTeachForm::FinishKind(const std::string& finish) {
    // Without an underscore find gives npos, and substr then returns the whole text: "2_1003"
    // gives "2" and "3" stays "3".
    return finish.substr(0, finish.find('_'));
}

bool TextTeachForm::MaskShownFor(const std::string& finish) {
    // An empty Finish means that no target is awaited, so the mask is up and a press ends the
    // step.
    return finish.empty() || FinishKind(finish) == "3";
}

void TextTeachForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_bg = refs->Child("Ani/Bg");
    m_hand = refs->Child("Ani/Hand");
    _tipText = refs->Child<Engine::Label>("Ani/Bg/Tip");
    _arrowTransform = refs->Child("Ani/Arrow");
    m_mask = refs->Child("Mask");
}

void TextTeachForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // The pointer form of any_cast gives null on any other type, so the caller has to pass exactly
    // a const DRGuide*.
    const auto* row = std::any_cast<const DRGuide*>(&userData);
    _config = row != nullptr ? *row : nullptr;
    const std::string finish = _config != nullptr ? _config->Finish() : std::string();
    if (_config != nullptr) {
        UIExpand::SetLocalizationText(_tipText.Get(), _config->Text());
    } else {
        DebugUtils::Log(DebugType::UI, "the text tutorial opened without its guide row");
    }
    const bool handOnly = Global::Level == 1;
    if (Engine::GameObject* bg = m_bg.Get()) {
        bg->SetActive(!handOnly);
    }
    if (Engine::GameObject* hand = m_hand.Get()) {
        hand->SetActive(handOnly);
    }
    if (Engine::GameObject* arrow = _arrowTransform.Get()) {
        arrow->SetActive(false);
        const Engine::GameObject* parent = arrow->parent();
        const float parentRotation = parent != nullptr ? parent->transform().rotation() : 0.0f;
        // The row's angle is meant for the screen, so the parent's rotation is taken off: an Arrow
        // of 90 under a parent turned by 30 gives a local 60.
        arrow->transform().localRotation =
            static_cast<float>(_config != nullptr ? _config->Arrow() : 0) - parentRotation;
    }
    const bool maskShown = MaskShownFor(finish);
    if (Engine::GameObject* mask = m_mask.Get()) {
        mask->SetActive(maskShown);
    }
    // These flags must be reset before the trigger goes out, because an answer may arrive during
    // the Fire call and set m_answered.
    _canClick = false;
    m_answered = false;
    m_ending = false;
    GameLogic::Instance()->Teaching = !maskShown;
    // Old subscriptions go first so that a reopened form does not react twice, and the new ones
    // are in place before the trigger is fired, or an immediate answer would be lost.
    m_events.Clear();
    m_events.On<TextTeachEndEventArgs>([this](void*, TextTeachEndEventArgs&) { TeachEnd(); });
    m_events.On<TextTeachPosEventArgs>([this](void*, TextTeachPosEventArgs& e) { SetArrowPos(e.pos); });
    auto* trigger = TextTeachTriggerEventArgs::Acquire();
    trigger->trigger = finish;
    Fire(trigger);
    m_openFor = 0.0f;
}

// Counted here rather than in a routine: the form base restarts its routines when the form is resumed.
void TextTeachForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    FormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    // Once clicks are allowed the timer stops, so ResumeClickable runs from here once per opening.
    if (_canClick) {
        return;
    }
    m_openFor += elapseSeconds;
    if (m_openFor >= _disableDuration) {
        ResumeClickable();
    }
}

void TextTeachForm::ResumeClickable() {
    _canClick = true;
    // Only an unmasked step of kind 1 or 2 that got no answer goes on to the forced end; the
    // others wait for a press or for their target.
    if (m_ending || _config == nullptr || MaskShownFor(_config->Finish()) ||
        !WaitsForButton(FinishKind(_config->Finish())) || m_answered) {
        return;
    }
    // The button it points at is not on the screen (locked, or a skill the level lacks): with the board held
    // by `Teaching` the player would have no way on, so the step ends; it stays recorded as seen.
    DebugUtils::Log(DebugType::UI, "text tutorial " + std::to_string(_config->Id()) + ": nothing answers \"" +
                                       _config->Finish() + "\"; it ends");
    // Set before firing, so a press or a late answer during the ending is ignored.
    m_ending = true;
    Fire(TextTeachEndEventArgs::Acquire());
}

void TextTeachForm::SetArrowPos(Engine::Vec3 worldPos) {
    Engine::GameObject* arrow = _arrowTransform.Get();
    if (arrow == nullptr || m_ending) {
        return;
    }
    // An answer counts only when there is an arrow to place; it also keeps ResumeClickable from
    // ending the step.
    m_answered = true;
    arrow->transform().SetPosition(worldPos);
    arrow->SetActive(true);
}

void TextTeachForm::OnPointerDown(Engine::PointerEventData& /*data*/) {
    // Presses in the first _disableDuration seconds are dropped, so a tap left over from the
    // screen before does not dismiss the text unread.
    if (!_canClick || m_ending) {
        return;
    }
    m_ending = true;
    if (Engine::GameObject* mask = m_mask.Get()) {
        mask->SetActive(false);
    }
    Fire(TextTeachEndEventArgs::Acquire());
}

void TextTeachForm::TeachEnd() {
    m_ending = true;
    m_events.Clear();
    // The board is free again while the form fades out.
    GameLogic::Instance()->Teaching = false;
    Close();
}

void TextTeachForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    // Repeated from TeachEnd because the form can also be closed from outside, and the board must
    // not stay held then.
    GameLogic::Instance()->Teaching = false;
    m_events.Clear();
}

} // namespace Korvani::Plinthra
