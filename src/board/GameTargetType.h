// The goal of a level: free the animals or collect the stars.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Korvani::Plinthra {

enum class GameTargetType : std::int32_t {
    Pet = 1,
    Star = 2,
};

// A value's name or decimal number, matched exactly; nullopt for any other text.
[[nodiscard]] std::optional<GameTargetType> ParseGameTargetType(std::string_view text) noexcept;

} // namespace Korvani::Plinthra
