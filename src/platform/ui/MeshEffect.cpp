/*
 * Connects mesh effects with the graphic beside them: one lookup goes from an effect to its
 * graphic, the other gathers an object's active effects as pointers the caller does not own.
 */
#include "platform/ui/MeshEffect.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace Engine {

Graphic* MeshEffect::graphic() const {
    return gameObject() != nullptr ? gameObject()->GetComponent<Graphic>() : nullptr;
}

std::vector<MeshEffect*> MeshEffect::ActiveOn(const GameObject& object) {
    std::vector<MeshEffect*> effects;
    for (const auto& c : object.components()) {
        auto* effect = dynamic_cast<MeshEffect*>(c.get());
        // An effect already being destroyed is left out even while still enabled.
        if (effect != nullptr && effect->isActiveAndEnabled() && !effect->isDestroying()) {
            effects.push_back(effect);
        }
    }
    return effects;
}

} // namespace Engine
