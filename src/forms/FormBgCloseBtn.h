// The full-screen button behind a dialog's content: a tap outside the dialog asks the form to close, but
// only once the form has been open for half a second.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/Button.h"

#include <string>

namespace Korvani::Plinthra {

class FormBgCloseBtn : public Engine::Behaviour {
public:
    float _disableDuration = 0.5f;

    void Awake() override;
    void OnEnable() override;
    // The asset name that a tap asks to close.
    void Init(std::string uiFormAssetName);
    [[nodiscard]] const std::string& AssetName() const noexcept { return _uiFormAssetName; }

private:
    void OnBtnClick();
    Engine::Routine EnableLater();

    Engine::WeakRef<Engine::Button> _button;
    std::string _uiFormAssetName;
};

} // namespace Korvani::Plinthra
