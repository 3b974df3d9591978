// One occupied board cell in the level snapshot of the save: its row and column on the grid.
#pragma once

namespace Korvani::Plinthra {

struct BubbleCellData {
    int row = 0;
    int col = 0;
};

} // namespace Korvani::Plinthra
