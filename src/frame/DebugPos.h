// Logs the local positions of a list of scene objects once, on its first frame (for laying out scenes).
#pragma once

#include "platform/scene/Behaviour.h"

#include <vector>

namespace Korvani::Plinthra {

class DebugPos : public Engine::Behaviour {
public:
    int id = 0;
    std::vector<Engine::WeakRef<Engine::GameObject>> items;

    void Start() override;
};

} // namespace Korvani::Plinthra
