/*
 * Wraps nlohmann-json so that parse and write errors become log lines and plain return values. The
 * typed getters look the key up through Find, check the stored type, and only then convert, so a
 * mismatch ends in the fallback instead of an exception.
 */
#include "platform/codec/Json.h"

#include "platform/core/Log.h"

#include <limits>

namespace Engine {
namespace {
// The library stores parsed non-negative integers as unsigned and negative ones as signed, and
// is_number_integer is true for both. Unsigned is therefore tested first: read as int64,
// 18446744073709551615 would turn into -1. For int, 3000000000 exceeds 2147483647 and gives
// nullopt. A value written as 5.0 is a float and gives nullopt too.
template <typename Int> std::optional<Int> AsInteger(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            return static_cast<Int>(v);
        }
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max()) {
            return static_cast<Int>(v);
        }
    }
    return std::nullopt;
}
} // namespace

// The text "null" parses successfully: the optional is then filled and holds a JSON null.
std::optional<nlohmann::json> Json::Parse(std::string_view text) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& ex) {
        // Malformed text is a fault of the data and only a warning; anything else, such as running
        // out of memory, is logged as an error.
        Log::Warning("Json", std::string("cannot parse: ") + ex.what());
    } catch (const std::exception& ex) {
        Log::Error("Json", std::string("parser failed: ") + ex.what());
    }
    return std::nullopt;
}

std::string Json::Dump(const nlohmann::json& value, int indent) {
    try {
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& ex) {
        Log::Error("Json", std::string("cannot write: ") + ex.what());
        // No JSON value is written as empty text, so an empty result can only mean failure.
        return {};
    }
}

// The pointer refers into object and is valid only while that member exists. A key holding JSON
// null gives a pointer to a null value, not nullptr; the getters then fall back on its type.
const nlohmann::json* Json::Find(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

int Json::GetInt(const nlohmann::json& object, std::string_view key, int fallback) {
    const nlohmann::json* value = Find(object, key);
    return value ? AsInteger<int>(*value).value_or(fallback) : fallback;
}

std::int64_t Json::GetInt64(const nlohmann::json& object, std::string_view key, std::int64_t fallback) {
    const nlohmann::json* value = Find(object, key);
    return value ? AsInteger<std::int64_t>(*value).value_or(fallback) : fallback;
}

float Json::GetFloat(const nlohmann::json& object, std::string_view key, float fallback) {
    const nlohmann::json* value = Find(object, key);
    return (value && value->is_number()) ? value->get<float>() : fallback;
}

bool Json::GetBool(const nlohmann::json& object, std::string_view key, bool fallback) {
    const nlohmann::json* value = Find(object, key);
    // Numbers and strings do not count as booleans: 1 and "true" both give the fallback.
    return (value && value->is_boolean()) ? value->get<bool>() : fallback;
}

std::string Json::GetString(const nlohmann::json& object, std::string_view key, std::string fallback) {
    const nlohmann::json* value = Find(object, key);
    return (value && value->is_string()) ? value->get<std::string>() : std::move(fallback);
}

} // namespace Engine
