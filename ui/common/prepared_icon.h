// SPDX-License-Identifier: GPL-3.0-or-later
// Icons drawn from the program's SVG artwork into pictures, each size and screen scale once.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

namespace mirelda {

// The SVG at path parsed once and drawn at each side (in device-independent
// pixels) for every screen scale in use, as the SVG icon engine would draw
// it; null when the artwork is missing. For an icon wanted before its window
// is mapped, at sizes known beforehand (the window icon).
QIcon preparedIcon(const QString& path, const QList<int>& sides);

// The SVG at path, drawn at a size and scale the first time a paint asks for
// it and kept as a picture, the disabled look made from that picture; null
// when the artwork is missing. Qt's own SVG icon parses the file again for
// every picture it makes, the disabled one included. The caller keeps the
// icon for as long as it is shown.
QIcon drawnOnFirstUse(const QString& path);

} // namespace mirelda
