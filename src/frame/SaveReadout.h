// The few facts of the player save that the frame's reports carry (the feedback mail, crash-report keys).
// Each reads the save the game already holds and answers nothing while none is held.
#pragma once

#include <optional>
#include <string>

namespace Korvani::Plinthra::SaveReadout {

// True while a player save exists.
[[nodiscard]] bool Available();
// The player's level.
[[nodiscard]] std::optional<int> Level();
// The save's player id.
[[nodiscard]] std::optional<std::string> Uid();

} // namespace Korvani::Plinthra::SaveReadout
