// SPDX-License-Identifier: GPL-3.0-or-later
// The results table mJatek: won games as rows, and the proxy that narrows and sorts them.
#pragma once

#include "files/results_file.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringView>
#include <QVector>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace mirelda {

// Appends value (at least 0) in decimal, filled on the left with fill to width.
void appendPadded(QString& out, int value, int width, QChar fill);

// The texts the list shows for a record, shared by the grid and the CSV export.
QString levelNameText(int szint);           // "Egyéni" for 0, else the preset's name
QString typeNameText(int tipus);            // trailing blanks kept
QString sorOszlopText(int sor, int oszlop); // " 7/ 7", "20/15", " 5/25"
QChar localeTimeSeparator(const QLocale& locale);
// "yyyy mmmm dd, hh:mm:ss" with the locale's month names and time separator;
// empty for a date that cannot be shown.
QString listDateText(double datum, const QLocale& locale);

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid's columns in their designed order; the scoring fields live in
    // the records and are read through record().
    enum Column {
        ColNev,
        ColDatum,
        ColPont,
        ColIdo,
        ColTipusNev,
        ColLevelNev,
        ColSorOszlop,
        ColMaxSzamjegy,
        ColMaxTalon,
        ColIdoEgyseg,
        ColumnCount
    };
    // The raw value a column sorts by (number, date as days, or text).
    static constexpr int SortRole = Qt::UserRole + 1;
    // True when the row's game was played with the default scoring.
    static constexpr int AlapPontokRole = Qt::UserRole + 2;

    explicit ResultsModel(QObject* parent = nullptr);

    // Opens the table with these rows, listed in the order of the sort in
    // force; the texts follow the default locale as it is at this moment.
    void open(QVector<ResultRecord> rows);
    // Closes the table, dropping every row; the sort stays in force.
    void close();
    bool isOpen() const { return open_; }

    // The table's rows in its sort order: row 0 is the first listed.
    const ResultRecord& record(int row) const { return rows_[order_[static_cast<std::size_t>(row)]]; }
    // What the filter asks of a listed row, kept compact so that narrowing
    // 100 000 rows never walks the records.
    std::int32_t level(int row) const { return recordLevel_[static_cast<std::size_t>(recordIndex(row))]; }
    bool defaultScoring(int row) const { return recordAlap_[static_cast<std::size_t>(recordIndex(row))] != 0; }
    // Where a listed row's record sits in records().
    int recordIndex(int row) const { return order_[static_cast<std::size_t>(row)]; }
    // The records as they were read, in the file's order.
    const QVector<ResultRecord>& records() const { return rows_; }
    const QLocale& locale() const { return locale_; }

    static QString fieldName(int column);       // "Nev", "Datum", "Pont", ...
    static int columnOfField(QStringView name); // -1 for a field the grid does not show
    static QString title(int column);           // "Név", "Dátum", "Pontszám", ...
    static Qt::Alignment alignment(int column);

    // Without the generic bounds check, which asks rowCount and columnCount
    // again for every index a sort makes.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Lists the rows sorted by column in this direction: numbers and dates
    // by value, texts in the locale's collation without regard to case;
    // rows with equal values in the file's order. A column the grid does
    // not have lists them in the file's order. Kept for the next opening.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // Indexes into records() in the order a sort by column in this direction
    // lists them.
    std::vector<int> sortedRows(int column, Qt::SortOrder order) const;

private:
    // A column's key for every record, in the file's order, made at its
    // first sort: unsigned numbers whose order is the column's ascending
    // order (the value, the date, or the text's collation rank).
    const std::vector<std::uint64_t>& sortKeys(int column) const;
    std::vector<std::uint64_t> textRanks(int column) const;
    void readRecordFacts();
    QString displayText(int column, const ResultRecord& r) const;
    QString sortText(int column, const ResultRecord& r) const;
    QVector<ResultRecord> rows_;
    void setOrder(std::vector<int> order);
    std::vector<int> order_;                // listed row -> index into rows_
    std::vector<std::int32_t> recordLevel_; // by index into rows_
    std::vector<std::uint8_t> recordAlap_;
    bool open_ = false;
    QLocale locale_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    mutable std::array<std::vector<std::uint64_t>, ColumnCount> keys_;
};

// The filter built from the level and scoring conditions: "(Level=n)" or
// "(1=1)", " and ", "(AlapPontok)" or "(1=1)". The text is parsed, never run.
struct ResultsFilter {
    std::optional<int> level; // listed only at this level
    bool defaultOnly = false; // listed only when played with the default scoring
};
std::optional<ResultsFilter> parseResultsFilter(QStringView text);

// The listed rows: mJatek narrowed by the filter. The order is the table's
// own (ResultsModel::sort), so a sort or a filter change never sorts here.
class ResultsProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ResultsProxy(ResultsModel* source, QObject* parent = nullptr);

    // Takes effect at once when the text differs from the one in force; a
    // text that is not a valid filter lists nothing. Returns true on a change.
    bool setFilterText(const QString& text);
    const QString& filterText() const { return filterText_; }

    // Sorts the table underneath; the proxy keeps its order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return source_->sortColumn(); }
    Qt::SortOrder sortOrder() const { return source_->sortOrder(); }

    // Where the record of a listed row sits in the table's records().
    int recordIndex(int proxyRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    ResultsModel* source_;
    QString filterText_;
    std::optional<ResultsFilter> filter_; // nullopt: the text was not a filter
};

} // namespace mirelda
