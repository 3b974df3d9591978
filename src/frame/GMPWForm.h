// The developer pass-code form (form 150): the configured pass code opens the developer panel; anything else
// leaves the form open without a word. The typed code is never logged.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class InputField;
}

namespace Korvani::Plinthra {

class GMPWForm : public FormBase {
public:
    Engine::WeakRef<Engine::InputField> input;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    // The template's confirm control calls this.
    void CheckInput();
};

} // namespace Korvani::Plinthra
