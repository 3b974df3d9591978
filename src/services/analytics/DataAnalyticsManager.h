// The analytics manager: once started, it hears every reported analytics event for the rest of the run,
// drops those that must not reach the services and hands the others to the sender.
#pragma once

#include "frame/Singleton.h"
#include "platform/framework/GameEvent.h"
#include "services/analytics/AnalyticsEvent.h"

#include <functional>

class DataAnalyticsManager : public Singleton<DataAnalyticsManager> {
public:
    using Sender = std::function<void(AnalyticsEvent event, const AnalyticsProperties& properties)>;

    // Starts listening; a second call changes nothing.
    void Init();
    [[nodiscard]] bool IsListening() const noexcept { return !m_subscriptions.Empty(); }
    [[nodiscard]] int EventsHeard() const noexcept { return m_heard; }

    // The filter every event passes on its way to the services: false while the developer panel is open, so
    // test sessions report nothing.
    [[nodiscard]] static bool ShouldSend() noexcept;
    // Where the events that pass the filter go; without a sender they go nowhere.
    void SetSender(Sender sender) { m_sender = std::move(sender); }

private:
    friend class Singleton<DataAnalyticsManager>;
    DataAnalyticsManager() = default;

    Framework::EventSubscriptions m_subscriptions;
    Sender m_sender;
    int m_heard = 0;
};
