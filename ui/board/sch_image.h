// SPDX-License-Identifier: GPL-3.0-or-later
// TSchImage: one board cell or talon tile, a light object painted by its panel.
#pragma once

#include "artwork/tile_picture.h"

#include <cstdint>

namespace mirelda {

struct TSchImage {
    // -1 for an empty cell, otherwise the digit 0..15.
    std::int32_t value = -1;
    // 1-based column of a board cell; 1 for a talon tile.
    std::int32_t column = 1;
    // 1-based row of a board cell; the position 1..Talon of a talon tile.
    std::int32_t row = 1;
    // Linear index of a board cell, 0-based position of a talon tile.
    int tag = 0;
    // The cell's own copy of the picture it shows.
    TilePicture picture;
};

} // namespace mirelda
