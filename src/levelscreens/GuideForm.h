// The start-booster tutorial overlay (form 142): darkens everything but the taught tray and lets touches
// through only inside that hole, until the tray is selected. While it is the top-most form that answers the
// back key, back does nothing.
#pragma once

#include "forms/FormBase.h"
#include "platform/ui/PointerEvents.h"

namespace Engine {
class Label;
}

namespace Korvani::Plinthra {

class GuideForm : public FormBase, public Engine::RaycastFilter {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    // True (the overlay takes the touch) everywhere but inside the hole.
    [[nodiscard]] bool IsRaycastLocationValid(Engine::Vec2 screen, const Engine::CameraView& view) const override;

    [[nodiscard]] Engine::GameObject* mask() const noexcept { return m_mask.Get(); }
    [[nodiscard]] Engine::Label* tip() const noexcept { return m_tip.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_mask;
    Engine::WeakRef<Engine::Label> m_tip;
};

} // namespace Korvani::Plinthra
