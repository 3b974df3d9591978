#include "map/QuitForm.h"

#include "forms/UIExpand.h"
#include "frame/InformTimeSystem.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

void QuitForm::OnOpen(const std::any& userData) {
    CommonTipsForm::OnOpen(userData);
    UIExpand::SetLocalizationText(titleText(), kTitleText);
    for (Engine::Label* empty : {subtitleText(), contentText()}) {
        if (empty != nullptr) {
            empty->SetText({});
        }
    }
    if (Engine::Button* quit = confirmButton()) {
        if (Engine::GameObject* text = quit->gameObject()->FindChild("ConfirmButtonText")) {
            UIExpand::SetLocalizationText(text->GetComponent<Engine::Label>(), kQuitText);
        }
    }
}

void QuitForm::OnClickQuit() {
    Close(true);
    if (InformTimeSystem* notifications = InformTimeSystem::Instance()) {
        notifications->OnLoginOut();
    }
    Engine::Application::Quit();
}

} // namespace Korvani::Plinthra
