// Named fonts with the system's sans face behind them.
#include "named_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace mirelda {

QFont namedFont(const QString& family, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QStringList families{family};
    const QString system = font.family();
    if (!system.isEmpty() && system != family)
        families << system;
    font.setFamilies(families);
    font.setWeight(weight);
    font.setItalic(false);
    return font;
}

} // namespace mirelda
