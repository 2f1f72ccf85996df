// Named fonts with a face of Arial's metrics, then the system's sans face, behind them.
#include "ui/common/named_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace mirelda {

QFont namedFont(const QString& family, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The windows are laid out at fixed places drawn for the Windows faces;
    // where those are missing, a face of Arial's metrics keeps the texts
    // clear of the fields before the system's own, usually wider, face.
    QStringList families{family,
                         QStringLiteral("Microsoft Sans Serif"),
                         QStringLiteral("Arial"),
                         QStringLiteral("Liberation Sans"),
                         QStringLiteral("Nimbus Sans")};
    families.removeDuplicates();
    const QString system = font.family();
    if (!system.isEmpty() && !families.contains(system))
        families << system;
    font.setFamilies(families);
    font.setWeight(weight);
    font.setItalic(false);
    return font;
}

} // namespace mirelda
