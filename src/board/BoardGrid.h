// The geometry of the board's staggered rows: row widths, the flat level-map index of a cell, cell positions,
// the six-neighbour rule every board search uses, and the small set helpers those searches share.
#pragma once

#include "frame/Config.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace Korvani::Plinthra {

struct GridPos {
    int row = 0;
    int col = 0;
    friend bool operator==(const GridPos&, const GridPos&) = default;
};

struct CellPoint {
    float x = 0.0f;
    float y = 0.0f;
};

enum class Neighbour { LeftUp, RightUp, LeftDown, RightDown, Left, Right };
inline constexpr std::array<Neighbour, 6> kAllNeighbours{Neighbour::LeftUp,    Neighbour::RightUp, Neighbour::LeftDown,
                                                         Neighbour::RightDown, Neighbour::Left,    Neighbour::Right};

class BoardGrid {
public:
    // Even rows are wide (12 cells); odd rows have 11, shifted right by half a cell.
    [[nodiscard]] static constexpr bool IsWideRow(int row) noexcept { return row % 2 == 0; }
    [[nodiscard]] static constexpr int GetColNum(int row) noexcept {
        return IsWideRow(row) ? Config::GAME_MAX_COL : Config::GAME_MAX_COL - 1;
    }
    // A cell the level map and new bubbles may fill; column 11 of an odd row exists but is never filled.
    [[nodiscard]] static constexpr bool IsPlayable(int row, int col) noexcept {
        return row >= 0 && col >= 0 && col < GetColNum(row);
    }
    // Index of the cell in the level's flat map, or -1 for column 11 and beyond of an odd row.
    [[nodiscard]] static constexpr int GetMapOffset(int row, int col) noexcept {
        if (!IsWideRow(row) && col > Config::GAME_MAX_COL - 2) {
            return -1;
        }
        return Config::GAME_MAX_COL * row - row / 2 + col;
    }
    // The cell a flat-map index fills.
    [[nodiscard]] static GridPos MapIndexToCell(int index) noexcept;
    // Rows needed to hold a map of this many codes: a partly filled last row counts, an empty map gives 1,
    // never more than MAX_ROW.
    [[nodiscard]] static int GetLevelTotalRowNum(std::size_t mapLength) noexcept;
    // Codes a map can place before it runs out of rows.
    [[nodiscard]] static int MaxMapLength() noexcept;

    // Anchored position of a cell in the bubble layer, for cell diameter d.
    [[nodiscard]] static CellPoint CellPosition(int row, int col, float diameter) noexcept;
    // Height the bubble layer's parent grows by for this many rows.
    [[nodiscard]] static float LayerHeight(int rows, float diameter) noexcept;

    // The neighbouring position by the staggered-row rule; it may lie outside the grid.
    [[nodiscard]] static GridPos NeighbourOf(int row, int col, Neighbour which) noexcept;
    // Inside a grid of `rows` rows of 12 cells (column 11 of an odd row included), as cell lookups are.
    [[nodiscard]] static constexpr bool InGrid(int row, int col, int rows) noexcept {
        return row >= 0 && col >= 0 && row < rows && col < Config::GAME_MAX_COL;
    }

    // Rows in use after building: the last row holding a bubble + 2, or 1 for an empty board.
    // `occupied(row, col)` tells whether a cell holds a bubble.
    template <class Occupied> [[nodiscard]] static int GetTotalRowNum(int rows, Occupied&& occupied) {
        for (int r = rows - 1; r >= 0; --r) {
            for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
                if (occupied(r, c)) {
                    return r + 2;
                }
            }
        }
        return 1;
    }
};

// Appends unless already present; a null pointer is ignored.
inline void AddToSet(std::vector<int>& set, int value) {
    if (std::find(set.begin(), set.end(), value) == set.end()) {
        set.push_back(value);
    }
}
template <class T> void AddToSet(std::vector<T*>& set, T* item) {
    if (item != nullptr && std::find(set.begin(), set.end(), item) == set.end()) {
        set.push_back(item);
    }
}

} // namespace Korvani::Plinthra
