// SPDX-License-Identifier: GPL-3.0-or-later
// Board values, the fixed neighbour walk, and the starting fill of each game type.
#include "engine/board.h"

#include "engine/MrdConst.h"
#include "engine/gameview.h"
#include "engine/random_source.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace mirelda {

// Holds the board's cells, reports changes to a view when one is attached, and works out which
// cells start with a digit. Columns and rows count from 1, and an empty cell is stored as -1.
// FillBoard takes the fill rule from the game type's row, gets a mask of cells from it, and then
// writes through SetCell, so the view follows every cell. Creating or freeing the board moves the
// generation on; setting a cell does not.
void Board::create(int cols, int rows)
{
    cols_ = cols;
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), -1);
    ++generation_;
    if (view_)
        view_->boardBuilt(cols, rows);
}

void Board::free()
{
    cells_.clear();
    cols_ = 0;
    rows_ = 0;
    ++generation_;
    if (view_)
        view_->boardFreed();
}

void Board::SetCell(int tile, int column, int row)
{
    const int index = CellIndex(column, row);
    // The store marks an empty cell with -1, while the view is handed kEmptyTile itself.
    cells_[static_cast<std::size_t>(index)] = tile == kEmptyTile ? -1 : tile;
    if (view_)
        view_->cellSet(index, tile);
}

int Board::NeighbourSum(int column, int row) const
{
    int sum = 0;
    forEachNeighbour(column, row, [&](int c, int r) {
        const std::int32_t v = CellValue(c, r);
        // An empty neighbour's -1 must not lower the sum: 7, 0 and an empty cell give 7, not 6.
        if (v > 0)
            sum += v;
    });
    return sum;
}

int Board::ClearAround(int column, int row)
{
    // Emptied before the count starts, so the middle cell is not among the removed.
    SetCell(kEmptyTile, column, row);
    int removed = 0;
    forEachNeighbour(column, row, [&](int c, int r) {
        // 0 is a digit too and counts; the test has to come before the cell is emptied.
        if (CellValue(c, r) >= 0)
            ++removed;
        SetCell(kEmptyTile, c, r);
    });
    return removed;
}

int shareFillCount(int cellCount, int share)
{
    const int scaled = cellCount * share;
    const int whole = scaled / 100;
    const int rest = scaled % 100;
    // An exact half goes to the even number: 225 cells at 70% give 157.5 and so 158, at 50% they
    // give 112.5 and so 112.
    if (rest > 50 || (rest == 50 && whole % 2 == 1))
        return whole + 1;
    return whole;
}

int randomFillCount(int cellCount, int tipus)
{
    // A type whose rule fills no share has 0 in its row, so the result is 0 although its board
    // does get digits.
    return shareFillCount(cellCount, GameTypes[static_cast<std::size_t>(tipus)].share);
}

FilledCells fillOffBorder(int columns, int rows, int, RandomSource&)
{
    FilledCells filled(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), true);
    // Takes the outer ring out of a full mask: 7 by 7 keeps 25 cells, and a board under three
    // columns or rows keeps none.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            if (r == 1 || r == rows || c == 1 || c == columns)
                filled[static_cast<std::size_t>(linearIndex(columns, c, r))] = false;
    return filled;
}

FilledCells fillAllButOne(int columns, int rows, int, RandomSource& random)
{
    const int n = columns * rows;
    FilledCells filled(static_cast<std::size_t>(n), true);
    filled[static_cast<std::size_t>(random.uniform(n))] = false;
    return filled;
}

FilledCells fillShareAtRandom(int columns, int rows, int share, RandomSource& random)
{
    const int n = columns * rows;
    std::vector<int> numbers(static_cast<std::size_t>(n));
    std::iota(numbers.begin(), numbers.end(), 1);
    // Swaps only reorder the cell numbers, so each stays in the list once; i and j may be equal,
    // which changes nothing.
    for (int step = 0; step < 2 * n; ++step) {
        const int i = random.uniform(n);
        const int j = random.uniform(n);
        std::swap(numbers[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(j)]);
    }
    FilledCells filled(static_cast<std::size_t>(n), false);
    const int k = shareFillCount(n, share);
    // The first k numbers are all different, so exactly k cells are filled.
    for (int e = 0; e < k; ++e)
        filled[static_cast<std::size_t>(numbers[static_cast<std::size_t>(e)] - 1)] = true;
    return filled;
}

void Board::FillBoard(int tipus, int base, RandomSource& random)
{
    if (tipus < kMinTipus || tipus > kMaxTipus || !hasCells())
        return;
    const GameType& type = GameTypes[static_cast<std::size_t>(tipus)];
    const FilledCells filled = type.fill(cols_, rows_, type.share, random);
    for (int r = 1; r <= rows_; ++r) {
        for (int c = 1; c <= cols_; ++c) {
            // Drawn even for a cell that stays empty, so the number of draws here depends on the
            // board's size alone; drawing only for filled cells would change the board a given
            // random sequence produces.
            const int d = random.uniform(base);
            SetCell(filled[static_cast<std::size_t>(CellIndex(c, r))] ? d : kEmptyTile, c, r);
        }
    }
}

bool Board::BoardEmpty() const
{
    // A board without cells counts as empty, and BoardFull holds for it as well.
    return std::all_of(cells_.begin(), cells_.end(), [](std::int32_t v) { return v < 0; });
}

bool Board::BoardFull() const
{
    return std::none_of(cells_.begin(), cells_.end(), [](std::int32_t v) { return v == -1; });
}

} // namespace mirelda
