// Reads enumeration values from their names. An enumeration opts in by specialising EnumNames with a
// static array `values` of (value, name) pairs.
#pragma once

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

template <class E> struct EnumNames;

class GlobalFunction {
public:
    // The value named `str` exactly (case-sensitive), or whose decimal number is `str`; anything else
    // throws std::invalid_argument.
    template <class E> [[nodiscard]] static E ToEnum(std::string_view str) {
        static_assert(std::is_enum_v<E>);
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (name == str) {
                return value;
            }
        }
        std::underlying_type_t<E> number{};
        const char* end = str.data() + str.size();
        auto [ptr, ec] = std::from_chars(str.data(), end, number);
        if (!str.empty() && ec == std::errc{} && ptr == end) {
            return static_cast<E>(number);
        }
        throw std::invalid_argument("'" + std::string(str) + "' names no value of the enumeration");
    }
};
