/*
 * Turns a tap on the backdrop into a close request that carries an asset name. Each enabling locks
 * the button and starts a routine that unlocks it after the delay. A tap then fires an event and
 * leaves the closing to whoever listens for it.
 */
#include "forms/FormBgCloseBtn.h"

#include "forms/FormEvents.h"
#include "platform/scene/GameObject.h"

namespace Korvani::Plinthra {

void FormBgCloseBtn::Awake() {
    Engine::Button* button = GetComponent<Engine::Button>();
    if (button == nullptr) {
        button = gameObject()->AddComponent<Engine::Button>();
    }
    _button = button;
    button->AddListener([this] { OnBtnClick(); });
    gameObject()->SetAsFirstSibling();
}

void FormBgCloseBtn::OnEnable() {
    if (Engine::Button* button = _button.Get()) {
        button->interactable = false;
    }
    // A routine left from an earlier enabling would unlock the button before the new delay is
    // over.
    StopAllRoutines();
    StartRoutine(EnableLater());
}

Engine::Routine FormBgCloseBtn::EnableLater() {
    co_await Engine::Seconds{_disableDuration};
    if (Engine::Button* button = _button.Get()) {
        button->interactable = true;
    }
}

void FormBgCloseBtn::Init(std::string uiFormAssetName) {
    _uiFormAssetName = std::move(uiFormAssetName);
    gameObject()->SetAsFirstSibling();
}

void FormBgCloseBtn::OnBtnClick() {
    // Until Init has given a name there is no form to ask.
    if (_uiFormAssetName.empty()) {
        return;
    }
    if (Framework::EventComponent* events = Framework::Events()) {
        events->Fire(_button.Get(), CloseUIFormEventArgs::Create(_uiFormAssetName));
    }
}

} // namespace Korvani::Plinthra
