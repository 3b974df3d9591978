#include "platform/sdk/LocalNotifications.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

namespace Engine {
namespace {

constexpr const char* kFileName = "notifications.json";

std::filesystem::path FilePath() {
    return DataFolder::Path() / kFileName;
}

nlohmann::json Load() {
    auto text = AtomicFile::Read(FilePath());
    if (!text) {
        return nlohmann::json::object();
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        Log::Error("Notifications", "schedule file is damaged; starting an empty schedule");
        return nlohmann::json::object();
    }
    return j;
}

void Store(const nlohmann::json& j) {
    if (!AtomicFile::Write(FilePath(), j.dump(2))) {
        Log::Error("Notifications", "schedule file could not be written");
    }
}

template <class Pred> void EraseIf(nlohmann::json& array, Pred pred) {
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& e : array) {
        if (!pred(e)) {
            kept.push_back(e);
        }
    }
    array = std::move(kept);
}

nlohmann::json& ArrayOf(nlohmann::json& j, const char* key) {
    if (!j.contains(key) || !j[key].is_array()) {
        j[key] = nlohmann::json::array();
    }
    return j[key];
}

} // namespace

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    nlohmann::json j = Load();
    auto& channels = ArrayOf(j, "channels");
    EraseIf(channels, [&](const nlohmann::json& c) { return c.value("id", std::string()) == channel.id; });
    channels.push_back({{"id", channel.id},
                        {"name", channel.name},
                        {"description", channel.description},
                        {"importance", channel.importance}});
    Store(j);
}

void LocalNotifications::Schedule(const ScheduledNotification& n) {
    nlohmann::json j = Load();
    auto& list = ArrayOf(j, "scheduled");
    EraseIf(list, [&](const nlohmann::json& e) { return e.value("id", 0) == n.id; });
    list.push_back({{"id", n.id},
                    {"title", n.title},
                    {"text", n.text},
                    {"smallIcon", n.smallIcon},
                    {"largeIcon", n.largeIcon},
                    {"channel", n.channelId},
                    {"fireTime", n.fireTimeUnix}});
    Store(j);
}

NotificationStatus LocalNotifications::CheckScheduledNotificationStatus(int id) {
    for (const auto& n : Scheduled()) {
        if (n.id == id) {
            return NotificationStatus::Scheduled;
        }
    }
    return NotificationStatus::Unknown;
}

void LocalNotifications::CancelAllNotifications() {
    nlohmann::json j = Load();
    j["scheduled"] = nlohmann::json::array();
    Store(j);
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() {
    std::vector<ScheduledNotification> out;
    nlohmann::json j = Load();
    for (const auto& e : ArrayOf(j, "scheduled")) {
        if (!e.is_object()) {
            continue;
        }
        out.push_back({e.value("id", 0), e.value("title", std::string()), e.value("text", std::string()),
                       e.value("smallIcon", std::string()), e.value("largeIcon", std::string()),
                       e.value("channel", std::string()), e.value("fireTime", std::int64_t{0})});
    }
    return out;
}

std::vector<NotificationChannel> LocalNotifications::Channels() {
    std::vector<NotificationChannel> out;
    nlohmann::json j = Load();
    for (const auto& c : ArrayOf(j, "channels")) {
        if (c.is_object()) {
            out.push_back({c.value("id", std::string()), c.value("name", std::string()),
                           c.value("description", std::string()), c.value("importance", 0)});
        }
    }
    return out;
}

} // namespace Engine
