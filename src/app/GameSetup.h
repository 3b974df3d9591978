// What the executable and the test harness call to make the game known to the engine: its types and scenes,
// starting with the start scene "Launcher".
#pragma once

namespace Korvani::Plinthra {

inline constexpr const char* kLauncherScene = "Launcher";

void RegisterGameScenes();

} // namespace Korvani::Plinthra
