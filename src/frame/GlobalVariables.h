// Process-wide values: the device id, the store channel and friends.
#pragma once

#include <string>

class GlobalVariables {
public:
    static inline std::string UID;
    static inline std::string Channel;
};
