// SPDX-License-Identifier: GPL-3.0-or-later
// The rule book of a game in progress: moves, skips, hints and the score.
#pragma once

#include "engine/board.h"
#include "engine/gameheader.h"
#include "engine/talon.h"

#include <cstdint>

namespace mirelda {

class GameView;
class RandomSource;

enum class ClickResult {
    Ignored, // no board, not running, or the hint search is busy
    GoesOn,
    Won,
    Lost,
};

class Game {
public:
    // header is the live settings, read at every operation; none is owned.
    Game(GameHeader& header, RandomSource& random, GameView* view = nullptr);

    void setView(GameView* view);

    GameHeader& header() { return header_; }
    const GameHeader& header() const { return header_; }
    Board& board() { return board_; }
    const Board& board() const { return board_; }
    Talon& talon() { return talon_; }
    const Talon& talon() const { return talon_; }
    RandomSource& random() { return random_; }

    std::int32_t score() const { return score_; }
    // Sets the score without telling anyone; AddPoints(0) then shows it.
    void setScore(std::int32_t score) { score_ = score; }

    bool busy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }
    bool running() const { return running_; }
    void setRunning(bool running) { running_ = running; }

    // -1: the last click made no move; 0: a move removed nothing; 1..8 removed.
    int lastRemoved() const { return lastRemoved_; }

    // A new board for the header's size, filled for its Tipus, and a new talon.
    // The old board and talon are freed first.
    void newBoardAndTalon();

    ClickResult CellClick(int index);
    // The digit the talon head would need to clear around the cell at
    // (column, row): its neighbour sum modulo the number base. -1 when there is
    // no such cell or the base is not set.
    int NeededDigit(int column, int row) const;
    // A mouse button released over the talon tile at position (1 = head).
    // The button does not matter.
    void TalonMouseUp(int position);
    void AddPoints(std::int32_t value);
    void ShowHints();

private:
    GameHeader& header_;
    RandomSource& random_;
    GameView* view_; // not owned
    Board board_;
    Talon talon_;
    std::int32_t score_ = 0;
    bool busy_ = false;
    bool running_ = false;
    int lastRemoved_ = -1;
};

} // namespace mirelda
