// The JSON conversion the settings store uses for objects kept as text (nlohmann-json's defaults).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Korvani::Plinthra::DataStore {

class SettingsJsonHelper {
public:
    template <class T> [[nodiscard]] static std::string ToJson(const T& value) { return nlohmann::json(value).dump(); }
    // Throws nlohmann::json::exception for text that is not JSON of T.
    template <class T> [[nodiscard]] static T ToObject(const std::string& json) {
        return nlohmann::json::parse(json).get<T>();
    }
};

} // namespace Korvani::Plinthra::DataStore
