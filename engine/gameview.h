// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine tells the board, talon and score displays; it never draws itself.
#pragma once

#include "engine/tile_index.h"

#include <cstdint>

namespace mirelda {

class GameView {
public:
    virtual ~GameView() = default;

    // A new board of cols x rows empty cells exists (the view builds its cells).
    virtual void boardBuilt(int cols, int rows) = 0;
    // The board is gone (the view frees its cells).
    virtual void boardFreed() = 0;
    // The cell with this linear index now shows tile 0..15, or kEmptyTile.
    // Told on every SetCell, also when the value did not change.
    virtual void cellSet(int index, int tile) = 0;

    // A talon tile was created at position index + 1 holding digit.
    virtual void talonTileAdded(int index, int digit) = 0;
    // Every talon tile was removed.
    virtual void talonFreed() = 0;
    // Each tile took the picture of the one behind it; the last shows newDigit.
    virtual void talonShifted(int newDigit) = 0;
    // Draw the red frame on the head tile.
    virtual void talonHeadMarked() = 0;

    // The score changed; the points box shows it and becomes visible.
    virtual void scoreChanged(std::int32_t score) = 0;

    // Blink the cell red twice; returns when the blinking has ended.
    virtual void blinkCell(int index) = 0;
};

} // namespace mirelda
