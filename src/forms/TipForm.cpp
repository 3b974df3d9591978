/*
 * Runs a toast from opening to closing. OnInit finds the group and the label in the template, and
 * each opening sets the text and starts a sequence of wait, fade and close. OnClose stops that
 * sequence and hides the group.
 */
#include "forms/TipForm.h"

#include "platform/templates/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

std::string TipForm::TextOf(const std::any& userData) {
    // any_cast matches the exact stored type, so a string literal needs the const char* branch
    // below; other types give an empty text.
    if (const auto* s = std::any_cast<std::string>(&userData)) {
        return *s;
    }
    if (const auto* c = std::any_cast<const char*>(&userData)) {
        return *c != nullptr ? *c : "";
    }
    if (const auto* i = std::any_cast<int>(&userData)) {
        return std::to_string(*i);
    }
    return {};
}

void TipForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    if (auto* refs = GetComponent<Engine::TemplateInstance>()) {
        _cg = refs->Child<Engine::CanvasGroup>("Image");
        _tipText = refs->Child<Engine::Label>("Image/Text");
    }
}

void TipForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    ShowTip(userData);
}

void TipForm::ShowTip(const std::any& userData) {
    // A sequence left from an earlier showing would otherwise close the form in the middle of this
    // one.
    KillSequence();
    Engine::CanvasGroup* group = _cg.Get();
    if (group == nullptr) {
        return;
    }
    group->gameObject()->SetActive(true);
    SetText(_tipText.Get(), TextOf(userData));
    // An earlier fade may have left it at 0.
    group->alpha = 1;
    _animSequence = Engine::Tweens::NewSequence(group);
    _animSequence.AppendInterval(kShowSeconds);
    _animSequence.Append(Engine::Tweens::Fade(group, 0, kFadeSeconds));
    _animSequence.AppendCallback([this] {
        // The handle is dropped before closing, so KillSequence finds nothing to kill while this
        // callback is still running.
        _animSequence = {};
        Close();
    });
}

void TipForm::KillSequence() {
    if (_animSequence.IsActive()) {
        _animSequence.Kill();
    }
    _animSequence = {};
}

void TipForm::OnClose(bool isShutdown, const std::any& userData) {
    KillSequence();
    if (Engine::CanvasGroup* group = _cg.Get()) {
        group->gameObject()->SetActive(false);
    }
    FormBase::OnClose(isShutdown, userData);
}

} // namespace Korvani::Plinthra
