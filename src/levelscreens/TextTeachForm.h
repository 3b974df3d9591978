// The text tutorial overlay; while it is the top-most form that answers the back key, back does nothing.
// A press on it, from half a second after it opened, ends the step.
#pragma once

#include "forms/FormBase.h"
#include "platform/ui/PointerEvents.h"

namespace Korvani::Plinthra {

class TextTeachForm : public FormBase, public Engine::PointerDownHandler {
public:
    static constexpr float kDisableDuration = 0.5f;

    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnPointerDown(Engine::PointerEventData& data) override;

private:
    float m_openFor = 0;
    bool m_ended = false;
};

} // namespace Korvani::Plinthra
