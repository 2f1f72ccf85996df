// Icons drawn from the program's SVG artwork once per size and screen scale, then shared.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

namespace mirelda {

// The SVG at path drawn at each side (in device-independent pixels) for
// every screen scale in use, as the SVG icon engine would draw it; built on
// the first call for path and sides and the same icon afterwards. The icon
// holds pictures only, so showing it, disabled or not, parses no SVG.
QIcon preparedIcon(const QString& path, const QList<int>& sides);

} // namespace mirelda
