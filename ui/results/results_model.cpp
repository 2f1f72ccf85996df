// SPDX-License-Identifier: GPL-3.0-or-later
// The results table and its filter/sort proxy: raw values for sorting, formatted texts for showing.
#include "ui/results/results_model.h"
#include "ui/common/utf8_text.h"

#include "engine/MrdConst.h"
#include "files/delphi_date.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>

namespace mirelda {

namespace {

template <std::size_t N>
std::array<QString, N> utf8Table(const std::array<std::string_view, N>& texts)
{
    std::array<QString, N> table;
    for (std::size_t i = 0; i < N; ++i)
        table[i] = utf8Text(texts[i]);
    return table;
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
        table[0] = utf8Text(LevelNames[0]);
        for (int level = 1; level <= 5; ++level)
            table[static_cast<std::size_t>(level)] = utf8Text(levelPreset(level).name);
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
    order_.clear(); // the order of the rows before
    open_ = true;
    locale_ = QLocale();
    for (auto& k : keys_)
        k.clear();
    readRecordFacts();
    setOrder(sortedRows(sortColumn_, sortOrder_));
    endResetModel();
}

void ResultsModel::close()
{
    beginResetModel();
    rows_ = {};
    recordLevel_ = {};
    recordAlap_ = {};
    setOrder({});
    open_ = false;
    for (auto& k : keys_)
        k = {};
    endResetModel();
}

QString ResultsModel::fieldName(int column)
{
    return validColumn(column) ? QString::fromLatin1(kColumns[static_cast<std::size_t>(column)].field) : QString();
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
    return validColumn(column) ? QString::fromUtf8(kColumns[static_cast<std::size_t>(column)].title) : QString();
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
    case ColDatum:
        return listDateText(r.Datum, locale_);
    case ColPont:
        return locale_.toString(r.Pont);
    case ColMaxSzamjegy:
        return QString::number(r.Header.Szamjegy);
    case ColMaxTalon:
        return QString::number(r.Header.Talon);
    case ColIdoEgyseg:
        return QString::number(r.Header.IdoEgyseg);
    default:
        return sortText(column, r);
    }
}

QString ResultsModel::sortText(int column, const ResultRecord& r) const
{
    switch (column) {
    case ColNev:
        return r.Nev.text();
    case ColIdo:
        return r.Ido.text();
    case ColTipusNev:
        return typeNameText(r.Header.Tipus);
    case ColLevelNev:
        return levelNameText(r.Header.Szint);
    case ColSorOszlop:
        return sorOszlopText(r.Header.Sor, r.Header.Oszlop);
    default:
        return {};
    }
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size() || !validColumn(index.column()))
        return {};
    const ResultRecord& r = record(index.row());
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
        case ColDatum:
            return r.Datum;
        case ColPont:
            return r.Pont;
        case ColMaxSzamjegy:
            return r.Header.Szamjegy;
        case ColMaxTalon:
            return r.Header.Talon;
        case ColIdoEgyseg:
            return r.Header.IdoEgyseg;
        default:
            return sortText(column, r);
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

namespace {

// Ranks of texts in the order of their sort keys; equal keys share a rank.
std::vector<std::uint64_t> collatedRanks(const QStringList& texts, const QCollator& collator)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        keys.push_back(collator.sortKey(text.toCaseFolded()));
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&keys](int a, int b) {
        return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
    });
    std::vector<std::uint64_t> ranks(keys.size());
    std::uint64_t rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto cur = static_cast<std::size_t>(order[i]);
        if (i > 0 && keys[static_cast<std::size_t>(order[i - 1])].compare(keys[cur]) != 0)
            ++rank;
        ranks[cur] = rank;
    }
    return ranks;
}

// The characters of a time as the list stores it.
constexpr std::string_view kTimeCharacters = " 0123456789:";

// Texts made only of blanks, digits and colons (the times, nearly always) in
// the collator's own order of those characters. Each of them has a weight of
// its own, so the collator compares two such texts character by character,
// a shorter one first where it is the other's beginning: ordering by the
// characters' places gives its order without a sort key per text, which for
// 100 000 games is some 14 000 keys. nullopt where a text holds any other
// character or two of the characters weigh the same.
std::optional<std::vector<std::uint64_t>> plainTextRanks(const QStringList& texts, const QCollator& collator)
{
    std::array<int, 128> place{};
    place.fill(-1);
    QStringList alphabet;
    for (const char c : kTimeCharacters)
        alphabet.push_back(QString(QLatin1Char(c)));
    const std::vector<std::uint64_t> weights = collatedRanks(alphabet, collator);
    for (std::size_t i = 0; i < kTimeCharacters.size(); ++i)
        place[static_cast<unsigned char>(kTimeCharacters[i])] = static_cast<int>(weights[i]);
    std::vector<std::uint64_t> distinctWeights(weights);
    std::sort(distinctWeights.begin(), distinctWeights.end());
    if (std::adjacent_find(distinctWeights.begin(), distinctWeights.end()) != distinctWeights.end())
        return std::nullopt;

    // Each text spelled as its characters' places, 'A' the lightest.
    std::vector<std::string> spelled;
    spelled.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts) {
        std::string places;
        places.reserve(static_cast<std::size_t>(text.size()));
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= place.size() || place[u] < 0)
                return std::nullopt;
            places.push_back(static_cast<char>('A' + place[u]));
        }
        spelled.push_back(std::move(places));
    }
    std::vector<int> order(spelled.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&spelled](int a, int b) {
        return spelled[static_cast<std::size_t>(a)] < spelled[static_cast<std::size_t>(b)];
    });
    std::vector<std::uint64_t> ranks(spelled.size());
    std::uint64_t rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto cur = static_cast<std::size_t>(order[i]);
        if (i > 0 && spelled[static_cast<std::size_t>(order[i - 1])] != spelled[cur])
            ++rank;
        ranks[cur] = rank;
    }
    return ranks;
}

} // namespace

std::vector<std::uint64_t> ResultsModel::textRanks(int column) const
{
    const auto n = static_cast<std::size_t>(rows_.size());
    // Collation keys only for the distinct texts: names, types and sizes
    // repeat. Texts are told apart by what they are made of (the stored
    // bytes of a name or a time, which decode one to one, or the numbers
    // behind the others) and case-folded only once each: the C locale's
    // collator ignores the case setting and would sort every lower-case
    // text after "Z", so case must not reach it in any locale.
    QStringList distinct;
    std::vector<int> rowIds(n);
    const auto collect = [&](auto sourceOf) {
        QHash<decltype(sourceOf(rows_.front())), int> ids;
        for (std::size_t i = 0; i < n; ++i) {
            const ResultRecord& r = rows_[static_cast<qsizetype>(i)];
            auto it = ids.constFind(sourceOf(r));
            if (it == ids.constEnd()) {
                it = ids.insert(sourceOf(r), static_cast<int>(distinct.size()));
                distinct.push_back(sortText(column, r));
            }
            rowIds[i] = *it;
        }
    };
    if (n == 0)
        return {};
    if (column == ColNev)
        collect([](const ResultRecord& r) { return r.Nev.bytes(); });
    else if (column == ColIdo)
        collect([](const ResultRecord& r) { return r.Ido.bytes(); });
    else if (column == ColTipusNev)
        collect([](const ResultRecord& r) { return quint64{static_cast<std::uint32_t>(r.Header.Tipus)}; });
    else if (column == ColLevelNev)
        collect([](const ResultRecord& r) { return quint64{static_cast<std::uint32_t>(r.Header.Szint)}; });
    else
        collect([](const ResultRecord& r) {
            return quint64{static_cast<std::uint32_t>(r.Header.Sor)} << 32 |
                   static_cast<std::uint32_t>(r.Header.Oszlop);
        });

    QCollator collator(locale_);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::optional<std::vector<std::uint64_t>> plain = plainTextRanks(distinct, collator);
    const std::vector<std::uint64_t> distinctRank = plain ? std::move(*plain) : collatedRanks(distinct, collator);

    std::vector<std::uint64_t> ranks(n);
    for (std::size_t i = 0; i < n; ++i)
        ranks[i] = distinctRank[static_cast<std::size_t>(rowIds[i])];
    return ranks;
}

namespace {

// Signed values in unsigned order.
std::uint64_t intKey(std::int32_t value)
{
    return static_cast<std::uint32_t>(value) ^ 0x8000'0000u;
}

// A date's bits in the order of its value; a damaged date sorts first.
std::uint64_t dateKey(double datum)
{
    const double value = std::isnan(datum) ? -std::numeric_limits<double>::infinity() : datum;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// The key of a column that holds a number or a date.
std::uint64_t numberKey(int column, const ResultRecord& r)
{
    switch (column) {
    case ResultsModel::ColDatum:
        return dateKey(r.Datum);
    case ResultsModel::ColPont:
        return intKey(r.Pont);
    case ResultsModel::ColMaxSzamjegy:
        return intKey(r.Header.Szamjegy);
    case ResultsModel::ColMaxTalon:
        return intKey(r.Header.Talon);
    case ResultsModel::ColIdoEgyseg:
        return intKey(r.Header.IdoEgyseg);
    default:
        return 0;
    }
}

// A stable sort of rows by their keys, least significant 16 bits first;
// passes over bits that every key shares are skipped. Linear in the rows,
// where a comparison sort of 100 000 rows takes many times longer.
void radixSort(std::vector<int>& rows, const std::vector<std::uint64_t>& keys, bool descending)
{
    constexpr int kBits = 16;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    const std::uint64_t flip = descending ? ~std::uint64_t{0} : 0;
    // A short list is sorted sooner than the bucket counts are cleared.
    if (rows.size() < kBuckets / 64) {
        std::stable_sort(rows.begin(), rows.end(), [&keys, flip](int a, int b) {
            return (keys[static_cast<std::size_t>(a)] ^ flip) < (keys[static_cast<std::size_t>(b)] ^ flip);
        });
        return;
    }
    // The bits in which some key differs from the first: a digit without
    // any of them would leave the order as it is.
    std::uint64_t differing = 0;
    for (const std::uint64_t key : keys)
        differing |= key ^ keys.front();
    std::vector<int> spare(rows.size());
    std::vector<std::uint32_t> counts(kBuckets);
    for (int shift = 0; shift < 64; shift += kBits) {
        if (((differing >> shift) & (kBuckets - 1)) == 0)
            continue;
        std::fill(counts.begin(), counts.end(), 0u);
        for (const int row : rows)
            ++counts[((keys[static_cast<std::size_t>(row)] ^ flip) >> shift) & (kBuckets - 1)];
        std::uint32_t start = 0;
        for (std::uint32_t& c : counts)
            start += std::exchange(c, start);
        for (const int row : rows)
            spare[counts[((keys[static_cast<std::size_t>(row)] ^ flip) >> shift) & (kBuckets - 1)]++] = row;
        rows.swap(spare);
    }
}

} // namespace

const std::vector<std::uint64_t>& ResultsModel::sortKeys(int column) const
{
    std::vector<std::uint64_t>& keys = keys_[static_cast<std::size_t>(column)];
    const auto n = static_cast<std::size_t>(rows_.size());
    if (keys.size() == n)
        return keys;
    if (isTextColumn(column)) {
        keys = textRanks(column);
        return keys;
    }
    keys.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = numberKey(column, rows_[static_cast<qsizetype>(i)]);
    return keys;
}

void ResultsModel::readRecordFacts()
{
    // Read once in the file's order, with the keys of the number column
    // the list is sorted by: the filter and that sort then never walk the
    // records again.
    const auto n = static_cast<std::size_t>(rows_.size());
    recordLevel_.resize(n);
    recordAlap_.resize(n);
    const bool byNumber = validColumn(sortColumn_) && !isTextColumn(sortColumn_);
    std::uint64_t* keys = nullptr;
    if (byNumber) {
        keys_[static_cast<std::size_t>(sortColumn_)].resize(n);
        keys = keys_[static_cast<std::size_t>(sortColumn_)].data();
    }
    for (std::size_t i = 0; i < n; ++i) {
        const ResultRecord& r = rows_[static_cast<qsizetype>(i)];
        recordLevel_[i] = r.Header.Szint;
        recordAlap_[i] = r.AlapPontok ? 1 : 0;
        if (keys)
            keys[i] = numberKey(sortColumn_, r);
    }
}

std::vector<int> ResultsModel::sortedRows(int column, Qt::SortOrder order) const
{
    if (open_ && column == sortColumn_ && order == sortOrder_ &&
        order_.size() == static_cast<std::size_t>(rows_.size()))
        return order_;
    std::vector<int> rows(static_cast<std::size_t>(rows_.size()));
    std::iota(rows.begin(), rows.end(), 0);
    if (validColumn(column))
        radixSort(rows, sortKeys(column), order == Qt::DescendingOrder);
    return rows;
}

void ResultsModel::sort(int column, Qt::SortOrder order)
{
    if (!open_) {
        sortColumn_ = column;
        sortOrder_ = order;
        return;
    }
    const QList<QPersistentModelIndex> noParents;
    emit layoutAboutToBeChanged(noParents, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newOrder = sortedRows(column, order);
    sortColumn_ = column;
    sortOrder_ = order;
    // Indexes held elsewhere (the selection, the proxy's) follow their records.
    const QModelIndexList before = persistentIndexList();
    if (!before.isEmpty()) {
        std::vector<int> listedAt(newOrder.size());
        for (std::size_t i = 0; i < newOrder.size(); ++i)
            listedAt[static_cast<std::size_t>(newOrder[i])] = static_cast<int>(i);
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& old : before) {
            const int record = order_[static_cast<std::size_t>(old.row())];
            after.push_back(index(listedAt[static_cast<std::size_t>(record)], old.column()));
        }
        changePersistentIndexList(before, after);
    }
    setOrder(std::move(newOrder));
    emit layoutChanged(noParents, QAbstractItemModel::VerticalSortHint);
}

void ResultsModel::setOrder(std::vector<int> order)
{
    order_ = std::move(order);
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
    : QSortFilterProxyModel(parent), source_(source), filterText_(QStringLiteral("(1=1) and (1=1)")),
      filter_(ResultsFilter{})
{
    setSourceModel(source);
}

void ResultsProxy::sort(int column, Qt::SortOrder order)
{
    source_->sort(column, order);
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

int ResultsProxy::recordIndex(int proxyRow) const
{
    return source_->recordIndex(mapToSource(index(proxyRow, 0)).row());
}

bool ResultsProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!filter_)
        return false;
    if (filter_->level && source_->level(sourceRow) != *filter_->level)
        return false;
    return !filter_->defaultOnly || source_->defaultScoring(sourceRow);
}

} // namespace mirelda
