// A table, scene or form that start-up cannot load: the error is logged with its name, the player is told
// that the game's files are damaged, and the game quits once the player has read it.
#pragma once

#include <string>

namespace Engine {
class GameObject;
}

namespace Korvani::Plinthra::StartupFailure {

// `what` names the file ("table Level", "scene PlinthraGame"). When the form or language table is the one
// missing, or the dialog cannot be shown, a native message box in English says it instead.
void Report(const std::string& what, bool needsNativeBox);

// Whether a report was made in this run (start-up then stops where it is).
[[nodiscard]] bool Reported() noexcept;
// The damaged-files dialog of this run, or null.
[[nodiscard]] Engine::GameObject* Dialog() noexcept;

} // namespace Korvani::Plinthra::StartupFailure
