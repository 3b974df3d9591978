#include "forms/UIFormStateManger.h"

namespace Korvani::Plinthra {

void UIFormStateManger::OnCreated() {
    SceneSingleton::OnCreated();
    gameObject()->DontDestroyOnLoad();
}

void UIFormStateManger::Clear() {
    m_pending.clear();
}

} // namespace Korvani::Plinthra
