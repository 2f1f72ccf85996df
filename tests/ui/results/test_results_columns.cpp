// SPDX-License-Identifier: GPL-3.0-or-later
// The results columns and the game types as the list, its sort and its CSV take them: every row of each table.
#include "engine/MrdConst.h"
#include "files/cp1250.h"
#include "ui/results/csv_writer.h"
#include "ui/results/results_model.h"
#include "ui/results/results_sort.h"
#include "tests/support/results_fixture.h"

#include <QCollator>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// Games that differ in every column, with ties in each: names in mixed case
// and with accents, times with and without leading blanks, every type,
// level and several boards, equal scores and dates.
QVector<ResultRecord> variedRecords()
{
    const QList<QByteArray> names{"b\xE9la",
                                  "Anna",
                                  "\xC1"
                                  "d\xE1m",
                                  "anna",
                                  "Zsolt",
                                  "B\xE9la",
                                  "\xE9va",
                                  "Ede"};
    // "  0:12" is the beginning of "  0:12:34" and sorts before it.
    const QList<QByteArray> times{"  0:12:34", " 10:00:00", "  0:02:05", "  1:00:00",
                                  "  0:12:34", "100:00:00", "  0:12"};
    QByteArray bytes;
    for (int i = 0; i < 40; ++i) {
        HandRecord r = HandRecord()
                           .name(names[i % names.size()])
                           .score(i % 7 == 3 ? 640 : 100 * (i % 11) - 200)
                           .time(times[i % times.size()])
                           .level(i % 6)
                           .at(QDateTime(QDate(2004, 3, 1 + i % 9), QTime(i % 24, 0)));
        r.tipus = i % static_cast<int>(GameTypes.size());
        r.sor = 5 + i % 4 * 5;
        r.oszlop = 25 - i % 3 * 10;
        r.szamjegy = 2 + i % 15;
        r.talon = 1 + i % 5;
        r.idoEgyseg = i % 4 * 15;
        if (i % 5 == 0)
            r.ownScoring();
        bytes += recordBytes(r);
    }
    return decodeResults(bytes);
}

// The order the list's rules give, made the slow and obvious way: values
// compared as numbers, texts case-folded in the locale's collation, equal
// ones in the records' order.
std::vector<int> referenceOrder(const QVector<ResultRecord>& records, const ResultsColumn& column, bool descending)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto less = [&](int a, int b) {
        const ResultRecord& x = records[a];
        const ResultRecord& y = records[b];
        if (column.kind == ColumnKind::Date)
            return x.Datum < y.Datum;
        if (!sortsAsText(column.kind))
            return column.number(x) < column.number(y);
        return collator.compare(columnSortText(column, x).toCaseFolded(), columnSortText(column, y).toCaseFolded()) < 0;
    };
    std::vector<int> order(static_cast<std::size_t>(records.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return descending ? less(b, a) : less(a, b); });
    return order;
}

// The values of the CSV's data lines, the header left out.
QList<QList<QByteArray>> csvValues(const QVector<ResultRecord>& records)
{
    std::vector<int> order(static_cast<std::size_t>(records.size()));
    std::iota(order.begin(), order.end(), 0);
    QList<QByteArray> lines = csvBytes(records, order, QLocale()).split('\n');
    lines.removeFirst();
    lines.removeLast();
    QList<QList<QByteArray>> values;
    for (QByteArray& line : lines) {
        line.chop(1); // the CR
        values.append(line.split(';'));
    }
    return values;
}

} // namespace

class TestResultsColumns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void everyColumnReadsItsMember();
    void sortFollowsTheColumnsRules_data();
    void sortFollowsTheColumnsRules();
    void levelColumnSortsByName_data();
    void levelColumnSortsByName();
    void everyGameTypeNamedInListAndCsv_data();
    void everyGameTypeNamedInListAndCsv();
    void settingsColumnsFollowTheSettingsAlone();
    void factsGivenListAsTheRecordsDo();
    void longListsSortStablyByAnyKeys_data();
    void longListsSortStablyByAnyKeys();
};

void TestResultsColumns::everyColumnReadsItsMember()
{
    for (const ResultsColumn& column : kResultsColumns)
        QVERIFY2(detail::readsItsMember(column), std::string(column.csv).c_str());
}

void TestResultsColumns::sortFollowsTheColumnsRules_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    for (int c = 0; c < ResultsModel::ColumnCount; ++c) {
        const QByteArray field = ResultsModel::fieldName(c).toLatin1();
        QTest::addRow("%s ascending", field.constData()) << c << false;
        QTest::addRow("%s descending", field.constData()) << c << true;
    }
}

void TestResultsColumns::sortFollowsTheColumnsRules()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    const QVector<ResultRecord> records = variedRecords();
    const ResultsColumn& info = ResultsModel::columnInfo(column);
    const std::vector<int> expected = referenceOrder(records, info, descending);
    const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    QCOMPARE(sortRecords(records, info, order, QLocale()), expected);
    // The table lists its rows in the same order, and keeps it for the export.
    ResultsModel model;
    model.open(records);
    model.sort(column, order);
    QCOMPARE(model.sortedRows(column, order), expected);
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.recordIndex(row), expected[static_cast<std::size_t>(row)]);
}

// The level column's order written out by hand, not by the list's rule: by
// the levels' names, so "Haladó" comes before "Kezdő" and "Mester (16)"
// before "Mester (2)"; equal levels stay in the file's order.
void TestResultsColumns::levelColumnSortsByName_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<std::vector<int>>("expected");
    const std::vector<int> ascending{1, 4, 6, 3, 2, 5, 0};
    const std::vector<int> descending{0, 5, 2, 3, 4, 6, 1};
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    QTest::newRow("Hungarian, ascending") << hungarian << false << ascending;
    QTest::newRow("Hungarian, descending") << hungarian << true << descending;
    QTest::newRow("C, ascending") << QLocale::c() << false << ascending;
    QTest::newRow("C, descending") << QLocale::c() << true << descending;
}

void TestResultsColumns::levelColumnSortsByName()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, descending);
    QFETCH(std::vector<int>, expected);
    QByteArray bytes;
    // Profi, Egyéni, Mester (16), Kezdő, Haladó, Mester (2), Haladó
    for (const int level : {3, 0, 5, 1, 2, 4, 2})
        bytes += recordBytes(HandRecord().level(level));
    const QVector<ResultRecord> records = decodeResults(bytes);
    const ResultsColumn& level = ResultsModel::columnInfo(ResultsModel::ColLevelNev);
    QCOMPARE(sortRecords(records, level, descending ? Qt::DescendingOrder : Qt::AscendingOrder, locale), expected);
}

void TestResultsColumns::everyGameTypeNamedInListAndCsv_data()
{
    QTest::addColumn<int>("tipus");
    for (int t = kMinTipus; t <= kMaxTipus; ++t)
        QTest::addRow("Tipus %d", t) << t;
}

void TestResultsColumns::everyGameTypeNamedInListAndCsv()
{
    QFETCH(int, tipus);
    HandRecord hand;
    hand.tipus = tipus;
    const QVector<ResultRecord> records = decodeResults(recordBytes(hand));
    QCOMPARE(records.size(), 1);
    const std::string_view name = GameTypes[static_cast<std::size_t>(tipus)].name;
    const QString shown = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));

    // The grid shows the name with its trailing blanks, the CSV without them.
    ResultsModel model;
    model.open(records);
    QCOMPARE(model.index(0, ResultsModel::ColTipusNev).data().toString(), shown);
    const QList<QList<QByteArray>> values = csvValues(records);
    QCOMPARE(values.size(), 1);
    QCOMPARE(values.front().size(), static_cast<qsizetype>(kResultsColumns.size()));
    QCOMPARE(values.front().at(ResultsModel::ColTipusNev), toCp1250(shown.trimmed()));
}

void TestResultsColumns::settingsColumnsFollowTheSettingsAlone()
{
    // Two games of the same settings and scoring flag, alike in nothing else:
    // the CSV writes a settings column once for both, so its value must not
    // tell them apart.
    HandRecord first = HandRecord().level(0).ownScoring();
    first.tipus = 3;
    first.sor = 12;
    first.oszlop = 7;
    HandRecord second = first;
    second.name("M\xE1sik").score(-35).time("100:00:00").at(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
    const QVector<ResultRecord> records = decodeResults(recordBytes(first) + recordBytes(second));
    QCOMPARE(records.size(), 2);
    const QLocale locale;
    for (const ResultsColumn& column : kResultsColumns) {
        const bool same = columnText(column, records[0], locale) == columnText(column, records[1], locale);
        QVERIFY2(same == column.fromSettings, column.field.data());
    }
}

QTEST_MAIN(TestResultsColumns)
// A long list's reader hands the facts over with the records: the table
// lists, sorts and filters by them as by the records themselves.
void TestResultsColumns::factsGivenListAsTheRecordsDo()
{
    QVector<ResultRecord> rows;
    for (int i = 0; i < 3000; ++i)
        rows += variedRecords();
    RecordFactsList facts;
    for (const ResultRecord& r : rows)
        facts.push_back(factsOf(r));
    for (const int column : {int(ResultsModel::ColPont), int(ResultsModel::ColNev), int(ResultsModel::ColDatum)}) {
        ResultsModel walked;
        ResultsModel given;
        walked.sort(column, Qt::DescendingOrder);
        given.sort(column, Qt::DescendingOrder);
        walked.open(rows);
        given.open(rows, facts);
        QCOMPARE(given.rowCount(), walked.rowCount());
        const auto factsAt = [](const ResultsModel& model, int row) {
            return model.facts()[static_cast<std::size_t>(model.recordIndex(row))];
        };
        for (int row = 0; row < walked.rowCount(); ++row) {
            if (given.recordIndex(row) != walked.recordIndex(row) ||
                factsAt(given, row).Szint != factsAt(walked, row).Szint ||
                factsAt(given, row).AlapPontok != factsAt(walked, row).AlapPontok)
                QFAIL(qPrintable(QStringLiteral("column %1, row %2 differs").arg(column).arg(row)));
        }
    }
}

// Lists long enough for the bucket sorts, with keys spread narrow, wide,
// negative and over the whole 64 bits: the order is a stable sort's.
void TestResultsColumns::longListsSortStablyByAnyKeys_data()
{
    QTest::addColumn<std::vector<std::uint64_t>>("keys");
    std::mt19937_64 random(7);
    const auto spread = [&random](std::size_t n, std::uint64_t first, std::uint64_t width) {
        std::vector<std::uint64_t> keys(n);
        for (std::uint64_t& key : keys)
            key = first + (width == 0 ? 0 : random() % width);
        return keys;
    };
    const std::uint64_t zero = intSortKey(0);
    QTest::newRow("scores around zero") << spread(5000, zero - 3000, 6000);
    QTest::newRow("few distinct values") << spread(5000, zero, 3);
    QTest::newRow("all equal") << spread(3000, zero, 0);
    QTest::newRow("just under 32 bits wide") << spread(4000, 12345, std::uint64_t{1} << 32);
    QTest::newRow("just over 32 bits wide") << spread(4000, 12345, (std::uint64_t{1} << 32) + 2);
    std::vector<std::uint64_t> extremes = spread(4000, 0, 2);
    for (std::size_t i = 0; i < extremes.size(); i += 3)
        extremes[i] = ~std::uint64_t{0} - extremes[i];
    QTest::newRow("both ends of 64 bits") << extremes;
    std::vector<std::uint64_t> wide = spread(4000, 0, 0);
    for (std::uint64_t& key : wide)
        key = random();
    QTest::newRow("random 64 bits") << wide;
}

void TestResultsColumns::longListsSortStablyByAnyKeys()
{
    QFETCH(std::vector<std::uint64_t>, keys);
    for (const bool descending : {false, true}) {
        std::vector<int> expected(keys.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const std::uint64_t ka = keys[static_cast<std::size_t>(a)];
            const std::uint64_t kb = keys[static_cast<std::size_t>(b)];
            return descending ? ka > kb : ka < kb;
        });
        QCOMPARE(orderByKeys(keys, descending), expected);
    }
}

#include "test_results_columns.moc"
