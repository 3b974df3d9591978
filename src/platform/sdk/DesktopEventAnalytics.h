// Event analytics on the desktop: every tracked event, with its properties, the user properties and the
// account, is appended as one JSON line to "analytics.jsonl" in the data folder.
#pragma once

#include "platform/sdk/EventAnalytics.h"

#include <filesystem>

namespace Engine {

class DesktopEventAnalytics : public IEventAnalytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `file` empty: kFileName in the data folder, looked up at each write.
    explicit DesktopEventAnalytics(std::filesystem::path file = {});

    void Start(const std::string& appId, const std::string& serverUrl) override;
    void EnableOwnLog(bool /*enabled*/) override {}
    void CalibrateTimeWithNtp(const std::string& /*host*/) override {}
    void EnableAutoTrack() override {}
    void EnableAttributionSharing() override {}
    void AllowEveryNetwork() override {}
    [[nodiscard]] bool IsStarted() const override { return m_started; }

    void Login(const std::string& accountId) override { m_accountId = accountId; }
    void Logout() override { m_accountId.clear(); }
    void Track(const std::string& eventName, const nlohmann::json& properties) override;
    void SetUserProperties(const nlohmann::json& properties) override;

    [[nodiscard]] std::string DeviceId() const override;
    [[nodiscard]] std::string DistinctId() const override;

private:
    [[nodiscard]] std::filesystem::path File() const;

    std::filesystem::path m_file;
    bool m_started = false;
    std::string m_accountId;
    nlohmann::json m_userProperties = nlohmann::json::object();
};

} // namespace Engine
