/*
 * Ties a label to a localized text through two components on the label's own object:
 * LocalizationText, which is given the key and arguments, and LabelTextTarget, which passes the
 * finished text to the label.
 */
#include "forms/UIExpand.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {
namespace {

// The bound text's way into an interface label on the same object.
class LabelTextTarget : public Engine::Behaviour, public ILocalizedLabel {
public:
    void SetLabelText(const std::string& text) override {
        if (Engine::Label* label = GetComponent<Engine::Label>()) {
            label->SetText(text);
        }
    }
};

} // namespace

void UIExpand::SetLocalizationText(Engine::Label* label, int key, std::vector<LocalizationArg> args) {
    if (label == nullptr) {
        return;
    }
    Engine::GameObject* object = label->gameObject();
    // Both components are looked up before being added, so binding the same label again reuses
    // them and does not pile up copies.
    auto* target = object->GetComponent<LabelTextTarget>();
    if (target == nullptr) {
        target = object->AddComponent<LabelTextTarget>();
    }
    auto* localized = object->GetComponent<LocalizationText>();
    if (localized == nullptr) {
        localized = object->AddComponent<LocalizationText>();
    }
    localized->SetText(target, key, std::move(args));
}

} // namespace Korvani::Plinthra
