// The game event that carries one analytics event and its properties to the analytics manager.
#pragma once

#include "platform/framework/GameEvent.h"
#include "services/analytics/AnalyticsEvent.h"

class TaLogEventArgs : public Framework::GameEventArgsOf<TaLogEventArgs> {
public:
    AnalyticsEvent eventName = AnalyticsEvent::loading;
    AnalyticsProperties properties;

    static TaLogEventArgs* Create(AnalyticsEvent event, AnalyticsProperties props) {
        TaLogEventArgs* e = Acquire();
        e->eventName = event;
        e->properties = std::move(props);
        return e;
    }
    void Clear() override {
        eventName = AnalyticsEvent::loading;
        properties.clear();
    }
};
