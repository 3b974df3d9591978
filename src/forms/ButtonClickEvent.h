// On a button's object: every click plays UI sound 1.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/Button.h"

namespace Korvani::Plinthra {

class ButtonClickEvent : public Engine::Behaviour {
public:
    Engine::WeakRef<Engine::Button> button;
    void Awake() override;
};

} // namespace Korvani::Plinthra
