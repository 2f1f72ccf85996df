// SPDX-License-Identifier: GPL-3.0-or-later
// Tile indexes: one picture per digit and one for an empty cell, shared by the engine, the files and the artwork.
#pragma once

namespace mirelda {

inline constexpr int kDigitTiles = 16; // tiles 0..15 show the digits 0 to F
inline constexpr int kEmptyTile = 16;  // the tile of an empty cell
inline constexpr int kTileCount = 17;

} // namespace mirelda
