// SPDX-License-Identifier: GPL-3.0-or-later
// The results list's sort: each column's keys over the records, and a stable radix sort by them.
#pragma once

#include "files/results_file.h"
#include "ui/results/results_columns.h"

#include <QLocale>
#include <QVector>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace mirelda {

// Signed values in unsigned order.
inline std::uint64_t intSortKey(std::int32_t value)
{
    return static_cast<std::uint32_t>(value) ^ 0x8000'0000u;
}

// A date's bits in the order of its value; a damaged date sorts first.
inline std::uint64_t dateSortKey(double datum)
{
    const double value = std::isnan(datum) ? -std::numeric_limits<double>::infinity() : datum;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// The key of one record in a column that sorts by value (not as text): an
// unsigned number whose order is the value's. Inline, as opening the list
// makes it for every record while it reads them.
inline std::uint64_t valueSortKey(const ResultsColumn& column, const ResultRecord& record)
{
    if (column.kind == ColumnKind::Date)
        return dateSortKey(record.Datum);
    return column.number ? intSortKey(column.number(record)) : 0;
}

// A column's key for every record, in the records' order: unsigned numbers
// whose order is the column's ascending order (the value, or the text's
// rank in the locale's collation without regard to case, equal texts
// sharing a rank).
std::vector<std::uint64_t> columnSortKeys(const QVector<ResultRecord>& records, const ResultsColumn& column,
                                          const QLocale& locale);

// The indexes 0 .. keys.size() - 1 ordered by their keys in this direction;
// equal keys keep the order of their indexes.
std::vector<int> orderByKeys(const std::vector<std::uint64_t>& keys, bool descending);

// Indexes into records in the order a sort by column in this direction
// lists them, equal values in the records' order.
std::vector<int> sortRecords(const QVector<ResultRecord>& records, const ResultsColumn& column, Qt::SortOrder order,
                             const QLocale& locale);

} // namespace mirelda
