// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export's text rules written out plainly, for the tests to compare the byte writer with.
#pragma once

#include <QString>

#include <algorithm>

namespace mirelda::test {

// Blanks and control characters, the ones a value loses at both ends.
inline bool csvTrimmed(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
}

// Blanks and control characters removed at both ends, none inside.
inline QString csvTrim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && csvTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && csvTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// A value holding ';', '"', CR or LF is put in double quotes with its quotes
// doubled, so that it stays one column; any other value is written as it is.
inline QString csvValue(const QString& value)
{
    const auto special = [](QChar c) {
        return c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    if (std::none_of(value.cbegin(), value.cend(), special))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace mirelda::test
