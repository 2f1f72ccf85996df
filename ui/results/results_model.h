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
#include <optional>
#include <vector>

namespace mirelda {

// Appends value (at least 0) in decimal, filled on the left with fill to width.
void appendPadded(QString& out, int value, int width, QChar fill);

// The texts the list shows for a record, shared by the grid and the CSV export.
QString levelNameText(int szint);              // "Egyéni" for 0, else the preset's name
QString typeNameText(int tipus);               // trailing blanks kept
QString sorOszlopText(int sor, int oszlop);    // " 7/ 7", "20/15", " 5/25"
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

    // Opens the table with these rows; the texts follow the default locale
    // as it is at this moment.
    void open(QVector<ResultRecord> rows);
    // Closes the table, dropping every row.
    void close();
    bool isOpen() const { return open_; }

    const ResultRecord& record(int row) const { return rows_[row]; }
    const QVector<ResultRecord>& records() const { return rows_; }
    const QLocale& locale() const { return locale_; }

    static QString fieldName(int column);      // "Nev", "Datum", "Pont", ...
    static int columnOfField(QStringView name); // -1 for a field the grid does not show
    static QString title(int column);          // "Név", "Dátum", "Pontszám", ...
    static Qt::Alignment alignment(int column);

    // Without the generic bounds check, which asks rowCount and columnCount
    // again for every index a sort makes.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Whether leftRow is listed before rightRow in a sort by column in this
    // direction: numbers and dates by value, texts in the locale's collation
    // without regard to case; rows with equal values in the table's order.
    bool rowBefore(int column, Qt::SortOrder order, int leftRow, int rightRow) const;
    static bool keysBefore(const std::vector<double>& keys, Qt::SortOrder order, int leftRow, int rightRow)
    {
        const double l = keys[static_cast<std::size_t>(leftRow)];
        const double r = keys[static_cast<std::size_t>(rightRow)];
        if (l != r)
            return order == Qt::AscendingOrder ? l < r : r < l;
        return leftRow < rightRow;
    }
    // A column's key for every row, made at its first sort: the value, the
    // date as days, or the text's collation rank. A sort compares two of
    // these numbers and never walks the records. Empty for a column the
    // grid does not have.
    const std::vector<double>& sortKeys(int column) const
    {
        // Inline: a sort asks for the keys at every comparison.
        if (column >= 0 && column < ColumnCount) {
            const std::vector<double>& keys = keys_[static_cast<std::size_t>(column)];
            if (keys.size() == static_cast<std::size_t>(rows_.size()))
                return keys;
        }
        return makeSortKeys(column);
    }
    // Every row of the table in the order a sort by column in this direction
    // lists them, whatever any filter hides.
    std::vector<int> sortedRows(int column, Qt::SortOrder order) const;

private:
    const std::vector<double>& makeSortKeys(int column) const;
    QString displayText(int column, const ResultRecord& r) const;
    QString sortText(int column, const ResultRecord& r) const;
    // Collation ranks of a text column's rows (equal texts share a rank).
    std::vector<double> textRanks(int column) const;
    QVector<ResultRecord> rows_;
    bool open_ = false;
    QLocale locale_;
    // Precomputed sort keys, one compact array per column.
    mutable std::array<std::vector<double>, ColumnCount> keys_;
};

// The filter built from the level and scoring conditions: "(Level=n)" or
// "(1=1)", " and ", "(AlapPontok)" or "(1=1)". The text is parsed, never run.
struct ResultsFilter {
    std::optional<int> level;  // listed only at this level
    bool defaultOnly = false;  // listed only when played with the default scoring
};
std::optional<ResultsFilter> parseResultsFilter(QStringView text);

class ResultsProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ResultsProxy(ResultsModel* source, QObject* parent = nullptr);

    // Takes effect at once when the text differs from the one in force; a
    // text that is not a valid filter lists nothing. Returns true on a change.
    bool setFilterText(const QString& text);
    const QString& filterText() const { return filterText_; }

    int sourceRow(int proxyRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const ResultsModel* source_;
    QString filterText_;
    std::optional<ResultsFilter> filter_; // nullopt: the text was not a filter
};

} // namespace mirelda
