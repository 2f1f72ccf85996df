// The results table and its filter/sort proxy: raw values for sorting, formatted texts for showing.
#include "ui/results/results_model.h"

#include "engine/MrdConst.h"
#include "files/delphi_date.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace mirelda {

namespace {

QString fromUtf8View(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <std::size_t N>
std::array<QString, N> utf8Table(const std::array<std::string_view, N>& texts)
{
    std::array<QString, N> table;
    for (std::size_t i = 0; i < N; ++i)
        table[i] = fromUtf8View(texts[i]);
    return table;
}

// A damaged date must still give a strict ordering.
double dateKey(double datum)
{
    return std::isnan(datum) ? -std::numeric_limits<double>::infinity() : datum;
}

bool isTextColumn(int column)
{
    switch (column) {
    case ResultsModel::ColNev:
    case ResultsModel::ColIdo:
    case ResultsModel::ColTipusNev:
    case ResultsModel::ColLevelNev:
    case ResultsModel::ColSorOszlop:
        return true;
    default:
        return false;
    }
}

struct ColumnInfo {
    const char* field;
    const char* title; // UTF-8
    Qt::Alignment alignment;
};

constexpr std::array<ColumnInfo, ResultsModel::ColumnCount> kColumns{{
    {"Nev", "Név", Qt::AlignLeft},
    {"Datum", "Dátum", Qt::AlignLeft},
    {"Pont", "Pontszám", Qt::AlignRight},
    {"Ido", "Idő", Qt::AlignLeft},
    {"TipusNev", "Játéktípus", Qt::AlignHCenter},
    {"LevelNev", "Szint", Qt::AlignHCenter},
    {"SorOszlop", "Tábla (s/o)", Qt::AlignHCenter},
    {"MaxSzamjegy", "Számrendszer", Qt::AlignHCenter},
    {"MaxTalon", "Talon", Qt::AlignHCenter},
    {"IdoEgyseg", "Időegység (mp)", Qt::AlignHCenter},
}};

bool validColumn(int column)
{
    return column >= 0 && column < ResultsModel::ColumnCount;
}

} // namespace

void appendPadded(QString& out, int value, int width, QChar fill)
{
    char digits[16];
    int count = 0;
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
    static const std::array<QString, 6> names = [] {
        std::array<QString, 6> table;
        table[0] = fromUtf8View(LevelNames[0]);
        for (int level = 1; level <= 5; ++level)
            table[static_cast<std::size_t>(level)] = fromUtf8View(levelPreset(level).name);
        return table;
    }();
    if (szint < 0 || szint >= static_cast<int>(names.size()))
        return {};
    return names[static_cast<std::size_t>(szint)];
}

QString typeNameText(int tipus)
{
    static const std::array<QString, 7> names = utf8Table(GameTypeNames);
    if (tipus < 0 || tipus >= static_cast<int>(names.size()))
        return {};
    return names[static_cast<std::size_t>(tipus)];
}

QString sorOszlopText(int sor, int oszlop)
{
    QString text;
    text.reserve(5);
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
    if (i < format.size() && !format.at(i).isLetterOrNumber() && format.at(i) != QLatin1Char('\'')
        && !format.at(i).isSpace())
        return format.at(i);
    return QLatin1Char(':');
}

QString listDateText(double datum, const QLocale& locale)
{
    const std::optional<DateParts> when = delphiDateParts(datum);
    if (!when)
        return {};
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

ResultsModel::ResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ResultsModel::open(QVector<ResultRecord> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    open_ = true;
    locale_ = QLocale();
    for (auto& k : keys_)
        k.clear();
    endResetModel();
}

void ResultsModel::close()
{
    beginResetModel();
    rows_ = {};
    open_ = false;
    for (auto& k : keys_)
        k = {};
    endResetModel();
}

QString ResultsModel::fieldName(int column)
{
    return validColumn(column) ? QString::fromLatin1(kColumns[static_cast<std::size_t>(column)].field)
                               : QString();
}

int ResultsModel::columnOfField(QStringView name)
{
    for (int c = 0; c < ColumnCount; ++c) {
        if (name == QLatin1String(kColumns[static_cast<std::size_t>(c)].field))
            return c;
    }
    return -1;
}

QString ResultsModel::title(int column)
{
    return validColumn(column) ? QString::fromUtf8(kColumns[static_cast<std::size_t>(column)].title)
                               : QString();
}

Qt::Alignment ResultsModel::alignment(int column)
{
    return validColumn(column) ? kColumns[static_cast<std::size_t>(column)].alignment : Qt::AlignLeft;
}

QModelIndex ResultsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rows_.size() || !validColumn(column))
        return {};
    return createIndex(row, column);
}

int ResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const
{
    // The columns stay while the table is closed, so the grid keeps its layout.
    return parent.isValid() ? 0 : ColumnCount;
}

QString ResultsModel::displayText(int column, const ResultRecord& r) const
{
    switch (column) {
    case ColDatum: return listDateText(r.Datum, locale_);
    case ColPont: return locale_.toString(r.Pont);
    case ColMaxSzamjegy: return QString::number(r.Header.Szamjegy);
    case ColMaxTalon: return QString::number(r.Header.Talon);
    case ColIdoEgyseg: return QString::number(r.Header.IdoEgyseg);
    default: return sortText(column, r);
    }
}

QString ResultsModel::sortText(int column, const ResultRecord& r) const
{
    switch (column) {
    case ColNev: return r.Nev;
    case ColIdo: return r.Ido;
    case ColTipusNev: return typeNameText(r.Header.Tipus);
    case ColLevelNev: return levelNameText(r.Header.Szint);
    case ColSorOszlop: return sorOszlopText(r.Header.Sor, r.Header.Oszlop);
    default: return {};
    }
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size() || !validColumn(index.column()))
        return {};
    const ResultRecord& r = rows_[index.row()];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(column, r);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(column) | Qt::AlignVCenter);
    case AlapPontokRole:
        return r.AlapPontok;
    case SortRole:
        switch (column) {
        case ColDatum: return r.Datum;
        case ColPont: return r.Pont;
        case ColMaxSzamjegy: return r.Header.Szamjegy;
        case ColMaxTalon: return r.Header.Talon;
        case ColIdoEgyseg: return r.Header.IdoEgyseg;
        default: return sortText(column, r);
        }
    default:
        return {};
    }
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !validColumn(section))
        return {};
    if (role == Qt::DisplayRole)
        return title(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(section) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

std::vector<double> ResultsModel::textRanks(int column) const
{
    const auto n = static_cast<std::size_t>(rows_.size());
    // Collation keys only for the distinct texts: names, types and sizes
    // repeat. The texts are case-folded first: the C locale's collator
    // ignores the case setting and would sort every lower-case text after
    // "Z", so case must not reach it in any locale.
    QHash<QString, int> ids;
    QStringList distinct;
    std::vector<int> rowIds(n);
    for (std::size_t i = 0; i < n; ++i) {
        QString text = sortText(column, rows_[static_cast<qsizetype>(i)]).toCaseFolded();
        auto it = ids.constFind(text);
        if (it == ids.constEnd()) {
            it = ids.insert(text, static_cast<int>(distinct.size()));
            distinct.push_back(std::move(text));
        }
        rowIds[i] = *it;
    }

    QCollator collator(locale_);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<std::size_t>(distinct.size()));
    for (const QString& text : distinct)
        keys.push_back(collator.sortKey(text));

    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&keys](int a, int b) {
        return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
    });
    std::vector<int> distinctRank(keys.size());
    int rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto cur = static_cast<std::size_t>(order[i]);
        if (i > 0 && keys[static_cast<std::size_t>(order[i - 1])].compare(keys[cur]) != 0)
            ++rank;
        distinctRank[cur] = rank;
    }

    std::vector<double> ranks(n);
    for (std::size_t i = 0; i < n; ++i)
        ranks[i] = distinctRank[static_cast<std::size_t>(rowIds[i])];
    return ranks;
}

const std::vector<double>& ResultsModel::makeSortKeys(int column) const
{
    static const std::vector<double> none;
    if (!validColumn(column))
        return none;
    std::vector<double>& keys = keys_[static_cast<std::size_t>(column)];
    const auto n = static_cast<std::size_t>(rows_.size());
    if (keys.size() == n)
        return keys;
    if (isTextColumn(column)) {
        keys = textRanks(column);
        return keys;
    }
    keys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ResultRecord& r = rows_[static_cast<qsizetype>(i)];
        switch (column) {
        case ColDatum: keys[i] = dateKey(r.Datum); break;
        case ColPont: keys[i] = r.Pont; break;
        case ColMaxSzamjegy: keys[i] = r.Header.Szamjegy; break;
        case ColMaxTalon: keys[i] = r.Header.Talon; break;
        case ColIdoEgyseg: keys[i] = r.Header.IdoEgyseg; break;
        default: keys[i] = 0; break;
        }
    }
    return keys;
}

bool ResultsModel::rowBefore(int column, Qt::SortOrder order, int leftRow, int rightRow) const
{
    if (!validColumn(column))
        return leftRow < rightRow;
    return keysBefore(sortKeys(column), order, leftRow, rightRow);
}

std::vector<int> ResultsModel::sortedRows(int column, Qt::SortOrder order) const
{
    std::vector<int> rows(static_cast<std::size_t>(rows_.size()));
    std::iota(rows.begin(), rows.end(), 0);
    if (!validColumn(column))
        return rows;
    const std::vector<double>& keys = sortKeys(column);
    std::sort(rows.begin(), rows.end(), [&keys, order](int a, int b) { return keysBefore(keys, order, a, b); });
    return rows;
}

std::optional<ResultsFilter> parseResultsFilter(QStringView text)
{
    ResultsFilter filter;
    const QLatin1String levelPrefix("(Level=");
    for (QStringView part : text.tokenize(QLatin1String(" and "))) {
        if (part == QLatin1String("(1=1)"))
            continue;
        if (part == QLatin1String("(AlapPontok)")) {
            filter.defaultOnly = true;
            continue;
        }
        if (!part.startsWith(levelPrefix) || !part.endsWith(QLatin1Char(')')))
            return std::nullopt;
        bool ok = false;
        const int level = part.sliced(levelPrefix.size(), part.size() - levelPrefix.size() - 1).toInt(&ok);
        if (!ok || (filter.level && *filter.level != level))
            return std::nullopt;
        filter.level = level;
    }
    return filter;
}

ResultsProxy::ResultsProxy(ResultsModel* source, QObject* parent)
    : QSortFilterProxyModel(parent),
      source_(source),
      filterText_(QStringLiteral("(1=1) and (1=1)")),
      filter_(ResultsFilter{})
{
    setSourceModel(source);
    setSortRole(ResultsModel::SortRole);
}

bool ResultsProxy::setFilterText(const QString& text)
{
    if (text == filterText_)
        return false;
    filterText_ = text;
    filter_ = parseResultsFilter(text);
    // Rebuilt in one pass: patching the mapping row range by row range costs
    // far more when most rows come or go.
    invalidate();
    return true;
}

int ResultsProxy::sourceRow(int proxyRow) const
{
    return mapToSource(index(proxyRow, 0)).row();
}

bool ResultsProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!filter_)
        return false;
    const ResultRecord& r = source_->record(sourceRow);
    if (filter_->level && r.Header.Szint != *filter_->level)
        return false;
    return !filter_->defaultOnly || r.AlapPontok;
}

bool ResultsProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (!validColumn(left.column()))
        return left.row() < right.row();
    const std::vector<double>& keys = source_->sortKeys(left.column());
    // A descending sort asks lessThan(right, left) for "left comes first".
    if (sortOrder() == Qt::AscendingOrder)
        return ResultsModel::keysBefore(keys, Qt::AscendingOrder, left.row(), right.row());
    return ResultsModel::keysBefore(keys, Qt::DescendingOrder, right.row(), left.row());
}

} // namespace mirelda
