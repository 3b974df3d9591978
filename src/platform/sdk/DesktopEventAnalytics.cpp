/*
 * Turns tracked events into JSON lines appended to a file, each line complete in itself: it
 * repeats the account and user properties held in memory at that moment. Start has to come first,
 * because events and user properties handed over earlier are dropped. An account set by Login is
 * kept even before Start.
 */
#include "platform/sdk/DesktopEventAnalytics.h"

#include "platform/codec/Json.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"

#include <fstream>

namespace Engine {

DesktopEventAnalytics::DesktopEventAnalytics(std::filesystem::path file) : m_file(std::move(file)) {}

std::filesystem::path DesktopEventAnalytics::File() const {
    return m_file.empty() ? DataFolder::Path() / kFileName : m_file;
}

void DesktopEventAnalytics::Start(const std::string& /*appId*/, const std::string& /*serverUrl*/) {
    // Nothing is uploaded from the desktop, so the application id and server stay unused.
    m_started = true;
}

void DesktopEventAnalytics::Track(const std::string& eventName, const nlohmann::json& properties) {
    if (!m_started) {
        return;
    }
    nlohmann::json line = nlohmann::json::object();
    line["event"] = eventName;
    // Null, an array or a plain value becomes {}, so "properties" is an object on each line.
    line["properties"] = properties.is_object() ? properties : nlohmann::json::object();
    line["user"] = m_userProperties;
    line["account"] = m_accountId;
    line["distinct_id"] = DistinctId();
    // Append mode keeps the lines of earlier runs, and binary mode keeps the line end a single
    // byte on Windows.
    std::ofstream out(File(), std::ios::app | std::ios::binary);
    out << Json::Dump(line) << '\n';
    // A failed open leaves the stream in a failed state too, so this one test covers opening and
    // writing.
    if (!out) {
        Log::Error("Analytics", "could not append to " + File().string());
    }
}

void DesktopEventAnalytics::SetUserProperties(const nlohmann::json& properties) {
    if (!m_started || !properties.is_object()) {
        return;
    }
    // Merges key by key: {"a":1} followed by {"a":2,"b":3} leaves {"a":2,"b":3}. Keys not named
    // keep their values.
    for (const auto& [key, value] : properties.items()) {
        m_userProperties[key] = value;
    }
}

std::string DesktopEventAnalytics::DeviceId() const {
    return Device::UniqueIdentifier();
}

std::string DesktopEventAnalytics::DistinctId() const {
    return "desktop-" + DeviceId();
}

} // namespace Engine
