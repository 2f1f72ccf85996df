// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the results list's columns: how each kind of value reads in the grid and sorts as text.
#include "ui/results/results_columns.h"

#include "engine/MrdConst.h"
#include "files/delphi_date.h"
#include "ui/common/utf8_text.h"

namespace mirelda {

namespace {

// Converts a constant table of UTF-8 names into QStrings of the same length, so that the two name
// lookups below can do it once and keep the result.
template <std::size_t N>
std::array<QString, N> utf8Table(const std::array<std::string_view, N>& texts)
{
    std::array<QString, N> table;
    for (std::size_t i = 0; i < N; ++i)
        table[i] = utf8Text(texts[i]);
    return table;
}

} // namespace

void appendPadded(QString& out, int value, int width, QChar fill)
{
    // The digits come out lowest first, so they are buffered here and written back in reverse.
    // With value 7 and width 2, one fill goes in before the 7. A value longer than width is
    // written whole, so 123 at width 2 stays 123.
    char digits[16];
    int count = 0;
    // The test comes after the first digit so that 0 still writes one "0".
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 16);
    for (int i = count; i < width; ++i)
        out += fill;
    while (count > 0)
        out += QLatin1Char(digits[--count]);
}

QString levelNameText(int szint)
{
    // Built at the first call and kept, as each painted or sorted cell may ask for a name.
    static const std::array<QString, LevelNames.size()> names = utf8Table(LevelNames);
    // The number comes from a record, so one outside the table gives an empty text instead of an
    // invalid index.
    if (szint < 0 || szint >= static_cast<int>(names.size()))
        return {};
    return names[static_cast<std::size_t>(szint)];
}

QString typeNameText(int tipus)
{
    // The array is sized by GameTypes but filled from GameTypeNames, so this builds only while
    // both tables have the same length.
    static const std::array<QString, GameTypes.size()> names = utf8Table(GameTypeNames);
    if (tipus < 0 || tipus >= static_cast<int>(names.size()))
        return {};
    return names[static_cast<std::size_t>(tipus)];
}

QString sorOszlopText(int sor, int oszlop)
{
    QString text;
    text.reserve(5);
    // A negative number takes the QString route because appendPadded handles only values from 0
    // up.
    const auto add = [&text](int value) {
        if (value < 0)
            text += QString::number(value).rightJustified(2, QLatin1Char(' '));
        else
            appendPadded(text, value, 2, QLatin1Char(' '));
    };
    add(sor);
    text += QLatin1Char('/');
    add(oszlop);
    return text;
}

QChar localeTimeSeparator(const QLocale& locale)
{
    // The character that follows the hours in the locale's own time pattern.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    // Text between apostrophes in a time pattern is literal, so an h inside it does not count as
    // the hours.
    bool quoted = false;
    qsizetype i = 0;
    for (; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('h') || c == QLatin1Char('H')))
            break;
    }
    while (i < format.size() && (format.at(i) == QLatin1Char('h') || format.at(i) == QLatin1Char('H')))
        ++i;
    // "HH.mm.ss" gives '.', while "H 'h' mm" stops at the blank and falls back to ':'. A pattern
    // without hours leaves i at the end and falls back too.
    if (i < format.size() && !format.at(i).isLetterOrNumber() && format.at(i) != QLatin1Char('\'') &&
        !format.at(i).isSpace())
        return format.at(i);
    return QLatin1Char(':');
}

QString listDateText(double datum, const QLocale& locale)
{
    const std::optional<DateParts> when = delphiDateParts(datum);
    if (!when)
        return {};
    // The month is a name and the other parts are zero-filled: in an English locale, "2024 March
    // 05, 09:07:03".
    const QChar sep = localeTimeSeparator(locale);
    const QChar zero = QLatin1Char('0');
    QString text;
    text.reserve(32);
    appendPadded(text, when->date.year(), 4, zero);
    text += QLatin1Char(' ');
    text += locale.monthName(when->date.month(), QLocale::LongFormat);
    text += QLatin1Char(' ');
    appendPadded(text, when->date.day(), 2, zero);
    text += QLatin1String(", ");
    appendPadded(text, when->time.hour(), 2, zero);
    text += sep;
    appendPadded(text, when->time.minute(), 2, zero);
    text += sep;
    appendPadded(text, when->time.second(), 2, zero);
    return text;
}

QString columnText(const ResultsColumn& column, const ResultRecord& r, const QLocale& locale)
{
    switch (column.kind) {
    case ColumnKind::Date:
        return listDateText(r.Datum, locale);
    case ColumnKind::GroupedNumber:
        return locale.toString(column.number(r));
    case ColumnKind::Number:
        return QString::number(column.number(r));
    case ColumnKind::Flag:
        return column.number(r) != 0 ? QStringLiteral("Igen") : QStringLiteral("Nem");
    // Kinds that sort as text show exactly the text they are sorted by.
    default:
        return columnSortText(column, r);
    }
}

QString columnSortText(const ResultsColumn& column, const ResultRecord& r)
{
    // The row's bytes or number pointer is called unchecked, so a row of these kinds must name the
    // member its kind reads; Board needs neither.
    switch (column.kind) {
    case ColumnKind::StoredText:
        return fromCp1250(column.bytes(r));
    case ColumnKind::TypeName:
        return typeNameText(column.number(r));
    case ColumnKind::LevelName:
        return levelNameText(column.number(r));
    case ColumnKind::Board:
        return sorOszlopText(r.Header.Sor, r.Header.Oszlop);
    default:
        return {};
    }
}

} // namespace mirelda
