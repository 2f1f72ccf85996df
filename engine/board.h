// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of digit cells: addressing, neighbour sums, clearing and filling.
#pragma once

#include <cstdint>
#include <vector>

namespace mirelda {

class GameView;
class RandomSource;

struct CellPos {
    int column; // 1-based
    int row;    // 1-based
    bool operator==(const CellPos&) const = default;
};

// The one mapping between a cell's column and row and its linear index on a
// board of the given number of columns, row by row.
constexpr int linearIndex(int columns, int column, int row)
{
    return (row - 1) * columns + (column - 1);
}
constexpr CellPos cellOfIndex(int columns, int index)
{
    return {index % columns + 1, index / columns + 1};
}

class Board {
public:
    explicit Board(GameView* view = nullptr) : view_(view) {}

    void setView(GameView* view) { view_ = view; }

    // A board of cols x rows empty cells; the view is told to build its cells.
    void create(int cols, int rows);
    // No cells any more; the view is told to free its cells.
    void free();

    bool hasCells() const { return !cells_.empty(); }
    int columns() const { return cols_; }
    int rows() const { return rows_; }
    int cellCount() const { return static_cast<int>(cells_.size()); }
    // Changes with every create and free, so a caller that waited inside an
    // event loop can tell whether it still looks at the same board.
    std::uint64_t generation() const { return generation_; }

    int CellIndex(int column, int row) const { return linearIndex(cols_, column, row); }
    CellPos IndexToCell(int index) const { return cellOfIndex(cols_, index); }
    std::int32_t CellValue(int column, int row) const
    {
        return cells_[static_cast<std::size_t>(CellIndex(column, row))];
    }
    const std::vector<std::int32_t>& values() const { return cells_; }

    // tile 16 stores -1; any other tile stores itself. The view is always told.
    void SetCell(int tile, int column, int row);

    // Sum of the neighbours' digits, an empty neighbour counting 0.
    int NeighbourSum(int column, int row) const;
    // Empties the cell and its neighbours; returns how many neighbours held a digit.
    int ClearAround(int column, int row);

    // Fills an all-empty board for game type tipus with digits below base;
    // a tipus that is not a game type leaves the board as it is.
    void FillBoard(int tipus, int base, RandomSource& random);

    bool BoardEmpty() const;
    bool BoardFull() const;

    // The neighbours of (column, row) in the fixed order: the row above left to
    // right, the left and right neighbour, the row below left to right.
    template <typename F>
    void forEachNeighbour(int column, int row, F&& f) const
    {
        static constexpr int dc[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
        static constexpr int dr[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
        for (int i = 0; i < 8; ++i) {
            const int c = column + dc[i];
            const int r = row + dr[i];
            if (c >= 1 && c <= cols_ && r >= 1 && r <= rows_)
                f(c, r);
        }
    }

private:
    GameView* view_; // not owned
    int cols_ = 0;
    int rows_ = 0;
    std::vector<std::int32_t> cells_;
    std::uint64_t generation_ = 0;
};

// The cells a game type fills at the start, true by linear index, on a
// board of columns x rows; share is its type's filled percentage. A rule
// makes every draw it needs before the digits are drawn.
using FilledCells = std::vector<bool>;
using FillRule = FilledCells (*)(int columns, int rows, int share, RandomSource& random);

// Every cell off the border.
FilledCells fillOffBorder(int columns, int rows, int share, RandomSource& random);
// Every cell but one, chosen among all of them.
FilledCells fillAllButOne(int columns, int rows, int share, RandomSource& random);
// share percent of the cells: the head of the cell numbers shuffled by 2 x N exchanges.
FilledCells fillShareAtRandom(int columns, int rows, int share, RandomSource& random);

// K of the types that fill a share: N x share / 100 rounded half to even.
int shareFillCount(int cellCount, int share);
// K of the game type tipus, one that fills a share at random.
int randomFillCount(int cellCount, int tipus);

} // namespace mirelda
