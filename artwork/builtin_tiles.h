// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in tile pictures: the digits 0 to F and the empty tile, drawn from strokes.
#pragma once

#include "engine/tile_index.h"

#include <QImage>
#include <QList>

namespace mirelda {

inline constexpr int kTileSize = 64;

// The seventeen built-in 64 x 64 pictures (ARGB, digits 0..9 and the empty
// tile on a transparent ground, A..F on white).
QList<QImage> builtinTiles();
// The built-in picture n drawn at any pixel size, for crisp high-DPI painting;
// a null image for n outside 0..16 or a size outside 1..4096.
QImage builtinTile(int n, int pixelSize);

} // namespace mirelda
