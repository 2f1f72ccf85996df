// SPDX-License-Identifier: GPL-3.0-or-later
// The results table mJatek: won games as rows, and the proxy that narrows and sorts them.
#pragma once

#include "files/results_file.h"
#include "ui/results/results_columns.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QAbstractProxyModel>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringView>
#include <QVector>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace mirelda {

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid's columns are the titled rows of kResultsColumns, in their
    // order; these are the ones the code names. The scoring fields live in
    // the records and are read through record().
    enum Column : int {
        ColNev = resultsColumnOf("Nev"),
        ColDatum = resultsColumnOf("Datum"),
        ColPont = resultsColumnOf("Pont"),
        ColIdo = resultsColumnOf("Ido"),
        ColTipusNev = resultsColumnOf("TipusNev"),
        ColLevelNev = resultsColumnOf("LevelNev"),
        ColSorOszlop = resultsColumnOf("SorOszlop"),
        ColMaxSzamjegy = resultsColumnOf("MaxSzamjegy"),
        ColMaxTalon = resultsColumnOf("MaxTalon"),
        ColIdoEgyseg = resultsColumnOf("IdoEgyseg"),
    };
    static constexpr int ColumnCount = kGridColumnCount;
    // The raw value a column sorts by (number, date as days, or text).
    static constexpr int SortRole = Qt::UserRole + 1;
    // True when the row's game was played with the default scoring.
    static constexpr int AlapPontokRole = Qt::UserRole + 2;

    explicit ResultsModel(QObject* parent = nullptr);

    // Opens the table with these rows, listed in the order of the sort in
    // force; the texts follow the default locale as it is at this moment.
    // facts, when given, are the rows' own (one each, as a long list's
    // reader makes them), and the rows are not walked for them again.
    void open(QVector<ResultRecord> rows, RecordFactsList facts = {});
    // Closes the table, dropping every row but keeping their memory for the
    // next opening; the sort stays in force.
    void close();
    // The memory of the rows a closed table dropped, for the next read to
    // fill (empty while the table is open).
    QVector<ResultRecord> takeRoom() { return open_ ? QVector<ResultRecord>{} : std::exchange(rows_, {}); }
    bool isOpen() const { return open_; }

    // The table's rows in its sort order: row 0 is the first listed.
    const ResultRecord& record(int row) const { return rows_[order_[static_cast<std::size_t>(row)]]; }
    // Where a listed row's record sits in records().
    int recordIndex(int row) const { return order_[static_cast<std::size_t>(row)]; }
    // The records as they were read, in the file's order.
    const QVector<ResultRecord>& records() const { return rows_; }
    // Their facts, one each, in the same order: what the filter asks of a
    // record, kept compact so that narrowing 100 000 rows never walks them.
    const RecordFactsList& facts() const { return facts_; }
    const QLocale& locale() const { return locale_; }

    static QString fieldName(int column);       // "Nev", "Datum", "Pont", ...
    static int columnOfField(QStringView name); // -1 for a field the grid does not show
    static QString title(int column);           // "Név", "Dátum", "Pontszám", ...
    static Qt::Alignment alignment(int column);
    // The grid column's row of kResultsColumns; column is 0 .. ColumnCount - 1.
    static const ResultsColumn& columnInfo(int column) { return kResultsColumns[static_cast<std::size_t>(column)]; }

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
    // A column's keys for every record, in the file's order, made at its
    // first sort and kept until the table closes.
    const std::vector<std::uint64_t>& sortKeys(int column) const;
    void readRecordFacts(RecordFactsList given);
    QVector<ResultRecord> rows_;
    void setOrder(std::vector<int> order);
    std::vector<int> order_; // listed row -> index into rows_
    RecordFactsList facts_;  // by index into rows_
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
// The table's rows change only by a reset or a new order; the listed rows
// are then found again in one pass over compact facts, and the indexes held
// elsewhere (the selection's) follow their records.
class ResultsProxy : public QAbstractProxyModel {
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

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

    // What colour alone shows, said for a screen reader: a score not made
    // with the default scoring, and the sorted column with its direction.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool accepts(const RecordFacts& facts) const;
    // The listed rows found again from the table and the filter.
    void relist();
    // Held indexes noted before the rows move, by the table's rows they show.
    void noteHeldIndexes();
    // And moved to where those rows are listed now (or dropped).
    void moveHeldIndexes();

    ResultsModel* source_;
    QString filterText_;
    std::optional<ResultsFilter> filter_; // nullopt: the text was not a filter
    // The table's row -> listed row, or -1; made at the first look after
    // the rows were listed again, as an opening asks for none.
    const std::vector<int>& listedAt() const;

    std::vector<int> listed_; // listed row -> the table's row
    mutable std::vector<int> listedAt_;
    mutable bool listedAtMade_ = false;
    QModelIndexList heldBefore_;
    std::vector<QPersistentModelIndex> heldRows_;
};

} // namespace mirelda
