/*
 * Keeps channels and scheduled notifications in one JSON file and nothing in memory. Each change
 * loads the whole document, alters one list and writes everything back, so the other list
 * survives; each query loads it afresh. A document that fails the shape check counts as empty, and
 * the next change then stores a new one in its place. Entries stay listed until replaced or
 * cancelled, even once their time has passed.
 */
#include "platform/sdk/LocalNotifications.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>

namespace Engine {
namespace {

constexpr const char* kFileName = "notifications.json";

std::filesystem::path FilePath() {
    return DataFolder::Path() / kFileName;
}

bool IsText(const nlohmann::json& j) {
    return j.is_string();
}
// An integer an int holds (the ids and the importance are ints).
bool IsInt(const nlohmann::json& j) {
    return j.is_number_integer() && j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
           j.get<std::int64_t>() <= std::numeric_limits<int>::max();
}
// The parser stores non-negative integers as unsigned, and one above the signed 64-bit maximum
// would turn negative when read as a time. So 9223372036854775808 is refused, while a negative
// time passes.
bool IsTime(const nlohmann::json& j) {
    return j.is_number_integer() &&
           (j.is_number_unsigned() ? j.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max() : true);
}

// Every entry of `key` an object whose known members have the types the reader takes them as; a hand-edited or
// damaged file of another shape is never half read.
bool ListWellFormed(const nlohmann::json& j, const char* key,
                    std::initializer_list<std::pair<const char*, bool (*)(const nlohmann::json&)>> members) {
    auto it = j.find(key);
    // A missing list is fine: a file written after the first RegisterChannel has no "scheduled"
    // yet.
    if (it == j.end()) {
        return true;
    }
    if (!it->is_array()) {
        return false;
    }
    for (const auto& e : *it) {
        if (!e.is_object()) {
            return false;
        }
        for (const auto& [name, check] : members) {
            auto m = e.find(name);
            // Only members that are present are checked. Missing ones pass because the readers
            // supply defaults, and unknown ones are ignored.
            if (m != e.end() && !check(*m)) {
                return false;
            }
        }
    }
    return true;
}

bool WellFormed(const nlohmann::json& j) {
    return j.is_object() &&
           ListWellFormed(j, "channels",
                          {{"id", IsText}, {"name", IsText}, {"description", IsText}, {"importance", IsInt}}) &&
           ListWellFormed(j, "scheduled",
                          {{"id", IsInt},
                           {"title", IsText},
                           {"text", IsText},
                           {"smallIcon", IsText},
                           {"largeIcon", IsText},
                           {"channel", IsText},
                           {"fireTime", IsTime}});
}

nlohmann::json Load() {
    // With exceptions off, broken JSON parses to a discarded value, which is not an object and so
    // fails WellFormed like any other wrong shape.
    const auto readable = [](std::string_view bytes) {
        return WellFormed(nlohmann::json::parse(bytes, nullptr, false));
    };
    auto text = AtomicFile::Read(FilePath(), readable);
    // No text to read, as before anything was stored, is an ordinary empty schedule and is not
    // logged here.
    if (!text) {
        return nlohmann::json::object();
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!WellFormed(j)) {
        Log::Error("Notifications", "schedule file is damaged or of another shape; starting an empty schedule");
        return nlohmann::json::object();
    }
    return j;
}

void Store(const nlohmann::json& j) {
    // A failed write is logged but not reported to the caller, so the change is missing from the
    // next Load.
    if (!AtomicFile::Write(FilePath(), j.dump(2))) {
        Log::Error("Notifications", "schedule file could not be written");
    }
}

// Copies the survivors into a new array instead of erasing while iterating, and keeps their order.
// The result is assigned into the same element, so a reference from ArrayOf stays usable.
template <class Pred> void EraseIf(nlohmann::json& array, Pred pred) {
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& e : array) {
        if (!pred(e)) {
            kept.push_back(e);
        }
    }
    array = std::move(kept);
}

// Creates the list when it is absent, so callers can append at once. The reference points into `j`
// and must not outlive it.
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
    // Dropping the old entry first keeps ids unique; a channel registered again moves to the end
    // with its new values.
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
    // Scheduling id 5 twice leaves only the second notification. An entry without an id counts as
    // 0, so scheduling id 0 removes it too.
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

// Judges by presence in the file alone; the fire time is not compared with the clock.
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
    // Replaces just this list, so registered channels remain.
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
        // The values fill the struct by position, so their order must match the field order of
        // ScheduledNotification.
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
            // Filled by position too: id, name, description, importance.
            out.push_back({c.value("id", std::string()), c.value("name", std::string()),
                           c.value("description", std::string()), c.value("importance", 0)});
        }
    }
    return out;
}

} // namespace Engine
