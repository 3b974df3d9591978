#include "services/analytics/DataAnalyticsManager.h"

#include "frame/DebugUtils.h"
#include "frame/GMConfigManager.h"
#include "services/ServiceEvents.h"

bool DataAnalyticsManager::ShouldSend() noexcept {
    return !GMConfigManager::IsOpen();
}

void DataAnalyticsManager::Init() {
    if (IsListening()) {
        return;
    }
    m_subscriptions.On<TaLogEventArgs>([this](void*, TaLogEventArgs& e) {
        ++m_heard;
        if (!ShouldSend()) {
            DebugUtils::Log(DebugType::Analytics, "analytics event dropped: the developer panel is open");
            return;
        }
        DebugUtils::Log(DebugType::Analytics, "analytics event heard");
        if (m_sender) {
            m_sender(e.eventName, e.properties);
        }
    });
}
