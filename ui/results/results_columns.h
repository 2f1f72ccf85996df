// SPDX-License-Identifier: GPL-3.0-or-later
// The results list's columns, one row each: the grid's title, width and alignment, how it sorts, its CSV text.
#pragma once

#include "files/results_file.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mirelda {

// How a column's value is shown in the grid, sorted and written into the
// CSV. Each kind reads the record member its row names; Date reads Datum
// and Board reads the header's Sor and Oszlop.
enum class ColumnKind : std::uint8_t {
    StoredText,    // a text as the file stores it; sorted in the locale's collation without regard to case
    Date,          // the list's date text, sorted by value
    GroupedNumber, // the locale's digit grouping in the grid, plain in the CSV; sorted by value
    Number,        // written plainly; sorted by value
    TypeName,      // a Tipus as its game type's name, sorted as that text
    LevelName,     // a Szint as its level's name, sorted as that text
    Board,         // rows and columns as " 7/ 7", sorted as that text
    Flag,          // a truth value: "Igen" or "Nem" in the CSV
};

// The sort key of a kind: the value itself, or the text's place in the
// locale's collation.
constexpr bool sortsAsText(ColumnKind kind)
{
    return kind == ColumnKind::StoredText || kind == ColumnKind::TypeName || kind == ColumnKind::LevelName ||
           kind == ColumnKind::Board;
}

using NumberOf = std::int32_t (*)(const ResultRecord&);
using BytesOf = QByteArrayView (*)(const ResultRecord&);

struct ResultsColumn {
    std::string_view field{};                // the table's field name, "Nev", "Datum", ...
    std::string_view title{};                // the grid's title (UTF-8); none for a field only the CSV writes
    int width = 0;                           // the designed width in pixels; 0: fits the title and characters
    int characters = 0;                      // the field's usual width in characters
    Qt::Alignment alignment = Qt::AlignLeft; // of the cells and of the title
    ColumnKind kind = ColumnKind::Number;
    std::string_view csv{}; // the column's text in the CSV header line (UTF-8)
    // The value follows from the game's settings (the header before its
    // name) and its scoring flag alone, so the CSV writes it once for
    // every game played with the same settings.
    bool fromSettings = false;
    NumberOf number = nullptr; // the member of a number, name or flag kind
    BytesOf bytes = nullptr;   // the member of a StoredText
};

namespace detail {
template <std::size_t K>
std::int32_t pontEl(const ResultRecord& r)
{
    return r.Header.PontEl[K];
}
} // namespace detail

// The list's fields in the order of the CSV line; the grid's columns, the
// rows with a title, come first and in the grid's designed order.
inline constexpr auto kResultsColumns = std::to_array<ResultsColumn>({
    {.field = "Nev",
     .title = "Név",
     .width = 190,
     .characters = 30,
     .kind = ColumnKind::StoredText,
     .csv = "Név",
     .bytes = [](const ResultRecord& r) { return r.Nev.bytes(); }},
    {.field = "Datum", .title = "Dátum", .width = 125, .characters = 20, .kind = ColumnKind::Date, .csv = "Dátum"},
    {.field = "Pont",
     .title = "Pontszám",
     .characters = 11,
     .alignment = Qt::AlignRight,
     .kind = ColumnKind::GroupedNumber,
     .csv = "Pontszám",
     .number = [](const ResultRecord& r) { return r.Pont; }},
    {.field = "Ido",
     .title = "Idő",
     .characters = 9,
     .kind = ColumnKind::StoredText,
     .csv = "Idő",
     .bytes = [](const ResultRecord& r) { return r.Ido.bytes(); }},
    {.field = "TipusNev",
     .title = "Játéktípus",
     .characters = 15,
     .alignment = Qt::AlignHCenter,
     .kind = ColumnKind::TypeName,
     .csv = "Játéktípus",
     .fromSettings = true,
     .number = [](const ResultRecord& r) { return r.Header.Tipus; }},
    {.field = "LevelNev",
     .title = "Szint",
     .width = 90,
     .characters = 20,
     .alignment = Qt::AlignHCenter,
     .kind = ColumnKind::LevelName,
     .csv = "Szint",
     .fromSettings = true,
     .number = [](const ResultRecord& r) { return r.Header.Szint; }},
    {.field = "SorOszlop",
     .title = "Tábla (s/o)",
     .characters = 5,
     .alignment = Qt::AlignHCenter,
     .kind = ColumnKind::Board,
     .csv = "Sorok_Oszlopok",
     .fromSettings = true},
    {.field = "MaxSzamjegy",
     .title = "Számrendszer",
     .characters = 11,
     .alignment = Qt::AlignHCenter,
     .csv = "Számrendszer",
     .fromSettings = true,
     .number = [](const ResultRecord& r) { return r.Header.Szamjegy; }},
    {.field = "MaxTalon",
     .title = "Talon",
     .width = 34,
     .characters = 11,
     .alignment = Qt::AlignHCenter,
     .csv = "Talon",
     .fromSettings = true,
     .number = [](const ResultRecord& r) { return r.Header.Talon; }},
    {.field = "IdoEgyseg",
     .title = "Időegység (mp)",
     .characters = 11,
     .alignment = Qt::AlignHCenter,
     .csv = "Időegység",
     .fromSettings = true,
     .number = [](const ResultRecord& r) { return r.Header.IdoEgyseg; }},
    {.field = "P1", .csv = "P1", .fromSettings = true, .number = detail::pontEl<0>},
    {.field = "P2", .csv = "P2", .fromSettings = true, .number = detail::pontEl<1>},
    {.field = "P3", .csv = "P3", .fromSettings = true, .number = detail::pontEl<2>},
    {.field = "P4", .csv = "P4", .fromSettings = true, .number = detail::pontEl<3>},
    {.field = "P5", .csv = "P5", .fromSettings = true, .number = detail::pontEl<4>},
    {.field = "P6", .csv = "P6", .fromSettings = true, .number = detail::pontEl<5>},
    {.field = "P7", .csv = "P7", .fromSettings = true, .number = detail::pontEl<6>},
    {.field = "P8", .csv = "P8", .fromSettings = true, .number = detail::pontEl<7>},
    {.field = "PontIdo",
     .csv = "Időhiba",
     .fromSettings = true,
     .number = [](const ResultRecord& r) { return r.Header.PontIdo; }},
    {.field = "PontKirak",
     .csv = "Eltüntetés_nélkül",
     .fromSettings = true,
     .number = [](const ResultRecord& r) { return r.Header.PontKirak; }},
    {.field = "PontNemKell",
     .csv = "Kihagyás",
     .fromSettings = true,
     .number = [](const ResultRecord& r) { return r.Header.PontNemKell; }},
    {.field = "SugoHiba",
     .csv = "Súgóhasználat",
     .fromSettings = true,
     .number = [](const ResultRecord& r) { return r.Header.SugoHiba; }},
    {.field = "AlapPontok",
     .kind = ColumnKind::Flag,
     .csv = "AlapPontok",
     .fromSettings = true,
     .number = [](const ResultRecord& r) { return std::int32_t{r.AlapPontok}; }},
});

namespace detail {
constexpr bool inGrid(const ResultsColumn& column)
{
    return !column.title.empty();
}
constexpr bool readsItsMember(const ResultsColumn& column)
{
    switch (column.kind) {
    case ColumnKind::StoredText:
        return column.bytes != nullptr;
    case ColumnKind::Date:
    case ColumnKind::Board:
        return true;
    default:
        return column.number != nullptr;
    }
}
} // namespace detail

// The grid shows the rows with a title, and grid column i is row i.
inline constexpr int kGridColumnCount =
    static_cast<int>(std::count_if(kResultsColumns.begin(), kResultsColumns.end(), detail::inGrid));
static_assert(std::is_partitioned(kResultsColumns.begin(), kResultsColumns.end(), detail::inGrid),
              "the grid's columns come before the fields only the CSV writes");
// Whether every row names the member its kind reads is checked by the
// columns' tests: a function's address is no constant expression in a
// sanitized build.
static_assert(std::none_of(kResultsColumns.begin(), kResultsColumns.end(),
                           [](const ResultsColumn& c) { return c.csv.empty(); }),
              "every row has its CSV text");

// The row of a field name; a name without a row does not build.
consteval int resultsColumnOf(std::string_view field)
{
    for (std::size_t i = 0; i < kResultsColumns.size(); ++i)
        if (kResultsColumns[i].field == field)
            return static_cast<int>(i);
    throw "no results column of that field";
}

// Appends value (at least 0) in decimal, filled on the left with fill to width.
void appendPadded(QString& out, int value, int width, QChar fill);

// The texts the list shows for a record, shared by the grid and the CSV export.
QString levelNameText(int szint);           // the level's name, "Egyéni" for 0
QString typeNameText(int tipus);            // trailing blanks kept
QString sorOszlopText(int sor, int oszlop); // " 7/ 7", "20/15", " 5/25"
QChar localeTimeSeparator(const QLocale& locale);
// "yyyy mmmm dd, hh:mm:ss" with the locale's month names and time separator;
// empty for a date that cannot be shown.
QString listDateText(double datum, const QLocale& locale);

// What the grid shows of the record in this column.
QString columnText(const ResultsColumn& column, const ResultRecord& record, const QLocale& locale);
// The text a column that sorts as text is sorted by; empty for the others.
QString columnSortText(const ResultsColumn& column, const ResultRecord& record);

} // namespace mirelda
