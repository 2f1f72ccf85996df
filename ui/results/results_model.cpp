// SPDX-License-Identifier: GPL-3.0-or-later
// The results table and its filter/sort proxy: raw values for sorting, formatted texts for showing.
#include "ui/results/results_model.h"

#include "ui/results/results_sort.h"
#include "ui/common/utf8_text.h"
#include "files/parallel_parts.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace mirelda {

namespace {

// Below this many records one core walks them sooner than several start.
constexpr std::size_t kWorthSharingFacts = 16'384;

bool validColumn(int column)
{
    return column >= 0 && column < ResultsModel::ColumnCount;
}

QLatin1String latin1View(std::string_view text)
{
    // A view, not a copy: the characters have to outlive it.
    return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ResultsModel::ResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Everything changes between begin and end of the reset, because the proxy builds its list on
// modelReset and needs the facts and the order ready by then. The keys are emptied before
// readRecordFacts fills those of the sort column, and sorting comes last because it uses them. The
// sort column and direction set earlier, even while closed, apply to the new rows.
void ResultsModel::open(QVector<ResultRecord> rows, RecordFactsList facts)
{
    beginResetModel();
    rows_ = std::move(rows);
    order_.clear(); // the order of the rows before
    open_ = true;
    locale_ = QLocale();
    for (auto& k : keys_)
        k.clear();
    readRecordFacts(std::move(facts));
    setOrder(sortedRows(sortColumn_, sortOrder_));
    endResetModel();
}

void ResultsModel::close()
{
    beginResetModel();
    // A list of many games is read again at the next opening: its memory
    // stays, so that opening does not fault fresh pages in again.
    rows_.clear();
    facts_ = {};
    setOrder({});
    open_ = false;
    for (auto& k : keys_)
        k = {};
    endResetModel();
}

QString ResultsModel::fieldName(int column)
{
    return validColumn(column) ? QString(latin1View(columnInfo(column).field)) : QString();
}

// The match is exact, case included; an unknown name gives -1, which the other column functions
// treat as no column.
int ResultsModel::columnOfField(QStringView name)
{
    for (int c = 0; c < ColumnCount; ++c) {
        if (name == latin1View(columnInfo(c).field))
            return c;
    }
    return -1;
}

QString ResultsModel::title(int column)
{
    return validColumn(column) ? utf8Text(columnInfo(column).title) : QString();
}

Qt::Alignment ResultsModel::alignment(int column)
{
    return validColumn(column) ? columnInfo(column).alignment : Qt::AlignLeft;
}

// Rows here are places in the sorted order, not record numbers; order_ leads from one to the
// other.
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

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size() || !validColumn(index.column()))
        return {};
    const ResultRecord& r = record(index.row());
    const ResultsColumn& column = columnInfo(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return columnText(column, r, locale_);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
    case AlapPontokRole:
        return r.AlapPontok;
    case SortRole:
        // Raw values, not the shown text: a date as such, text columns by their sort text, the
        // rest as numbers.
        if (column.kind == ColumnKind::Date)
            return r.Datum;
        if (sortsAsText(column.kind))
            return columnSortText(column, r);
        return column.number(r);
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

const std::vector<std::uint64_t>& ResultsModel::sortKeys(int column) const
{
    std::vector<std::uint64_t>& keys = keys_[static_cast<std::size_t>(column)];
    // Keys are made at the first sort by a column and then kept. A differing length means they are
    // not made yet; that suffices because open and close empty them all, so keys of earlier rows
    // cannot pass for current ones.
    if (keys.size() != static_cast<std::size_t>(rows_.size()))
        keys = columnSortKeys(rows_, columnInfo(column), locale_);
    return keys;
}

void ResultsModel::readRecordFacts(RecordFactsList given)
{
    // Read once in the file's order, with the keys of the value column the
    // list is sorted by: the filter and that sort then never walk the
    // records again.
    const auto n = static_cast<std::size_t>(rows_.size());
    // Stays null for a text column or no valid column; text keys are left to sortKeys, which makes
    // them when asked.
    const ResultsColumn* byValue =
        validColumn(sortColumn_) && !sortsAsText(columnInfo(sortColumn_).kind) ? &columnInfo(sortColumn_) : nullptr;
    std::uint64_t* keys = nullptr;
    if (byValue) {
        keys_[static_cast<std::size_t>(sortColumn_)].resize(n);
        keys = keys_[static_cast<std::size_t>(sortColumn_)].data();
    }
    // Facts handed in are trusted by their count alone, so they have to be in the order of the
    // rows. With any other count they are read from the records.
    const bool factsGiven = given.size() == n;
    if (factsGiven) {
        facts_ = std::move(given);
        // The score's keys come from the facts too; another column's from
        // its records.
        if (keys && sortColumn_ == ColPont) {
            for (std::size_t i = 0; i < n; ++i)
                keys[i] = intSortKey(facts_[i].Pont);
            return;
        }
        if (!keys)
            return;
    } else {
        facts_.resize(n);
    }
    // A long list is shared out over a few cores, each part walking records
    // of its own.
    const unsigned parts = n < kWorthSharingFacts ? 1u : partsForThisMachine();
    // Plain pointers are taken before the work is shared out: constData does not detach the shared
    // vector, and no part resizes a container while others write to it.
    const ResultRecord* const records = rows_.constData();
    RecordFacts* const facts = facts_.data();
    runInParts(parts, [&](unsigned part) {
        // Each part ends where the next begins, so no record is skipped or done twice. With 20001
        // records in 4 parts the bounds are 0, 5000, 10000, 15000 and 20001; multiplying before
        // dividing puts the remainder in the ranges.
        const std::size_t end = n * (part + 1) / parts;
        for (std::size_t i = n * part / parts; i < end; ++i) {
            const ResultRecord& r = records[i];
            if (!factsGiven)
                facts[i] = factsOf(r);
            if (keys)
                keys[i] = valueSortKey(*byValue, r);
        }
    });
}

std::vector<int> ResultsModel::sortedRows(int column, Qt::SortOrder order) const
{
    // The current order is reused when nothing has changed. The size check matters in open, which
    // empties order_ beforehand so that the new rows are really sorted.
    if (open_ && column == sortColumn_ && order == sortOrder_ &&
        order_.size() == static_cast<std::size_t>(rows_.size()))
        return order_;
    // Without a valid column the records stay in the file's order: 0, 1, 2 and so on.
    if (!validColumn(column)) {
        std::vector<int> rows(static_cast<std::size_t>(rows_.size()));
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    return orderByKeys(sortKeys(column), order == Qt::DescendingOrder);
}

void ResultsModel::sort(int column, Qt::SortOrder order)
{
    // While closed, the choice is just noted for the next open, and no signal is sent.
    if (!open_) {
        sortColumn_ = column;
        sortOrder_ = order;
        return;
    }
    const QList<QPersistentModelIndex> noParents;
    // Sent before the persistent indexes are listed, since receivers make some of their own in
    // answer to it, the proxy among them.
    emit layoutAboutToBeChanged(noParents, QAbstractItemModel::VerticalSortHint);
    // Sorted before the members change: with sortColumn_ and sortOrder_ already set, sortedRows
    // would take the old order for the wanted one and return it.
    std::vector<int> newOrder = sortedRows(column, order);
    sortColumn_ = column;
    sortOrder_ = order;
    // Indexes held elsewhere (the selection, the proxy's) follow their records.
    const QModelIndexList before = persistentIndexList();
    if (!before.isEmpty()) {
        // The inverse of the new order, from record to row. For a new order 2, 0, 1 it holds 1, 2,
        // 0, so an index on record 0 moves to row 1.
        std::vector<int> listedAt(newOrder.size());
        for (std::size_t i = 0; i < newOrder.size(); ++i)
            listedAt[static_cast<std::size_t>(newOrder[i])] = static_cast<int>(i);
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& old : before) {
            // order_ is still the old order here and tells which record the index stood on; that
            // is why setOrder comes after this block.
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

// Reads terms joined by " and ", with case and spacing exact. "(1=1) and (Level=3)" gives level 3
// and no restriction on scoring; a term of any other form makes the whole text unreadable and
// gives nullopt.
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
        // In "(Level=12)" the prefix takes 7 of the 10 characters and the bracket 1, which leaves
        // "12". "(Level=)" leaves nothing, and the conversion fails.
        const int level = part.sliced(levelPrefix.size(), part.size() - levelPrefix.size() - 1).toInt(&ok);
        // Naming the same level twice is accepted, two different levels are not.
        if (!ok || (filter.level && *filter.level != level))
            return std::nullopt;
        filter.level = level;
    }
    return filter;
}

// Follows the table by relaying its signals, relisting before its own views hear that a change is
// complete. The starting text and the empty filter agree: both let every record through.
ResultsProxy::ResultsProxy(ResultsModel* source, QObject* parent)
    : QAbstractProxyModel(parent), source_(source), filterText_(QStringLiteral("(1=1) and (1=1)")),
      filter_(ResultsFilter{})
{
    QAbstractProxyModel::setSourceModel(source);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        relist();
        endResetModel();
    });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                emit layoutAboutToBeChanged({}, hint);
                // After the proxy's own signal, so that indexes its receivers make in answer are
                // noted too, and while the table still has its old rows, so that they map to the
                // right records.
                noteHeldIndexes();
            });
    connect(source, &QAbstractItemModel::layoutChanged, this,
            [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                relist();
                // Needs the new list from relist to turn the table's rows back into listed ones.
                moveHeldIndexes();
                emit layoutChanged({}, hint);
            });
    connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    relist();
}

void ResultsProxy::sort(int column, Qt::SortOrder order)
{
    // The table sorts, and its layout signals then bring this proxy's list up to date.
    source_->sort(column, order);
}

// Without a readable filter nothing is accepted. Otherwise a record has to pass both the level and
// the default scoring condition, where they are set.
bool ResultsProxy::accepts(const RecordFacts& facts) const
{
    if (!filter_)
        return false;
    if (filter_->level && facts.Szint != *filter_->level)
        return false;
    return !filter_->defaultOnly || facts.AlapPontok;
}

void ResultsProxy::relist()
{
    const int rows = source_->rowCount();
    listed_.clear();
    listedAtMade_ = false;
    listedAt_.clear();
    if (!filter_)
        return;
    // Decided record by record in the file's order, then looked up in the
    // listed order from a table a byte a record, which stays in the cache.
    const RecordFactsList& facts = source_->facts();
    // Indexed by record, while listed_ holds table rows in rising order. With table order 2, 0, 1
    // and records 0 and 2 accepted, rows 0 and 1 are listed.
    std::vector<std::uint8_t> accepted(facts.size());
    for (std::size_t i = 0; i < facts.size(); ++i)
        accepted[i] = accepts(facts[i]) ? 1 : 0;
    listed_.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        if (accepted[static_cast<std::size_t>(source_->recordIndex(row))] != 0)
            listed_.push_back(row);
    }
}

const std::vector<int>& ResultsProxy::listedAt() const
{
    // Made at the first lookup after a relist, so a relist that nobody maps through does not pay
    // for it. With rows 0 and 2 of four listed, it holds 0, -1, 1, -1.
    if (listedAtMade_)
        return listedAt_;
    listedAt_.assign(static_cast<std::size_t>(source_->rowCount()), -1);
    for (std::size_t i = 0; i < listed_.size(); ++i)
        listedAt_[static_cast<std::size_t>(listed_[i])] = static_cast<int>(i);
    listedAtMade_ = true;
    return listedAt_;
}

void ResultsProxy::noteHeldIndexes()
{
    heldBefore_ = persistentIndexList();
    heldRows_.clear();
    heldRows_.reserve(static_cast<std::size_t>(heldBefore_.size()));
    // Held through the table, which moves them with its own rows.
    for (const QModelIndex& held : heldBefore_)
        heldRows_.emplace_back(mapToSource(held));
}

void ResultsProxy::moveHeldIndexes()
{
    QModelIndexList after;
    after.reserve(heldBefore_.size());
    // A row that the filter now leaves out maps to an invalid index, so indexes held on it become
    // invalid. The entries have to stay in the order of heldBefore_, as the two lists are matched
    // by position.
    for (const QPersistentModelIndex& row : heldRows_)
        after.push_back(mapFromSource(row));
    changePersistentIndexList(heldBefore_, after);
    heldBefore_.clear();
    heldRows_.clear();
}

QModelIndex ResultsProxy::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex ResultsProxy::parent(const QModelIndex&) const
{
    return {};
}

int ResultsProxy::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(listed_.size());
}

int ResultsProxy::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : source_->columnCount();
}

bool ResultsProxy::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && !listed_.empty();
}

QModelIndex ResultsProxy::mapToSource(const QModelIndex& proxyIndex) const
{
    // An index of another model or past the end of the list gives an invalid index instead of
    // reading outside listed_.
    if (!proxyIndex.isValid() || proxyIndex.model() != this || proxyIndex.row() >= rowCount())
        return {};
    return source_->index(listed_[static_cast<std::size_t>(proxyIndex.row())], proxyIndex.column());
}

QModelIndex ResultsProxy::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != source_)
        return {};
    const std::vector<int>& listedAt = this->listedAt();
    if (static_cast<std::size_t>(sourceIndex.row()) >= listedAt.size())
        return {};
    const int row = listedAt[static_cast<std::size_t>(sourceIndex.row())];
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

QVariant ResultsProxy::data(const QModelIndex& index, int role) const
{
    if (role == Qt::AccessibleDescriptionRole && index.column() == ResultsModel::ColPont) {
        // The description is given only where the flag is known and false; otherwise it is an
        // empty string.
        const QVariant alap = QAbstractProxyModel::data(index, ResultsModel::AlapPontokRole);
        return alap.isValid() && !alap.toBool() ? QStringLiteral("nem alap pontozás") : QString();
    }
    return QAbstractProxyModel::data(index, role);
}

QVariant ResultsProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool sortedTitle = orientation == Qt::Horizontal && section == sortColumn();
    // Made from the table's current direction at each call, so the spoken mark follows every sort.
    const QString sortMark = sortOrder() == Qt::DescendingOrder ? QStringLiteral("rendezett oszlop, csökkenő sorrend")
                                                                : QStringLiteral("rendezett oszlop, növekvő sorrend");
    if (role == Qt::AccessibleDescriptionRole && orientation == Qt::Horizontal)
        return sortedTitle ? sortMark : QString();
    // A screen reader says a column title by its name alone, so the green
    // mark of the sorted one is in its name too.
    if (role == Qt::AccessibleTextRole && sortedTitle)
        return headerData(section, orientation, Qt::DisplayRole).toString() + QStringLiteral(", ") + sortMark;
    // The columns are the table's own; a listed row's title is its place.
    if (orientation == Qt::Horizontal)
        return source_->headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

bool ResultsProxy::setFilterText(const QString& text)
{
    // Returns false only for an unchanged text. An unreadable one is stored and returns true as
    // well, and the list is then empty.
    if (text == filterText_)
        return false;
    filterText_ = text;
    filter_ = parseResultsFilter(text);
    // Found again in one pass: patching the list row range by row range
    // costs far more when most rows come or go.
    emit layoutAboutToBeChanged();
    // The held indexes are noted against the old list and placed by the new one, so relist has to
    // stand between the two steps.
    noteHeldIndexes();
    relist();
    moveHeldIndexes();
    emit layoutChanged();
    return true;
}

// From listed row to table row to record number in the file's order; -1 for a row outside the
// list.
int ResultsProxy::recordIndex(int proxyRow) const
{
    if (proxyRow < 0 || proxyRow >= rowCount())
        return -1;
    return source_->recordIndex(listed_[static_cast<std::size_t>(proxyRow)]);
}

} // namespace mirelda
