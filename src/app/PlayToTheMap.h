// A launch that plays itself to the map, for timing whole launches: a press and release on the login screen's
// Play button where it shows, as a finger would, and the end of the run once the map is open.
#pragma once

namespace Engine {
class Runtime;
}

namespace Korvani::Plinthra {

// Hooks into every frame of `runtime` from now on.
void PlayToTheMap(Engine::Runtime& runtime);

} // namespace Korvani::Plinthra
