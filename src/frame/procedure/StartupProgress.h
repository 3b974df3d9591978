// Start-up progress for the loading form: a count of steps out of the preload total.
#pragma once

#include <string>

namespace Korvani::Plinthra::StartupProgress {

// Fires the loading form's progress event with `loaded` / the preload total.
void Fire(int loaded, std::string description = {});

} // namespace Korvani::Plinthra::StartupProgress
