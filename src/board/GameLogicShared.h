// Helpers the files of GameLogic share.
#pragma once

#include "board/BubbleTypes.h"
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
// The kinds the end of a turn changes by themselves: colour-changing, smoke, switch, mask, hidden, cannon.
[[nodiscard]] constexpr bool ChangesEveryTurn(BubbleKind kind) noexcept {
    return kind == BubbleKind::Vary || kind == BubbleKind::Smoke || kind == BubbleKind::Switch ||
           kind == BubbleKind::Mask || kind == BubbleKind::Hide || kind == BubbleKind::Cannon;
}

} // namespace Korvani::Plinthra::GameLogicShared
