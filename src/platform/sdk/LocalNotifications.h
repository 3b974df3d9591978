// Local notifications of the app: one channel, notifications scheduled under explicit ids, a status query
// and cancel-all. The desktop keeps the schedule in "notifications.json" in the data folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0;
};

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string channelId;
    std::int64_t fireTimeUnix = 0; // device clock, Unix seconds
};

enum class NotificationStatus { Unknown = 0, Scheduled = 1, Delivered = 2 };

class LocalNotifications {
public:
    static void RegisterChannel(const NotificationChannel& channel);
    static void Schedule(const ScheduledNotification& notification);
    [[nodiscard]] static NotificationStatus CheckScheduledNotificationStatus(int id);
    static void CancelAllNotifications();

    // What is scheduled now (read from the data folder).
    [[nodiscard]] static std::vector<ScheduledNotification> Scheduled();
    [[nodiscard]] static std::vector<NotificationChannel> Channels();
};

} // namespace Engine
