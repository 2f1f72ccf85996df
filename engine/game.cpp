// SPDX-License-Identifier: GPL-3.0-or-later
// Moves, skips and hints, and the score they change.
#include "engine/game.h"

#include "engine/gameview.h"
#include "engine/random_source.h"

namespace mirelda {

// Plays the moves on a board and a talon of coming digits, and keeps the score. A click compares
// the cell's neighbour sum, modulo the number base, with the talon's head: a match clears around
// the cell, anything else places the head there, and then the talon shifts and the points follow.
// Header and random source are held by reference, so both must outlive the game. Clicks count only
// once newBoardAndTalon has made cells and running_ is set.
Game::Game(GameHeader& header, RandomSource& random, GameView* view)
    : header_(header), random_(random), view_(view), board_(view), talon_(view)
{}

void Game::setView(GameView* view)
{
    view_ = view;
    board_.setView(view);
    talon_.setView(view);
}

// The board draws from random_ before the talon does, so a scripted source must supply its numbers
// in that order.
void Game::newBoardAndTalon()
{
    board_.free();
    talon_.FreeTalon();
    board_.create(header_.Oszlop, header_.Sor);
    board_.FillBoard(header_.Tipus, header_.Szamjegy, random_);
    talon_.NewTalon(header_.Talon, header_.Szamjegy, random_);
}

int Game::NeededDigit(int column, int row) const
{
    // A base of 0 must be turned away here, before the modulo divides by it.
    const int base = header_.Szamjegy;
    if (!board_.hasCells() || base <= 0 || column < 1 || row < 1 || column > board_.columns() || row > board_.rows())
        return -1;
    return board_.NeighbourSum(column, row) % base;
}

ClickResult Game::CellClick(int index)
{
    if (!board_.hasCells() || !running_ || busy_)
        return ClickResult::Ignored;
    if (index < 0 || index >= board_.cellCount() || talon_.empty())
        return ClickResult::Ignored;

    const CellPos cell = board_.IndexToCell(index);
    // Stays -1 when the cell already holds a digit: no points, no talon shift.
    int k = -1;
    if (board_.CellValue(cell.column, cell.row) == -1) {
        const int sum = board_.NeighbourSum(cell.column, cell.row);
        const int head = talon_.headDigit();
        // With base 10 and neighbours 7 and 8, 15 % 10 = 5: a head of 5 clears and k becomes 2, a
        // head of 3 is placed and k becomes 0.
        if (sum % header_.Szamjegy == head) {
            k = board_.ClearAround(cell.column, cell.row);
        } else {
            board_.SetCell(head, cell.column, cell.row);
            k = 0;
        }
        talon_.ShiftTalon(header_.Szamjegy, random_);
    }
    lastRemoved_ = k;

    // A clear that found no neighbouring digits also gives 0 and scores as a placement.
    if (k == 0)
        AddPoints(header_.PontKirak);
    else if (k >= 1)
        AddPoints(header_.pontEl(k));

    if (board_.BoardEmpty())
        return ClickResult::Won;
    if (board_.BoardFull())
        return ClickResult::Lost;
    return ClickResult::GoesOn;
}

void Game::TalonMouseUp(int position)
{
    if (position != 1 || talon_.empty())
        return;
    AddPoints(header_.PontNemKell);
    talon_.ShiftTalon(header_.Szamjegy, random_);
}

void Game::AddPoints(std::int32_t value)
{
    score_ = wrappingAdd(score_, value);
    if (view_)
        view_->scoreChanged(score_);
}

void Game::ShowHints()
{
    // While set, CellClick ignores clicks that arrive during a blink.
    busy_ = true;
    // A blink lets window messages through; if the board was freed or
    // replaced meanwhile, the search stops instead of reading a stale board.
    const std::uint64_t generation = board_.generation();
    const int cols = board_.columns();
    const int rows = board_.rows();
    for (int c = 1; c <= cols; ++c) {
        for (int r = 1; r <= rows; ++r) {
            if (board_.generation() != generation || talon_.empty()) {
                busy_ = false;
                return;
            }
            if (board_.CellValue(c, r) != -1)
                continue;
            if (board_.NeighbourSum(c, r) % header_.Szamjegy != talon_.headDigit())
                continue;
            // Charged for each matching cell, so three matches add SugoHiba three times.
            AddPoints(header_.SugoHiba);
            if (view_)
                view_->blinkCell(board_.CellIndex(c, r));
        }
    }
    busy_ = false;
}

} // namespace mirelda
