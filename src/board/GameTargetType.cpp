/*
 * Turns text into a level goal, trying the two names first and then a decimal number.
 */
#include "board/GameTargetType.h"

#include <charconv>

namespace Korvani::Plinthra {

std::optional<GameTargetType> ParseGameTargetType(std::string_view text) noexcept {
    if (text == "Pet") {
        return GameTargetType::Pet;
    }
    if (text == "Star") {
        return GameTargetType::Star;
    }
    int number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole text: "1" gives Pet, but "1x" leaves a rest and "+1" fails,
    // as from_chars accepts no plus sign.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    if (number == static_cast<int>(GameTargetType::Pet)) {
        return GameTargetType::Pet;
    }
    if (number == static_cast<int>(GameTargetType::Star)) {
        return GameTargetType::Star;
    }
    return std::nullopt;
}

} // namespace Korvani::Plinthra
