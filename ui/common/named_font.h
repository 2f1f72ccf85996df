// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts asked for by the names the windows were drawn with, falling back to the system's faces.
#pragma once

#include <QFont>
#include <QString>

namespace mirelda {

// family first, then faces of Arial's metrics, then the system's general
// sans face, those not installed left out, so matching starts at a face it
// finds; the weight is kept for the fallbacks too, so a missing black face
// gives the heaviest at hand.
QFont namedFont(const QString& family, QFont::Weight weight = QFont::Normal);

} // namespace mirelda
