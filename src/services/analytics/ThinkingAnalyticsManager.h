// The event-analytics kit as the game uses it: its start-up, the account, user properties and events. Until
// the kit has started every call does nothing, and what it was given is dropped.
#pragma once

#include "services/analytics/AnalyticsEvent.h"

#include <string>

class ThinkingAnalyticsManager {
public:
    static void Login(const std::string& accountId);
    static void Logout();

    // The service-kit manager starts the kit with the deployment's keys.
    static void Start();
    [[nodiscard]] static bool IsStarted();
    // The account the kit reports under; empty when logged out.
    [[nodiscard]] static std::string AccountId();

    // Sets these user properties at once.
    static void TriggerUserPropertyUpdate(const AnalyticsProperties& properties);
    // Queues one user property for the next flush, replacing an earlier value of the key.
    static void TriggerUserPropertyUpdate(const std::string& key, AnalyticsValue value);
    // Sets the queued user properties; run every frame by the service-kit manager.
    static void SendUserPropertyUpdate();
    static void Track(AnalyticsEvent event, const AnalyticsProperties& properties);

    [[nodiscard]] static std::string DeviceId();
    [[nodiscard]] static std::string DistinctId();
};
