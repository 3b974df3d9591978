// The analytics manager: once started, it hears every reported analytics event for the rest of the run.
#pragma once

#include "frame/Singleton.h"
#include "platform/framework/GameEvent.h"

class DataAnalyticsManager : public Singleton<DataAnalyticsManager> {
public:
    // Starts listening; a second call changes nothing.
    void Init();
    [[nodiscard]] bool IsListening() const noexcept { return !m_subscriptions.Empty(); }
    [[nodiscard]] int EventsHeard() const noexcept { return m_heard; }

private:
    friend class Singleton<DataAnalyticsManager>;
    DataAnalyticsManager() = default;

    Framework::EventSubscriptions m_subscriptions;
    int m_heard = 0;
};
