/*
 * Gives a UI group's object its own canvas and raycaster and turns the group's depth into a
 * sorting order. SetDepth and Start both write that order, so a depth that arrives before Awake
 * has found or made the canvas is kept and applied in Start.
 */
#include "forms/FormGroupHelper.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Korvani::Plinthra {

void FormGroupHelper::Awake() {
    Engine::GameObject& self = *gameObject();
    Engine::Canvas* canvas = self.GetComponent<Engine::Canvas>();
    m_CachedCanvas = canvas != nullptr ? canvas : self.AddComponent<Engine::Canvas>();
    if (self.GetComponent<Engine::GraphicRaycaster>() == nullptr) {
        self.AddComponent<Engine::GraphicRaycaster>();
    }
}

void FormGroupHelper::Start() {
    if (Engine::Canvas* canvas = m_CachedCanvas.Get()) {
        canvas->overrideSorting = true;
        // Depth 3 sorts at 30000, which leaves 30000 to 39999 to this group before depth 4 begins.
        canvas->sortingOrder = DepthFactor * m_Depth;
    }
    Engine::RectTransform* rect = gameObject()->GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
        rect = gameObject()->AddComponent<Engine::RectTransform>();
    }
    rect->StretchOverParent();
}

void FormGroupHelper::SetDepth(int depth) {
    m_Depth = depth;
    if (Engine::Canvas* canvas = m_CachedCanvas.Get()) {
        canvas->overrideSorting = true;
        canvas->sortingOrder = DepthFactor * depth;
    }
}

} // namespace Korvani::Plinthra
