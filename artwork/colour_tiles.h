// SPDX-License-Identifier: GPL-3.0-or-later
// The colour tile set "Színes": raised tiles, each digit its own colour, and a sunken hole for the empty cell.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <array>

namespace mirelda {

// The set's folder name under TileSet (UTF-8 "Színes").
QString colourTileSetName();

// The face colour of each digit 0..F, dark to light and around the whole
// colour wheel. Chosen so that every pair stays apart at a glance, also as
// seen with protanopia, deuteranopia and tritanopia, and none comes near the
// red of the talon head's frame.
const std::array<QColor, 16>& colourTilePalette();

// The grey of the empty cell's hole: a neutral between the faces' lightness,
// never darker than the darkest face.
QColor colourTileHole();

// Black or white, whichever stands out more on the face.
QColor colourTileInk(const QColor& face);

// Picture n (0..15 a digit, 16 the empty tile), 64 x 64, opaque; a null
// image for any other n.
QImage colourTile(int n);

} // namespace mirelda
