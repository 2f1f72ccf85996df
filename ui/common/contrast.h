// SPDX-License-Identifier: GPL-3.0-or-later
// Colours the program sets, kept readable on a light and on a dark palette alike.
#pragma once

#include "artwork/contrast.h"

#include <QColor>
#include <QPalette>
#include <QString>

namespace mirelda {

// What text must reach against its background.
inline constexpr double kReadableContrast = 4.5;
// What a colour of small text is chosen to reach where the program picks it:
// the thin strokes of an 8-point digit, smoothed into their field, paint
// about a quarter lower, and must still read kReadableContrast as painted.
inline constexpr double kGlyphContrast = 7.0;

// Dark text on a light field: the palette the program's own colours were
// chosen for, under which they are shown exactly as given.
bool isLightPalette(const QPalette& palette);

// wanted itself where it stands 4.5:1 against background; otherwise wanted
// made lighter (on a dark background) or darker until it does.
QColor readableOn(const QColor& wanted, const QColor& background, double target = kReadableContrast);
// A field's colour behind text: wanted where the text stands 4.5:1 on it;
// otherwise wanted taken toward the opposite lightness of the text until it does.
QColor fieldBehind(const QColor& wanted, const QColor& text, double target = kReadableContrast);

// The light green of the program's numeric fields, as the palette's text
// colour lets their digits be read as painted.
QColor fieldGreenFor(const QColor& text);

// A style sheet's "color:" and "background-color:" values (as #rrggbb) made
// readable over base with text as the page's own text colour.
QString readableStyle(QString css, const QColor& base, const QColor& text);

} // namespace mirelda
