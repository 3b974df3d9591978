// Which code the next shooter bubble gets, and when the level screen is warned that few shots are left.
#pragma once

#include "frame/Config.h"

#include <cstddef>
#include <vector>

namespace Korvani::Plinthra {

class ShooterOrder {
public:
    // Whether the level's sequence fixes the shooter bubble numbered `shootCount` (from 1).
    [[nodiscard]] static bool HasBubbleOrder(const std::vector<int>& bubbleOrder, int shootCount) noexcept {
        return shootCount >= 1 && static_cast<std::size_t>(shootCount) <= bubbleOrder.size() &&
               bubbleOrder[static_cast<std::size_t>(shootCount - 1)] != 0;
    }
    // The sequence's entry, or a plain bubble of random colour.
    [[nodiscard]] static int NextShooterCode(const std::vector<int>& bubbleOrder, int shootCount) noexcept {
        return HasBubbleOrder(bubbleOrder, shootCount) ? bubbleOrder[static_cast<std::size_t>(shootCount - 1)]
                                                       : Config::BUBBLE_RANDOM_FLAG;
    }

    struct Warnings {
        bool moveLeft10Displayed = false;
        bool moveLeft5Displayed = false;
    };
    // After a shot leaves `shotsLeft`: marks the warning due, if not given yet, and says whether one is due.
    [[nodiscard]] static bool TakeShotsLeftWarning(int shotsLeft, Warnings& given) noexcept {
        if (shotsLeft > 10) {
            return false;
        }
        bool& flag = shotsLeft > 5 ? given.moveLeft10Displayed : given.moveLeft5Displayed;
        if (flag) {
            return false;
        }
        flag = true;
        return true;
    }
};

} // namespace Korvani::Plinthra
