// Process-wide values: the device id, the store channel, the platform name sent to the game server and
// the app version as one number.
#pragma once

#include <string>

class GlobalVariables {
public:
    static inline std::string UID;
    // "Amazon" or "GooglePlay", set when the service kits start.
    static inline std::string Channel;

    [[nodiscard]] static std::string UserDataPlatform() { return "Android"; }
    // The configured version text as one number: 1.2.13 gives 10213, 2.0 gives 200, 7 gives 7; an empty
    // text gives 0, and a text that does not read as a number is reported and gives 0.
    [[nodiscard]] static int GetVersion();
    [[nodiscard]] static int GetVersion(const std::string& versionText);
};
