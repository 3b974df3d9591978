// An alpha group: multiplies the alpha of its whole subtree, and can make it ignore pointers (blocksRaycasts
// off) or its buttons not interactable. One that ignores its parents' groups starts the product anew.
#pragma once

#include "platform/scene/Behaviour.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups above an object (its own included) make of it.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    [[nodiscard]] static Effect Resolve(const GameObject* object);
};

} // namespace Engine
