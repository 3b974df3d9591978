/*
 * Fills in the canvas and the camera on creation, leaving alone whatever is already set.
 */
#include "forms/UIFormInstances.h"

#include "platform/scene/GameObject.h"

namespace Korvani::Plinthra {

void UIFormInstances::OnCreated() {
    SceneSingleton::OnCreated();
    if (!UICanvas) {
        UICanvas = GetComponent<Engine::Canvas>();
    }
    if (!UICamera) {
        UICamera = Engine::Camera::main();
    }
}

} // namespace Korvani::Plinthra
