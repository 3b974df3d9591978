// The shooter's colours: the colour set (colours still in play) and the bag of those not yet drawn in the
// current cycle, so every colour of the set comes once per cycle. Draws use the engine's seeded random source.
#pragma once

#include <vector>

namespace Korvani::Plinthra {

class ColorBag {
public:
    // The set of a level's start: colours 1..colorNum, each once; the bag stays as it is.
    void ResetSet(int colorNum);
    void ClearSet() noexcept { m_colorSet.clear(); }
    // Adds a colour of the board once, when it is one of the five bubble colours.
    void AddBoardColor(int color);
    // Adds any colour once (the set of a level's start and the reward shots may hold what the level says).
    void AddColor(int color);
    void EmptyBag() noexcept { m_bag.clear(); }

    // A colour from the bag, refilled from the set when empty; 1 for an empty set, and 1 while the bag
    // holds a colour outside 1..5 (such a bag is never drawn from until it is emptied).
    [[nodiscard]] int Draw();

    [[nodiscard]] bool IsColorInSet(int color) const noexcept;
    [[nodiscard]] const std::vector<int>& ColorSet() const noexcept { return m_colorSet; }
    [[nodiscard]] const std::vector<int>& Bag() const noexcept { return m_bag; }

private:
    std::vector<int> m_colorSet;
    std::vector<int> m_bag;
};

} // namespace Korvani::Plinthra
