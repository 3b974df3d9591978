/*
 * Walks from an object up through its parents, combining the enabled groups it meets: alphas
 * multiply (0.5 under 0.5 gives 0.25), while a single false switches a flag off.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/GameObject.h"

#include <algorithm>

namespace Engine {

CanvasGroup::Effect CanvasGroup::Resolve(const GameObject* object) {
    Effect e;
    for (const GameObject* o = object; o != nullptr; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) {
                continue;
            }
            e.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            // The walk ends only after this node's other groups have counted too.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    return e;
}

} // namespace Engine
