/*
 * Converts language values to their stored names and back through one shared table, so both
 * directions stay in step. A new enum value needs its own row here and a larger array size.
 */
#include "platform/framework/Language.h"

#include <array>
#include <utility>

namespace Framework {
namespace {
constexpr std::array<std::pair<Language, std::string_view>, 14> kNames{{
    {Language::Unspecified, "Unspecified"},
    {Language::Arabic, "Arabic"},
    {Language::ChineseSimplified, "ChineseSimplified"},
    {Language::ChineseTraditional, "ChineseTraditional"},
    {Language::English, "English"},
    {Language::French, "French"},
    {Language::German, "German"},
    {Language::Italian, "Italian"},
    {Language::Japanese, "Japanese"},
    {Language::Korean, "Korean"},
    {Language::PortugueseBrazil, "PortugueseBrazil"},
    {Language::PortuguesePortugal, "PortuguesePortugal"},
    {Language::Russian, "Russian"},
    {Language::Spanish, "Spanish"},
}};
} // namespace

std::string_view ToString(Language language) noexcept {
    for (const auto& [value, name] : kNames) {
        if (value == language) {
            return name;
        }
    }
    // Reached only by a value with no row in the table.
    return "Unspecified";
}

// The match is case-sensitive: "Korean" gives a value, "korean" gives nullopt, and "Unspecified"
// is a successful parse.
std::optional<Language> ParseLanguage(std::string_view name) noexcept {
    for (const auto& [value, n] : kNames) {
        if (n == name) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace Framework
