// A recording event-analytics service for tests: what was started, the account, every tracked event with
// its properties and the user properties set, in order.
#pragma once

#include "platform/sdk/EventAnalytics.h"

#include <memory>
#include <vector>

namespace Engine {

// Records what the game asks of its analytics service in a Script that the test shares, so the
// test can inspect it after handing the service over. Start-up steps and logins overwrite a field
// and also append a label to one ordered list, which lets a test check both the values and their
// sequence. Events and user properties go to lists of their own and are accepted whether or not
// Start was called.
class TestEventAnalytics : public IEventAnalytics {
public:
    struct Tracked {
        std::string name;
        nlohmann::json properties;
    };
    struct Script {
        bool started = false;
        std::string appId;
        std::string serverUrl;
        std::string ntpHost;
        bool autoTrack = false;
        bool attributionSharing = false;
        bool everyNetwork = false;
        // Starts out true, unlike the other switches, so a test can see that the game turned it
        // off.
        bool ownLog = true;
        std::string accountId;
        // Returned by DistinctId() as it stands; neither Login nor Logout changes it.
        std::string distinctId = "test-distinct-id";
        std::vector<Tracked> events;
        std::vector<nlohmann::json> userProperties;
        // Each step of the start-up in the order it was asked.
        std::vector<std::string> calls;
    };

    TestEventAnalytics() : m_script(std::make_shared<Script>()) {}
    // The pointer stays valid after the service itself is destroyed, because the script is jointly
    // owned.
    [[nodiscard]] const std::shared_ptr<Script>& script() const noexcept { return m_script; }

    void Start(const std::string& appId, const std::string& serverUrl) override {
        m_script->started = true;
        m_script->appId = appId;
        m_script->serverUrl = serverUrl;
        m_script->calls.emplace_back("start");
    }
    void EnableOwnLog(bool enabled) override {
        m_script->ownLog = enabled;
        m_script->calls.emplace_back("own-log");
    }
    void CalibrateTimeWithNtp(const std::string& host) override {
        m_script->ntpHost = host;
        m_script->calls.emplace_back("ntp");
    }
    // Takes no argument and nothing here sets the flag back; calling it twice leaves two labels in
    // the list.
    void EnableAutoTrack() override {
        m_script->autoTrack = true;
        m_script->calls.emplace_back("auto-track");
    }
    void EnableAttributionSharing() override {
        m_script->attributionSharing = true;
        m_script->calls.emplace_back("attribution-sharing");
    }
    void AllowEveryNetwork() override {
        m_script->everyNetwork = true;
        m_script->calls.emplace_back("every-network");
    }
    [[nodiscard]] bool IsStarted() const override { return m_script->started; }
    void Login(const std::string& accountId) override {
        m_script->accountId = accountId;
        m_script->calls.emplace_back("login");
    }
    // Leaves no label in `calls`; only the emptied account id shows it.
    void Logout() override { m_script->accountId.clear(); }
    void Track(const std::string& eventName, const nlohmann::json& properties) override {
        // Name and properties are copied, so later changes by the caller don't alter the record.
        m_script->events.push_back({eventName, properties});
    }
    void SetUserProperties(const nlohmann::json& properties) override {
        m_script->userProperties.push_back(properties);
    }
    [[nodiscard]] std::string DeviceId() const override { return "test-device"; }
    [[nodiscard]] std::string DistinctId() const override { return m_script->distinctId; }

private:
    std::shared_ptr<Script> m_script;
};

} // namespace Engine
