/*
 * Pins down the geometry and indexing rules of the staggered board, where even rows hold 12 cells
 * and odd rows 11. The cases go from row widths to the flat map index, row counts, positions and
 * neighbours, and they all rest on that alternation. The last case covers the AddToSet helper,
 * which is independent of the grid.
 */
#include "board/BoardGrid.h"

#include <gtest/gtest.h>

#include <set>

namespace Korvani::Plinthra {
namespace {

TEST(BoardGrid, RowWidthsAndPlayableCells) {
    EXPECT_EQ(BoardGrid::GetColNum(0), 12);
    EXPECT_EQ(BoardGrid::GetColNum(1), 11);
    EXPECT_EQ(BoardGrid::GetColNum(98), 12);
    EXPECT_TRUE(BoardGrid::IsPlayable(0, 11));
    // Column 11 of an odd row exists for lookups but is never filled.
    EXPECT_FALSE(BoardGrid::IsPlayable(1, 11));
    // The third argument is the number of rows, so with 2 rows the valid rows are 0 and 1.
    EXPECT_TRUE(BoardGrid::InGrid(1, 11, 2));
    EXPECT_FALSE(BoardGrid::InGrid(2, 0, 2));
    EXPECT_FALSE(BoardGrid::InGrid(0, 12, 2));
    EXPECT_FALSE(BoardGrid::InGrid(-1, 0, 2));
}

// Two rows together hold 23 cells, so (2, 11) is 23 + 11 = 34. The unfilled cell (1, 11) has no
// index and gives -1; the loop then proves that the indices run without gaps and convert back.
TEST(BoardGrid, FlatMapIndexRoundTripsOverEveryPlayableCell) {
    EXPECT_EQ(BoardGrid::GetMapOffset(0, 11), 11);
    EXPECT_EQ(BoardGrid::GetMapOffset(1, 0), 12);
    EXPECT_EQ(BoardGrid::GetMapOffset(1, 10), 22);
    EXPECT_EQ(BoardGrid::GetMapOffset(1, 11), -1);
    EXPECT_EQ(BoardGrid::GetMapOffset(2, 0), 23);
    EXPECT_EQ(BoardGrid::GetMapOffset(2, 11), 34);
    int expected = 0;
    for (int r = 0; r < Config::MAX_ROW; ++r) {
        for (int c = 0; c < BoardGrid::GetColNum(r); ++c) {
            ASSERT_EQ(BoardGrid::GetMapOffset(r, c), expected) << r << "," << c;
            ASSERT_EQ(BoardGrid::MapIndexToCell(expected), (GridPos{r, c}));
            ++expected;
        }
    }
    EXPECT_EQ(BoardGrid::MaxMapLength(), expected);
}

TEST(BoardGrid, RowsTheMapNeeds) {
    struct Case {
        std::size_t length;
        int rows;
    };
    // The lengths sit on both sides of each row's end: 12 cells fill one row, the 13th opens the
    // second, and the 24th opens the third. An empty map still needs one row, and 5000 stops at
    // the limit of 100 rows, which 50 * 23 = 1150 cells fill exactly.
    const Case cases[] = {{0, 1},  {1, 1},  {12, 1}, {13, 2},     {23, 2},
                          {24, 3}, {35, 3}, {36, 4}, {1150, 100}, {5000, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(BoardGrid::GetLevelTotalRowNum(c.length), c.rows) << c.length;
    }
}

TEST(BoardGrid, CellPositionsShiftOddRowsByHalfACell) {
    const float d = 80.0f;
    struct Case {
        int row, col;
        float x, y;
    };
    // With a cell width of 80 an odd row is shifted by 40 and each row lies 74 lower: (3, 10) is x
    // = 800 + 40 = 840 and y = -3 * 74 = -222.
    const Case cases[] = {{0, 0, 0, 0}, {0, 1, 80, 0}, {1, 0, 40, -74}, {2, 3, 240, -148}, {3, 10, 840, -222}};
    for (const Case& c : cases) {
        const CellPoint p = BoardGrid::CellPosition(c.row, c.col, d);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.row << "," << c.col;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.row << "," << c.col;
    }
    EXPECT_FLOAT_EQ(BoardGrid::LayerHeight(7, d), 518.0f);
}

TEST(BoardGrid, NeighboursOnEvenAndOddRows) {
    using N = Neighbour;
    struct Case {
        int row, col;
        N which;
        GridPos at;
    };
    // On an even row the diagonal neighbours are in columns c - 1 and c, on an odd row in c and c
    // + 1. No bounds are applied, so (0, 0) yields (-1, -1) and callers have to check the result
    // against the grid.
    const Case cases[] = {
        {2, 5, N::LeftUp, {1, 4}},    {2, 5, N::RightUp, {1, 5}},   {2, 5, N::LeftDown, {3, 4}},
        {2, 5, N::RightDown, {3, 5}}, {2, 5, N::Left, {2, 4}},      {2, 5, N::Right, {2, 6}},
        {3, 5, N::LeftUp, {2, 5}},    {3, 5, N::RightUp, {2, 6}},   {3, 5, N::LeftDown, {4, 5}},
        {3, 5, N::RightDown, {4, 6}}, {3, 5, N::Left, {3, 4}},      {3, 5, N::Right, {3, 6}},
        {0, 0, N::LeftUp, {-1, -1}},  {1, 10, N::RightUp, {0, 11}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardGrid::NeighbourOf(c.row, c.col, c.which), c.at)
            << c.row << "," << c.col << " #" << static_cast<int>(c.which);
    }
    // The rule is symmetric: every neighbour of a cell has the cell among its own neighbours.
    for (int r = 1; r < 6; ++r) {
        for (int c = 1; c < 10; ++c) {
            for (N which : kAllNeighbours) {
                const GridPos n = BoardGrid::NeighbourOf(r, c, which);
                std::set<std::pair<int, int>> back;
                for (N w : kAllNeighbours) {
                    const GridPos b = BoardGrid::NeighbourOf(n.row, n.col, w);
                    back.insert({b.row, b.col});
                }
                EXPECT_TRUE(back.contains({r, c})) << r << "," << c;
            }
        }
    }
}

TEST(BoardGrid, RowsInUseFollowTheLastOccupiedRow) {
    // The result is the last occupied row plus 2, whatever gaps lie above it: row 5 gives 7 and
    // row 2 gives 4. An empty board gives 1.
    EXPECT_EQ(BoardGrid::GetTotalRowNum(9, [](int r, int c) { return r == 5 && c == 3; }), 7);
    EXPECT_EQ(BoardGrid::GetTotalRowNum(9, [](int r, int) { return r <= 2; }), 4);
    EXPECT_EQ(BoardGrid::GetTotalRowNum(9, [](int, int) { return false; }), 1);
}

TEST(BoardGrid, AddToSetKeepsOneOfEachAndIgnoresNull) {
    std::vector<int> colours{2};
    AddToSet(colours, 2);
    AddToSet(colours, 4);
    EXPECT_EQ(colours, (std::vector<int>{2, 4}));
    int a = 0;
    std::vector<int*> items;
    AddToSet(items, &a);
    AddToSet(items, &a);
    // The type is spelled out because a bare nullptr gives the compiler nothing to deduce it from.
    AddToSet<int>(items, nullptr);
    EXPECT_EQ(items.size(), 1u);
}

} // namespace
} // namespace Korvani::Plinthra
