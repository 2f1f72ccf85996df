// SPDX-License-Identifier: GPL-3.0-or-later
// Named fonts with a face of Arial's metrics, then the system's sans face, behind them, the missing faces left out.
#include "ui/common/named_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace mirelda {

namespace {

// The wished-for faces in their order, the system's own last.
QStringList wishedFamilies(const QString& family, const QString& system)
{
    // The windows are laid out at fixed places drawn for the Windows faces;
    // where those are missing, a face of Arial's metrics keeps the texts
    // clear of the fields before the system's own, usually wider, face.
    QStringList families{family, QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                         QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")};
    if (!system.isEmpty())
        families << system;
    families.removeDuplicates();
    return families;
}

// The wished-for faces that are installed, in their order. Font matching
// walks a family list from its start and asks the system's fallback for
// every missing face, for every size and weight a window asks for; a list
// that starts with an installed face is matched at its first entry.
QStringList installedFamilies(const QString& family, const QString& system)
{
    const QStringList wished = wishedFamilies(family, system);
    // The database's own list, read once: asking for each name would run
    // the system's alias substitution for every one of them.
    const QStringList present = QFontDatabase::families();
    QStringList installed;
    for (const QString& name : wished) {
        if (present.contains(name, Qt::CaseInsensitive))
            installed << name;
    }
    // Nothing installed by these names: the matcher's own fallback decides,
    // as it did for the whole list.
    return installed.isEmpty() ? wished : installed;
}

} // namespace

QFont namedFont(const QString& family, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamilies(installedFamilies(family, font.family()));
    font.setWeight(weight);
    font.setItalic(false);
    return font;
}

} // namespace mirelda
