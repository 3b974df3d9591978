// A component beside an interface graphic that changes the graphic's vertices each time it builds them
// (bent or recoloured text). Effects run in the order of their components; an inactive one is skipped.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/UiMesh.h"

namespace Engine {

class Graphic;

class MeshEffect : public Behaviour {
public:
    virtual void ModifyMesh(UiMesh& mesh) = 0;

    [[nodiscard]] Graphic* graphic() const;

    // The active effects on an object, in component order.
    [[nodiscard]] static std::vector<MeshEffect*> ActiveOn(const GameObject& object);
};

} // namespace Engine
