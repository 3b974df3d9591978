// Helpers the files of GameLogic share.
#pragma once

#include "frame/SoundId.h"

#include <memory>

namespace Korvani::Plinthra {
class UserData;
}

namespace Korvani::Plinthra::GameLogicShared {

// The player's save, or null before one exists.
[[nodiscard]] std::shared_ptr<UserData> Save();
// Plays a UI sound by its number; its serial id, or -1 when none plays.
int PlaySound(UISoundId id);

} // namespace Korvani::Plinthra::GameLogicShared
