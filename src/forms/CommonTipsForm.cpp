/*
 * Finds the prompt's widgets through the template's named references and routes the clicks to two
 * virtual handlers that derived prompts override.
 */
#include "forms/CommonTipsForm.h"

#include "frame/DebugUtils.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

void CommonTipsForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    // Without a template the widget references stay empty and the accessors return null.
    if (refs == nullptr) {
        return;
    }
    m_titleText = refs->Reference<Engine::Label>("titleText");
    m_subtitleText = refs->Reference<Engine::Label>("subtitleText");
    m_contentText = refs->Reference<Engine::Label>("contentText");
    m_confirmButton = refs->Reference<Engine::Button>("confirmButton");
    // The cancel button is optional: only a reference that names one is looked up.
    if (refs->referencePaths.contains("cancelButton")) {
        m_cancelButton = refs->Reference<Engine::Button>("cancelButton");
    }
    if (Engine::Button* confirm = m_confirmButton.Get()) {
        // The handler is virtual, so a derived form's override runs without adding a listener of
        // its own.
        confirm->AddListener([this] { ConfirmButtonClicked(); });
    }
    if (Engine::Button* cancel = m_cancelButton.Get()) {
        cancel->AddListener([this] { CancelButtonClicked(); });
    }
}

// The default only logs and leaves the form open; closing is up to the override.
void CommonTipsForm::ConfirmButtonClicked() {
    DebugUtils::Info("UI", "Confirm button clicked!");
}

} // namespace Korvani::Plinthra
