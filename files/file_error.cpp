// SPDX-License-Identifier: GPL-3.0-or-later
// The one shape of every file error report shown in a "Hiba" box.
#include "files/file_error.h"

#include <QDir>

namespace mirelda {

QString fileErrorText(const QString& what, const QString& path, const QString& reason)
{
    return what + QLatin1Char('\r') + QDir::toNativeSeparators(path) + QLatin1Char('\r') + reason;
}

} // namespace mirelda
