/*
 * Connects the pass-code form's two buttons to their actions and checks what was typed.
 * Initialising finds the controls, each opening empties the input, and a confirm with the right
 * code has the manager show the panel before the form closes itself.
 */
#include "frame/GMPWForm.h"

#include "forms/UIHelper.h"
#include "frame/GMConfigManager.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace Korvani::Plinthra {

void GMPWForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    input = refs->Reference<Engine::InputField>("input");
    // The listeners hold a weak reference, so a click arriving after the form is gone does
    // nothing.
    Engine::WeakRef<GMPWForm> self = this;
    UIHelper::AddButtonListener(refs->Reference<Engine::Button>("confirmBtn"), [self] {
        if (GMPWForm* form = self.Get()) {
            form->CheckInput();
        }
    });
    UIHelper::AddButtonListener(refs->Reference<Engine::Button>("closeBtn"), [self] {
        if (GMPWForm* form = self.Get()) {
            form->OnClickCloseBtn();
        }
    });
}

void GMPWForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    if (Engine::InputField* field = input.Get()) {
        // Text left from an earlier opening would otherwise still stand in the field.
        field->SetText({});
    }
}

void GMPWForm::CheckInput() {
    Engine::InputField* field = input.Get();
    if (field == nullptr || !GMConfigManager::CheckPassCode(field->text())) {
        return;
    }
    field->SetText({});
    if (GMConfigManager::instance != nullptr) {
        (void)GMConfigManager::instance->CreateGM();
    }
    Close();
}

} // namespace Korvani::Plinthra
