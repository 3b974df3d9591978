#include "services/analytics/DataAnalyticsManager.h"

#include "frame/DebugUtils.h"
#include "services/ServiceEvents.h"

void DataAnalyticsManager::Init() {
    if (IsListening()) {
        return;
    }
    m_subscriptions.On<TaLogEventArgs>([this](void*, TaLogEventArgs&) {
        ++m_heard;
        DebugUtils::Log(DebugType::Analytics, "analytics event heard");
    });
}
