// The framework's language values, with their names as stored in the settings ("English", "Korean", ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Framework {

enum class Language {
    Unspecified,
    Arabic,
    ChineseSimplified,
    ChineseTraditional,
    English,
    French,
    German,
    Italian,
    Japanese,
    Korean,
    PortugueseBrazil,
    PortuguesePortugal,
    Russian,
    Spanish,
};

[[nodiscard]] std::string_view ToString(Language language) noexcept;
// By exact name; nullopt for anything else.
[[nodiscard]] std::optional<Language> ParseLanguage(std::string_view name) noexcept;

} // namespace Framework
