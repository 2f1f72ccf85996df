// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1250 conversion for every text the program's files hold.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mirelda {

// A character Windows-1250 cannot hold becomes '?'.
QByteArray toCp1250(const QString& text);
// Never fails: every byte maps to some character.
QString fromCp1250(QByteArrayView bytes);

} // namespace mirelda
