#include "services/analytics/DataAnalyticsStaticBaseClass.h"

#include "platform/framework/GameEvent.h"
#include "services/ServiceEvents.h"

void DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent event, AnalyticsProperties properties) {
    // Without a running framework there is no one to deliver to.
    if (auto* events = Framework::Events()) {
        events->Fire(nullptr, TaLogEventArgs::Create(event, std::move(properties)));
    }
}
