// The game's types made known by name, once per process: every form and component that templates name,
// every popup state's class, and what the back key does on each root screen and tutorial.
#pragma once

namespace Korvani::Plinthra {

void RegisterGameTypes();

} // namespace Korvani::Plinthra
