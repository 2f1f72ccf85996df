// Icons drawn from the program's SVG artwork into pictures, once per size and screen scale.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

namespace mirelda {

// The SVG at path parsed once and drawn at each side (in device-independent
// pixels) for every screen scale in use, as the SVG icon engine would draw
// it; null when the artwork is missing. The icon holds pictures only, so
// showing it, disabled or not, parses no SVG again: the caller keeps it for
// as long as it is shown.
QIcon preparedIcon(const QString& path, const QList<int>& sides);

} // namespace mirelda
