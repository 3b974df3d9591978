#include "map/SidePanel.h"

#include "forms/UIExtension.h"
#include "frame/FrameEvents.h"
#include "frame/GameEntry.h"

namespace Korvani::Plinthra {

void SidePanel::OnEnable() {
    m_subscriptions.On<BackFormEventArgs>([this](void*, BackFormEventArgs&) { OnCLickBack(); });
}

void SidePanel::OnDisable() {
    m_subscriptions.Clear();
}

void SidePanel::OnCLickBack() {
    if (m_open) {
        m_open = false;
        return;
    }
    (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::QuitForm);
}

} // namespace Korvani::Plinthra
