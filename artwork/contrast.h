// SPDX-License-Identifier: GPL-3.0-or-later
// Lightness and contrast of colours as the web's accessibility guidelines measure them.
#pragma once

#include <QColor>

namespace mirelda {

// The relative luminance of a colour: 0 for black, 1 for white.
double relativeLuminance(const QColor& colour);

// The contrast ratio of two colours: 1 for the same lightness, 21 for black
// on white.
double contrastRatio(const QColor& a, const QColor& b);

} // namespace mirelda
