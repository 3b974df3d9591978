/*
 * Subscribes once to the logged events and passes each through two gates, the developer panel and
 * the kit's start, before tracking it and handing it to the optional sender.
 */
#include "services/analytics/DataAnalyticsManager.h"

#include "frame/DebugUtils.h"
#include "frame/GMConfigManager.h"
#include "services/ServiceEvents.h"
#include "services/analytics/ThinkingAnalyticsManager.h"

#include <exception>

bool DataAnalyticsManager::ShouldSend() noexcept {
    return !GMConfigManager::IsOpen();
}

void DataAnalyticsManager::Init() {
    // A second subscription would count and send every event twice.
    if (IsListening()) {
        return;
    }
    m_subscriptions.On<TaLogEventArgs>([this](void*, TaLogEventArgs& e) {
        // Counted ahead of the gates, so EventsHeard includes dropped events.
        ++m_heard;
        // Dropped, not kept: a test session reports nothing, even after the panel closes.
        if (!ShouldSend()) {
            DebugUtils::Log(DebugType::Analytics, "analytics event dropped: the developer panel is open");
            return;
        }
        if (!ThinkingAnalyticsManager::IsStarted()) {
            DebugUtils::Log(DebugType::Analytics, "analytics event dropped: the analytics kit has not started");
            return;
        }
        try {
            ThinkingAnalyticsManager::Track(e.eventName, e.properties);
        } catch (const std::exception& error) {
            DebugUtils::LogError(DebugType::Analytics, std::string("LogThinkingAnalyticsEvent failed") + error.what(),
                                 false, true);
            // An event the kit failed to track does not reach the sender either.
            return;
        }
        if (m_sender) {
            m_sender(e.eventName, e.properties);
        }
    });
}
