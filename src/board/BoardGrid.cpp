/*
 * Works out the staggered board from plain numbers, reading widths from the header's row rule and
 * sizes from Config. It keeps no state, so the functions can be called in any order.
 * MapIndexToCell undoes GetMapOffset for playable cells.
 */
#include "board/BoardGrid.h"

namespace Korvani::Plinthra {

GridPos BoardGrid::MapIndexToCell(int index) noexcept {
    // With 12 wide columns a pair is 23 codes: index 30 gives row 2, rest 7, so cell (2, 7); index
    // 35 gives rest 12, so cell (3, 0).
    constexpr int pair = 2 * Config::GAME_MAX_COL - 1; // one wide and one narrow row
    const int row = 2 * (index / pair);
    const int rest = index % pair;
    if (rest < Config::GAME_MAX_COL) {
        return {row, rest};
    }
    return {row + 1, rest - Config::GAME_MAX_COL};
}

int BoardGrid::GetLevelTotalRowNum(std::size_t mapLength) noexcept {
    std::size_t sum = 0;
    int rows = 0;
    // The body runs before the test, so an empty map still gets one row.
    do {
        sum += static_cast<std::size_t>(GetColNum(rows));
        ++rows;
    } while (sum < mapLength && rows < Config::MAX_ROW);
    return rows;
}

int BoardGrid::MaxMapLength() noexcept {
    int sum = 0;
    for (int r = 0; r < Config::MAX_ROW; ++r) {
        sum += GetColNum(r);
    }
    return sum;
}

CellPoint BoardGrid::CellPosition(int row, int col, float diameter) noexcept {
    float x = diameter * static_cast<float>(col);
    if (!IsWideRow(row)) {
        x += diameter / 2.0f;
    }
    // Rows run downwards, so y is zero on row 0 and negative below it.
    return {x, -(diameter - static_cast<float>(Config::BubbleRowOffset)) * static_cast<float>(row)};
}

float BoardGrid::LayerHeight(int rows, float diameter) noexcept {
    return (diameter - static_cast<float>(Config::BubbleRowOffset)) * static_cast<float>(rows);
}

GridPos BoardGrid::NeighbourOf(int row, int col, Neighbour which) noexcept {
    // Odd rows sit half a cell to the right, so their vertical neighbours are one column further right.
    const int shift = IsWideRow(row) ? 0 : 1;
    // From (1, 3) the upper pair is (0, 3) and (0, 4); from (2, 3) it is (1, 2) and (1, 3).
    switch (which) {
    case Neighbour::LeftUp:
        return {row - 1, col - 1 + shift};
    case Neighbour::RightUp:
        return {row - 1, col + shift};
    case Neighbour::LeftDown:
        return {row + 1, col - 1 + shift};
    case Neighbour::RightDown:
        return {row + 1, col + shift};
    case Neighbour::Left:
        return {row, col - 1};
    case Neighbour::Right:
        break;
    }
    return {row, col + 1};
}

} // namespace Korvani::Plinthra
