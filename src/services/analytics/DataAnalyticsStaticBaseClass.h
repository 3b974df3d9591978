// The one call through which the game reports an analytics event: it travels as a game event to the
// analytics manager, which decides whether the services receive it.
#pragma once

#include "services/analytics/AnalyticsEvent.h"

class DataAnalyticsStaticBaseClass {
public:
    static void LogThinkingAnalyticsEvent(AnalyticsEvent event, AnalyticsProperties properties = {});
};
