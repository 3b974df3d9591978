// Sets a text's letters on a circle whose top touches the text's middle, each letter turned to follow it.
#pragma once

#include "platform/ui/MeshEffect.h"

namespace Korvani::Plinthra {

class CircleText : public Engine::MeshEffect {
public:
    int radius = 100;       // interface units; 0 leaves the text straight
    float spaceCoff = 1.0f; // factor on the arc distance between letters

    void ModifyMesh(Engine::UiMesh& mesh) override;
};

} // namespace Korvani::Plinthra
