// Where the interface is drawn: its camera (touch positions to world positions) and its root canvas.
#pragma once

#include "frame/SceneSingleton.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace Korvani::Plinthra {

class UIFormInstances : public SceneSingleton<UIFormInstances> {
public:
    Engine::WeakRef<Engine::Camera> UICamera;
    Engine::WeakRef<Engine::Canvas> UICanvas;

protected:
    void OnCreated() override;
};

} // namespace Korvani::Plinthra
