// The helper on each UI group's object: the group's canvas sits at 10000 x the group's depth, so every form
// of a higher group draws above those of a lower one.
#pragma once

#include "platform/framework/UIComponent.h"
#include "platform/scene/Behaviour.h"

namespace Engine {
class Canvas;
}

namespace Korvani::Plinthra {

class FormGroupHelper : public Engine::Behaviour, public Framework::IUIGroupHelper {
public:
    static constexpr int DepthFactor = 10000;

    void Awake() override;
    void Start() override;
    void SetDepth(int depth) override;
    [[nodiscard]] int Depth() const noexcept { return m_Depth; }

private:
    int m_Depth = 0;
    Engine::WeakRef<Engine::Canvas> m_CachedCanvas;
};

} // namespace Korvani::Plinthra
