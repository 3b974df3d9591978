// The notification schedule "notifications.json": the bytes as the file, then every call the game makes on it.
// Whatever its shape, nothing throws and the schedule is usable afterwards.
#include "FuzzSupport.h"

#include "platform/core/DataFolder.h"
#include "platform/sdk/LocalNotifications.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Engine::LocalNotifications;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    Plinthra::Fuzz::UseScratchDataFolder();
    Plinthra::Fuzz::WriteFile(Engine::DataFolder::Path() / "notifications.json", Plinthra::Fuzz::Text(data, size));
    (void)LocalNotifications::Scheduled();
    (void)LocalNotifications::Channels();
    (void)LocalNotifications::CheckScheduledNotificationStatus(1002);
    LocalNotifications::RegisterChannel({"Plinthra", "Plinthra", "Generic notifications", 4});
    LocalNotifications::Schedule({1002, "Plinthra", "text", "icon_1", "icon_0", "Plinthra", 1'700'000'000});
    bool found = false;
    for (const auto& n : LocalNotifications::Scheduled()) {
        found = found || (n.id == 1002 && n.text == "text");
    }
    Check(found, "a notification scheduled over any file is there");
    bool channel = false;
    for (const auto& c : LocalNotifications::Channels()) {
        channel = channel || c.id == "Plinthra";
    }
    Check(channel, "a channel registered over any file is there");
    return 0;
}
