/*
 * Adapts the common tips dialog into an update prompt. The bool given to OnOpen decides whether
 * the cancel button shows, confirming opens the store address, and cancelling fires an event
 * before closing so that listeners can continue.
 */
#include "map/ForceUpdateFrom.h"

#include "forms/UIExpand.h"
#include "frame/GeneralConfig.h"
#include "map/MapEvents.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

void ForceUpdateFrom::OnOpen(const std::any& userData) {
    CommonTipsForm::OnOpen(userData);
    const bool* forced = std::any_cast<bool>(&userData);
    // Anything other than a bool, including nothing, counts as optional.
    m_forced = forced != nullptr && *forced;
    if (Engine::Button* cancel = cancelButton()) {
        // Set both ways, so an optional prompt shows the button again after a forced one.
        cancel->gameObject()->SetActive(!m_forced);
    }
    UIExpand::SetLocalizationText(titleText(), kTitleText);
    UIExpand::SetLocalizationText(contentText(), kContentText);
    if (Engine::Button* confirm = confirmButton()) {
        if (Engine::GameObject* text = confirm->gameObject()->FindChild("ConfirmButtonText")) {
            UIExpand::SetLocalizationText(text->GetComponent<Engine::Label>(), kButtonText);
        }
    }
    if (Engine::Label* subtitle = subtitleText()) {
        subtitle->SetText({});
    }
}

std::string ForceUpdateFrom::StoreAddress() {
    // The market scheme is handled by Android's store app; the package name selects the page.
    return "market://details?id=" + GeneralConfig::PackageName();
}

void ForceUpdateFrom::ConfirmButtonClicked() {
    CommonTipsForm::ConfirmButtonClicked();
    Engine::Application::OpenURL(StoreAddress());
}

void ForceUpdateFrom::CancelButtonClicked() {
    CommonTipsForm::CancelButtonClicked();
    if (auto* events = Framework::Events()) {
        events->Fire(this, ForceUpdateFormCloseEventArgs::Acquire());
    }
    Close();
}

} // namespace Korvani::Plinthra
