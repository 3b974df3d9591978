#include "levelscreens/TextTeachForm.h"

#include "levelscreens/LevelScreenEvents.h"

namespace Korvani::Plinthra {

void TextTeachForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_openFor = 0;
    m_ended = false;
}

void TextTeachForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    FormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    m_openFor += elapseSeconds;
}

void TextTeachForm::OnPointerDown(Engine::PointerEventData& /*data*/) {
    if (m_ended || m_openFor < kDisableDuration) {
        return;
    }
    m_ended = true;
    if (auto* events = Framework::Events()) {
        events->Fire(this, TextTeachEndEventArgs::Acquire());
    }
    Close();
}

} // namespace Korvani::Plinthra
