// Exception-free helpers over nlohmann-json for data from files and servers: parsing that logs instead of
// throwing, and typed getters that fall back to a default when a key is missing or has the wrong type.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Json {
public:
    // nullopt (with the parser's reason logged) for anything that is not one complete JSON document.
    [[nodiscard]] static std::optional<nlohmann::json> Parse(std::string_view text);

    // Never throws: invalid UTF-8 in strings is replaced rather than rejected. indent < 0 gives one line.
    [[nodiscard]] static std::string Dump(const nlohmann::json& value, int indent = -1);

    // The member `key` of an object, or nullptr when `object` is not an object or has no such key.
    [[nodiscard]] static const nlohmann::json* Find(const nlohmann::json& object, std::string_view key);

    // Integers must be JSON integers that fit the type; floats accept any number; strings and booleans
    // only their own type. Everything else gives `fallback`.
    [[nodiscard]] static int GetInt(const nlohmann::json& object, std::string_view key, int fallback = 0);
    [[nodiscard]] static std::int64_t GetInt64(const nlohmann::json& object, std::string_view key,
                                               std::int64_t fallback = 0);
    [[nodiscard]] static float GetFloat(const nlohmann::json& object, std::string_view key, float fallback = 0.0f);
    [[nodiscard]] static bool GetBool(const nlohmann::json& object, std::string_view key, bool fallback = false);
    [[nodiscard]] static std::string GetString(const nlohmann::json& object, std::string_view key,
                                               std::string fallback = {});
};

} // namespace Engine
