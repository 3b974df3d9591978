/*
 * Picks shooter colours by drawing without replacement from a bag that is refilled from the colour
 * set. Changes to the set leave a part-used bag alone and show at the next refill, unless EmptyBag
 * is called.
 */
#include "board/ColorBag.h"

#include "board/BoardGrid.h"
#include "frame/Config.h"
#include "platform/core/Random.h"

#include <algorithm>

namespace Korvani::Plinthra {

void ColorBag::ResetSet(int colorNum) {
    m_colorSet.clear();
    for (int c = 1; c <= colorNum; ++c) {
        m_colorSet.push_back(c);
    }
}

void ColorBag::AddBoardColor(int color) {
    if (color >= 1 && color <= Config::BUBBLE_COLOR) {
        AddToSet(m_colorSet, color);
    }
}

void ColorBag::AddColor(int color) {
    AddToSet(m_colorSet, color);
}

int ColorBag::Draw() {
    if (m_colorSet.empty()) {
        return 1;
    }
    if (m_bag.empty()) {
        m_bag = m_colorSet;
    }
    if (std::any_of(m_bag.begin(), m_bag.end(), [](int c) { return c < 1 || c > Config::BUBBLE_COLOR; })) {
        return 1;
    }
    const int index = Engine::Random::Range(0, static_cast<int>(m_bag.size()));
    const int color = m_bag[static_cast<std::size_t>(index)];
    // Removing the drawn colour prevents a repeat this cycle: index 1 of {1, 3, 5} gives 3 and
    // leaves {1, 5}.
    m_bag.erase(m_bag.begin() + index);
    return color;
}

bool ColorBag::IsColorInSet(int color) const noexcept {
    return std::find(m_colorSet.begin(), m_colorSet.end(), color) != m_colorSet.end();
}

} // namespace Korvani::Plinthra
