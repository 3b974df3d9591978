// The event-analytics service as the game sees it: start-up with its settings, the account, events with
// their properties and the user properties. It answers nothing, so it has no callbacks.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Engine {

class IEventAnalytics {
public:
    virtual ~IEventAnalytics() = default;

    virtual void Start(const std::string& appId, const std::string& serverUrl) = 0;
    virtual void EnableOwnLog(bool enabled) = 0;
    virtual void CalibrateTimeWithNtp(const std::string& host) = 0;
    virtual void EnableAutoTrack() = 0;
    virtual void EnableAttributionSharing() = 0;
    virtual void AllowEveryNetwork() = 0;
    [[nodiscard]] virtual bool IsStarted() const = 0;

    virtual void Login(const std::string& accountId) = 0;
    virtual void Logout() = 0;
    // `properties` is a JSON object; anything else is sent as no properties.
    virtual void Track(const std::string& eventName, const nlohmann::json& properties) = 0;
    // Merged into the user properties sent with every later event.
    virtual void SetUserProperties(const nlohmann::json& properties) = 0;

    [[nodiscard]] virtual std::string DeviceId() const = 0;
    [[nodiscard]] virtual std::string DistinctId() const = 0;
};

} // namespace Engine
