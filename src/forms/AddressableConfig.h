// Placed in a scene: asks the asset system to get ready when its object is made. Loads do not wait for it.
#pragma once

#include "platform/scene/Behaviour.h"

namespace Korvani::Plinthra {

class AddressableConfig : public Engine::Behaviour {
public:
    void Awake() override;
};

} // namespace Korvani::Plinthra
