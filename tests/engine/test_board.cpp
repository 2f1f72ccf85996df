// SPDX-License-Identifier: GPL-3.0-or-later
// The board: addressing, the neighbour walk, sums, clearing, and the starting fill of each game type.
#include "engine/board.h"
#include "engine/MrdConst.h"
#include "tests/support/board_literals.h"
#include "tests/support/recording_view.h"
#include "tests/support/rule_random.h"
#include "tests/support/scripted_random.h"

#include <QTest>

#include <algorithm>
#include <array>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// "2,1 1,2 2,2" -> the cells in that order.
std::vector<CellPos> cellsFrom(const QByteArray& text)
{
    // The text must hold at least one cell. An empty byte array splits into one empty part, and
    // reading its second number would be out of range.
    std::vector<CellPos> out;
    for (const QByteArray& part : text.split(' ')) {
        const QList<QByteArray> cr = part.split(',');
        out.push_back({cr.at(0).toInt(), cr.at(1).toInt()});
    }
    return out;
}

// The reverse of cellsFrom, with the column before the row, so a walk can be compared with a table
// entry as plain text and a failure prints both orders.
QByteArray cellsText(const std::vector<CellPos>& cells)
{
    QByteArray out;
    for (const CellPos& p : cells) {
        if (!out.isEmpty())
            out += ' ';
        out += QByteArray::number(p.column) + ',' + QByteArray::number(p.row);
    }
    return out;
}

// The smallest digit on the board, skipping empty cells, which are stored as -1 and would
// otherwise win. A board without digits gives 99.
int minDigit(const Board& b)
{
    int m = 99;
    for (const std::int32_t v : b.values())
        if (v >= 0)
            m = std::min(m, v);
    return m;
}

// The largest digit, or -1 when there is none. Empty cells need no skipping here, since -1 cannot
// beat the starting value.
int maxDigit(const Board& b)
{
    int m = -1;
    for (const std::int32_t v : b.values())
        m = std::max(m, v);
    return m;
}

// Every value is -1 or a digit below base.
bool valuesValid(const Board& b, int base)
{
    // Empty cells must read as -1. The tile code 16 that is written to empty a cell would fail
    // here if it were stored as it is, even in base 16, where 15 is the highest digit.
    return std::all_of(b.values().begin(), b.values().end(),
                       [base](std::int32_t v) { return v == -1 || (v >= 0 && v < base); });
}

} // namespace

// Checks Board from its addressing up to its random fills. Qt Test runs the slots in the order
// declared here and calls a slot once per row of the _data slot that shares its name. Boards are
// built with create() or loadBoard(), and a RecordingView, where one is attached, logs what the
// board tells its view. The fill tests replace chance with seeded, rule-based or scripted sources,
// so their results repeat.
class TestBoard : public QObject {
    Q_OBJECT

private slots:
    void createAndFree();
    void setCellStoresAndTells();

    void indexToCell_data();
    void indexToCell();
    void cellIndexRoundTrip();

    void neighbourOrder_data();
    void neighbourOrder();
    void neighbourSum_data();
    void neighbourSum();
    void clearAround_data();
    void clearAround();

    void boardEmptyFull_data();
    void boardEmptyFull();

    void randomFillCount_data();
    void randomFillCount();

    void fillKeret_data();
    void fillKeret();
    void fillSzimplaOneEmpty_data();
    void fillSzimplaOneEmpty();
    void fillSzimplaChosenCell_data();
    void fillSzimplaChosenCell();
    void fillSzimplaEveryCellCanBeEmpty();
    void fillRandomCount_data();
    void fillRandomCount();
    void fillRandomTakesListHead_data();
    void fillRandomTakesListHead();
    void fillDigitsBelowBase_data();
    void fillDigitsBelowBase();
    void fillBaseTwoGivesBothDigits();
    void fillPassIsRowByRow();
    void fillUnknownTipusLeavesBoard_data();
    void fillUnknownTipusLeavesBoard();
};

// Follows a board through create, create again and free. The generation number must change at all
// three steps, so that code holding an older number can tell that the cells are no longer the
// same.
void TestBoard::createAndFree()
{
    RecordingView view;
    Board board(&view);
    QVERIFY(!board.hasCells());
    const auto g0 = board.generation();

    board.create(7, 5);
    QVERIFY(board.hasCells());
    QCOMPARE(board.columns(), 7);
    QCOMPARE(board.rows(), 5);
    QCOMPARE(board.cellCount(), 35);
    QVERIFY(std::all_of(board.values().begin(), board.values().end(), [](std::int32_t v) { return v == -1; }));
    const auto g1 = board.generation();
    QVERIFY(g1 != g0);

    // Creating over an existing board needs no free() first, and the view then hears a second
    // "built" without a "freed" in between.
    board.create(5, 6);
    QCOMPARE(board.cellCount(), 30);
    QVERIFY(board.generation() != g1);
    const auto g2 = board.generation();

    board.free();
    QVERIFY(!board.hasCells());
    QCOMPARE(board.cellCount(), 0);
    QVERIFY(board.generation() != g2);
    QCOMPARE(view.log, QStringList({"built 7x5", "built 5x6", "freed"}));
}

// A cell is addressed by column and row from 1, while the view is told a linear index from 0: (row
// - 1) * columns + column - 1. For (7, 2) on 7 columns that is 7 + 6 = 13, and for (2, 5) it is 28
// + 1 = 29.
void TestBoard::setCellStoresAndTells()
{
    RecordingView view;
    Board board(&view);
    board.create(7, 5);
    view.take();
    board.SetCell(0, 1, 1);
    QCOMPARE(board.CellValue(1, 1), 0);
    board.SetCell(15, 7, 2);
    QCOMPARE(board.CellValue(7, 2), 15);
    // Emptying uses two codes: the view hears the tile 16, while CellValue() reads back -1.
    board.SetCell(kEmptyTile, 7, 2);
    QCOMPARE(board.CellValue(7, 2), -1);
    board.SetCell(kEmptyTile, 7, 2); // unchanged, still told
    board.SetCell(3, 2, 5);
    QCOMPARE(board.CellValue(2, 5), 3);
    QCOMPARE(view.log, QStringList({"cell 0=0", "cell 13=15", "cell 13=16", "cell 13=16", "cell 29=3"}));
}

// The 7 x 5 board is not square, so dividing by the rows in place of the columns would show. Index
// 17 is two full rows of 7 plus 3, which gives column 4, row 3; 6 and 7 lie on either side of a
// row's end.
void TestBoard::indexToCell_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("0 is (1,1)") << 0 << 1 << 1;
    QTest::newRow("6 is (7,1)") << 6 << 7 << 1;
    QTest::newRow("7 is (1,2)") << 7 << 1 << 2;
    QTest::newRow("13 is (7,2)") << 13 << 7 << 2;
    QTest::newRow("17 is (4,3)") << 17 << 4 << 3;
    QTest::newRow("34 is (7,5)") << 34 << 7 << 5;
}

void TestBoard::indexToCell()
{
    QFETCH(int, index);
    QFETCH(int, column);
    QFETCH(int, row);
    Board board;
    board.create(7, 5);
    QCOMPARE(board.IndexToCell(index), (CellPos{column, row}));
    QCOMPARE(board.CellIndex(column, row), index);
}

// Covers the whole board, where the table above picks single cells: each index must give a cell
// within 1 to 7 and 1 to 5, and that cell must give the index back.
void TestBoard::cellIndexRoundTrip()
{
    Board board;
    board.create(7, 5);
    for (int i = 0; i < board.cellCount(); ++i) {
        const CellPos p = board.IndexToCell(i);
        QVERIFY(p.column >= 1 && p.column <= 7);
        QVERIFY(p.row >= 1 && p.row <= 5);
        QCOMPARE(board.CellIndex(p.column, p.row), i);
    }
}

// The expected walk goes row by row from the top and left to right, leaving out the cell itself
// and whatever lies off the board. That makes 3 neighbours in a corner, 5 on a border and 8
// inside.
void TestBoard::neighbourOrder_data()
{
    // On a 7 x 5 board.
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("top-left corner") << 1 << 1 << QByteArray("2,1 1,2 2,2");
    QTest::newRow("top-right corner") << 7 << 1 << QByteArray("6,1 6,2 7,2");
    QTest::newRow("bottom-left corner") << 1 << 5 << QByteArray("1,4 2,4 2,5");
    QTest::newRow("bottom-right corner") << 7 << 5 << QByteArray("6,4 7,4 6,5");
    QTest::newRow("top border") << 4 << 1 << QByteArray("3,1 5,1 3,2 4,2 5,2");
    QTest::newRow("left border") << 1 << 3 << QByteArray("1,2 2,2 2,3 1,4 2,4");
    QTest::newRow("right border") << 7 << 3 << QByteArray("6,2 7,2 6,3 6,4 7,4");
    QTest::newRow("bottom border") << 4 << 5 << QByteArray("3,4 4,4 5,4 3,5 5,5");
    QTest::newRow("inner") << 4 << 3 << QByteArray("3,2 4,2 5,2 3,3 5,3 3,4 4,4 5,4");
    QTest::newRow("inner next to a corner") << 2 << 2 << QByteArray("1,1 2,1 3,1 1,2 3,2 1,3 2,3 3,3");
}

void TestBoard::neighbourOrder()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QByteArray, expected);
    RecordingView view;
    Board board(&view);
    board.create(7, 5);

    std::vector<CellPos> walked;
    board.forEachNeighbour(column, row, [&](int c, int r) { walked.push_back({c, r}); });
    QCOMPARE(cellsText(walked), expected);

    // ClearAround tells the view in the same order, the cell itself first.
    view.take();
    // The board is freshly created and empty, so this also shows that ClearAround reports cells
    // that had nothing to clear.
    board.ClearAround(column, row);
    QStringList order{QStringLiteral("cell %1=16").arg(board.CellIndex(column, row))};
    for (const CellPos& p : cellsFrom(expected))
        order << QStringLiteral("cell %1=16").arg(board.CellIndex(p.column, p.row));
    QCOMPARE(view.log, order);
}

// The boards also carry digits just outside the neighbourhood, so a walk reaching too far, or
// wrapping round an edge, changes the sum. For (1, 1) the sum is 1 + 3 + 4 = 8, while the 2, 5 and
// 6 further out must not count.
void TestBoard::neighbourSum_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("sum");
    QTest::newRow("corner (1,1) adds only (2,1), (1,2), (2,2)")
        << QByteArray(".12..\n345..\n6....\n.....\n.....") << 1 << 1 << 8;
    QTest::newRow("corner (5,5) adds only (4,4), (5,4), (4,5)")
        << QByteArray(".....\n.....\n..9..\n..987\n..65.") << 5 << 5 << 20;
    QTest::newRow("eight empty neighbours") << QByteArray("99999\n9...9\n9...9\n9...9\n99999") << 3 << 3 << 0;
    QTest::newRow("0, 0 and 5; empties add nothing") << QByteArray(".....\n.00..\n.....\n...5.\n.....") << 3 << 3 << 5;
    QTest::newRow("the cell's own digit is not added")
        << QByteArray(".....\n.1...\n..9..\n.....\n.....") << 3 << 3 << 1;
    // The largest sum that digits can give, 8 * 15 = 120. It lies far above any single digit, so
    // the sum must not be cut down to one.
    QTest::newRow("eight F in base 16") << QByteArray(".....\n.FFF.\n.F.F.\n.FFF.\n.....") << 3 << 3 << 120;
    QTest::newRow("top border") << QByteArray("1.2..\n345..\n99999\n.....\n.....") << 2 << 1 << 15;
    QTest::newRow("left border") << QByteArray("12...\n.3...\n45...\n6....\n.....") << 1 << 2 << 15;
}

void TestBoard::neighbourSum()
{
    QFETCH(QByteArray, board);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, sum);
    Board b;
    QVERIFY(loadBoard(b, board.toStdString()));
    QCOMPARE(b.NeighbourSum(column, row), sum);
    QCOMPARE(boardText(b), board); // reading changes nothing
}

// The count is the number of digits removed from the neighbours: a 0 counts, while an empty
// neighbour and the chosen cell do not. In the first row (2, 1) holds 0 and (2, 2) holds 7, which
// gives 2, and the 3 at (3, 1) stays.
void TestBoard::clearAround_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("corner with 0, empty and 7") << QByteArray(".03..\n.7...\n.....\n.....\n....1") << 1 << 1 << 2
                                                << QByteArray("..3..\n.....\n.....\n.....\n....1");
    QTest::newRow("eight digits around an inner cell") << QByteArray("9999.\n1234.\n5.67.\n8900.\n....9") << 2 << 3 << 8
                                                       << QByteArray("9999.\n...4.\n...7.\n...0.\n....9");
    QTest::newRow("zeros count, empties do not") << QByteArray(".....\n.0.0.\n..0..\n.....\n.....") << 3 << 3 << 2
                                                 << QByteArray(".....\n.....\n.....\n.....\n.....");
    QTest::newRow("a digit on the cell itself is cleared but not counted")
        << QByteArray(".....\n.1...\n..5..\n...2.\n.....") << 3 << 3 << 2
        << QByteArray(".....\n.....\n.....\n.....\n.....");
    // The digits here form a ring two cells away from the centre, so a walk that went one cell too
    // far would clear them and raise the count.
    QTest::newRow("nothing around") << QByteArray("11111\n1...1\n1...1\n1...1\n11111") << 3 << 3 << 0
                                    << QByteArray("11111\n1...1\n1...1\n1...1\n11111");
    QTest::newRow("bottom-right corner, five around it untouched")
        << QByteArray(".....\n.....\n..444\n..4FF\n..4F.") << 5 << 5 << 3
        << QByteArray(".....\n.....\n..444\n..4..\n..4..");
    QTest::newRow("right border, five neighbours") << QByteArray("...12\n...3.\n...45\n...66\n.....") << 5 << 2 << 5
                                                   << QByteArray(".....\n.....\n.....\n...66\n.....");
}

void TestBoard::clearAround()
{
    QFETCH(QByteArray, board);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(QByteArray, after);
    RecordingView view;
    Board b(&view);
    QVERIFY(loadBoard(b, board.toStdString()));
    // Drops what loading the board logged, so that the log below holds just what ClearAround told.
    view.take();
    QCOMPARE(b.ClearAround(column, row), count);
    QCOMPARE(boardText(b), after);

    // The cell and every neighbour, empty or not, were set to the empty tile.
    int neighbours = 0;
    b.forEachNeighbour(column, row, [&](int, int) { ++neighbours; });
    // The number of messages differs from the returned count. In the first row the corner has
    // three neighbours, so the view hears four cells although two digits were counted.
    QCOMPARE(view.log.size(), 1 + neighbours);
    QCOMPARE(view.log.front(), QStringLiteral("cell %1=16").arg(b.CellIndex(column, row)));
    for (const QString& line : view.log)
        QVERIFY2(line.endsWith(QLatin1String("=16")), qPrintable(line));
}

// Empty and full are not opposites: a partly filled board is neither. The rows with 0 guard
// against taking a zero digit for an empty cell, and the gap is tried at both the first and the
// last cell.
void TestBoard::boardEmptyFull_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("full");
    QTest::newRow("all empty") << QByteArray("...\n...") << true << false;
    QTest::newRow("one 0 is a digit") << QByteArray("...\n.0.") << false << false;
    QTest::newRow("one empty cell") << QByteArray("123\n45.") << false << false;
    QTest::newRow("all zeros is full") << QByteArray("000\n000") << false << true;
    QTest::newRow("all digits") << QByteArray("F12\n345") << false << true;
    QTest::newRow("empty first cell") << QByteArray(".12\n345") << false << false;
}

void TestBoard::boardEmptyFull()
{
    QFETCH(QByteArray, board);
    QFETCH(bool, empty);
    QFETCH(bool, full);
    Board b;
    QVERIFY(loadBoard(b, board.toStdString()));
    QCOMPARE(b.BoardEmpty(), empty);
    QCOMPARE(b.BoardFull(), full);
}

namespace {
// One board size with its expected fill counts; k[0] belongs to Tipus 2 and k[4] to Tipus 6. The
// share rises from 50% to 90% in steps of 10. On 25 cells, 50% is 12.5 and becomes 12, while 70%
// is 17.5 and becomes 18, so ordinary rounding up at a half would fail the first.
struct KRow {
    int cols, rows;
    std::array<int, 5> k; // Tipus 2..6
};
// The worked values of K for every board size, halves going to the even integer.
constexpr std::array<KRow, 7> kTable{{
    {5, 5, {12, 15, 18, 20, 22}},
    {5, 7, {18, 21, 24, 28, 32}},
    {7, 7, {24, 29, 34, 39, 44}},
    {9, 9, {40, 49, 57, 65, 73}},
    {10, 10, {50, 60, 70, 80, 90}},
    {15, 15, {112, 135, 158, 180, 202}},
    {25, 25, {312, 375, 438, 500, 562}},
}};

// Gives one row per size and type, 7 * 5 = 35 in all. Both the test of the bare formula and the
// test of the real fill use it, so the two are held to the same numbers.
void kTableData()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("tipus");
    QTest::addColumn<int>("k");
    for (const KRow& row : kTable)
        for (int t = 2; t <= 6; ++t)
            QTest::addRow("%dx%d type %d", row.cols, row.rows, t)
                << row.cols << row.rows << t << row.k[static_cast<std::size_t>(t - 2)];
}
} // namespace

void TestBoard::randomFillCount_data()
{
    kTableData();
}

void TestBoard::randomFillCount()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, tipus);
    QFETCH(int, k);
    // The namespace must be written out, because inside this class the plain name means the test
    // slot, which hides the free function.
    QCOMPARE(mirelda::randomFillCount(cols * rows, tipus), k);
}

// Type 0 fills the inside and leaves the outermost ring empty, so the count is (columns - 2) *
// (rows - 2). For 5 x 25 that is 3 * 23 = 69.
void TestBoard::fillKeret_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("filled");
    QTest::newRow("5x5") << 5 << 5 << 9;
    QTest::newRow("25x25") << 25 << 25 << 529;
    QTest::newRow("5x25") << 5 << 25 << 69;
    QTest::newRow("10x7") << 10 << 7 << 40;
    QTest::newRow("6x5") << 6 << 5 << 12;
}

void TestBoard::fillKeret()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, filled);
    Mt19937Source mt(7);
    RuleRandom random([&](int n) { return mt.uniform(n); });
    Board b;
    b.create(cols, rows);
    b.FillBoard(0, 10, random);
    QCOMPARE(countFilled(b), filled);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const bool border = r == 1 || r == rows || c == 1 || c == cols;
            // Checks both directions at once: a border cell must be empty and an inner cell must
            // hold a digit. The count alone would also accept the right number of digits in the
            // wrong places.
            QCOMPARE(b.CellValue(c, r) == -1, border);
        }
    }
    QVERIFY(valuesValid(b, 10));
    QVERIFY(!b.BoardEmpty());
    QVERIFY(!b.BoardFull());
}

// Type 1 leaves a single cell empty, whatever the size or shape, so the expected count is one less
// than the number of cells.
void TestBoard::fillSzimplaOneEmpty_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("seed");
    QTest::newRow("5x5") << 5 << 5 << 1;
    QTest::newRow("7x7") << 7 << 7 << 2;
    QTest::newRow("25x25") << 25 << 25 << 3;
    QTest::newRow("5x12") << 5 << 12 << 4;
    QTest::newRow("25x5") << 25 << 5 << 5;
}

void TestBoard::fillSzimplaOneEmpty()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, seed);
    Mt19937Source mt(static_cast<std::uint32_t>(seed));
    RuleRandom random([&](int n) { return mt.uniform(n); });
    Board b;
    b.create(cols, rows);
    b.FillBoard(1, 10, random);
    QCOMPARE(countFilled(b), cols * rows - 1);
    QVERIFY(valuesValid(b, 10));
    QVERIFY(!b.BoardEmpty());
    QVERIFY(!b.BoardFull());
}

// The chosen cell is a linear index from 0: 12 is two rows of 5 plus 2, the middle of the board,
// while 0 and 24 try both ends of the range.
void TestBoard::fillSzimplaChosenCell_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("first") << 0 << QByteArray(".9999\n99999\n99999\n99999\n99999");
    QTest::newRow("inner") << 12 << QByteArray("99999\n99999\n99.99\n99999\n99999");
    QTest::newRow("last") << 24 << QByteArray("99999\n99999\n99999\n99999\n9999.");
}

void TestBoard::fillSzimplaChosenCell()
{
    QFETCH(int, chosen);
    QFETCH(QByteArray, expected);
    // The cell comes from a draw over all 25 cells, the digits from draws over the base.
    RuleRandom random([&](int n) { return n == 25 ? chosen : n - 1; });
    Board b;
    b.create(5, 5);
    b.FillBoard(1, 10, random);
    QCOMPARE(boardText(b), expected);
    // The position is drawn exactly once; a second draw over 25 would mean that the cell was
    // picked again or in another way.
    QCOMPARE(int(std::count(random.asked().begin(), random.asked().end(), 25)), 1);
}

// Fills 5000 boards and counts how often each cell was the empty one. A fair choice gives 5000 /
// 25 = 200 per cell with a standard deviation of about 14, so the limits of 120 and 280 lie more
// than five deviations away, yet a cell left out or strongly favoured still fails.
void TestBoard::fillSzimplaEveryCellCanBeEmpty()
{
    // Fixed seed: the outcome is the same on every run; the bounds are wide
    // enough to hold for any sound uniform choice of the empty cell.
    Mt19937Source mt(20240517u);
    RuleRandom random([&](int n) { return mt.uniform(n); });
    constexpr int runs = 5000;
    std::array<int, 25> emptyCount{};
    Board b;
    for (int run = 0; run < runs; ++run) {
        b.create(5, 5);
        b.FillBoard(1, 10, random);
        // With one empty cell per board, the first -1 is that cell and its offset is the linear
        // index. The end check must come before the offset is used, as it would otherwise count
        // past the array.
        const auto it = std::find(b.values().begin(), b.values().end(), -1);
        QVERIFY(it != b.values().end());
        ++emptyCount[static_cast<std::size_t>(it - b.values().begin())];
    }
    for (std::size_t i = 0; i < emptyCount.size(); ++i) {
        // About 200 each.
        QVERIFY2(emptyCount[i] >= 120 && emptyCount[i] <= 280,
                 qPrintable(QStringLiteral("cell %1 was empty %2 times").arg(i).arg(emptyCount[i])));
    }
}

void TestBoard::fillRandomCount_data()
{
    kTableData();
}

void TestBoard::fillRandomCount()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, tipus);
    QFETCH(int, k);
    // Spreads the bases over 2 to 16 without another table column. For 5 columns and type 2 it is
    // 2 + 7 = 9, for 10 columns and type 4 it is 2 + 14 = 16, and for 25 columns and type 5 the
    // remainder is 0, which gives 2.
    const int base = 2 + (cols + tipus) % 15;
    Mt19937Source mt(static_cast<std::uint32_t>(cols * 100 + tipus));
    RuleRandom random([&](int n) { return mt.uniform(n); });
    Board b;
    b.create(cols, rows);
    b.FillBoard(tipus, base, random);
    QCOMPARE(countFilled(b), k);
    QVERIFY(valuesValid(b, base));
    // These two hold for the whole table, since the shares run from 50% to 90% of at least 25
    // cells.
    QVERIFY(!b.BoardEmpty());
    QVERIFY(!b.BoardFull());
}

// Pins how types 2 to 6 choose their cells: a list of cell numbers is mixed by 2 * N exchanges,
// and the first K entries name the cells to fill. The expected boards follow from the scripted
// draws, so a changed draw order or number of exchanges shows up here.
void TestBoard::fillRandomTakesListHead_data()
{
    QTest::addColumn<int>("tipus");
    QTest::addColumn<int>("answer");           // 0: every other draw 0; 1: every other draw n - 1
    QTest::addColumn<QByteArray>("exchanges"); // "step:i-j ..." drawn at those steps of the 2 x N
    QTest::addColumn<QByteArray>("expected");
    // With every exchange of a position with itself, the list stays 1..N and
    // the first K cell numbers are filled.
    QTest::newRow("50%, draws 0") << 2 << 0 << QByteArray() << QByteArray("00000\n00000\n00...\n.....\n.....");
    QTest::newRow("90%, draws 0") << 6 << 0 << QByteArray() << QByteArray("00000\n00000\n00000\n00000\n00...");
    QTest::newRow("70%, draws n-1") << 4 << 1 << QByteArray() << QByteArray("99999\n99999\n99999\n999..\n.....");
    // The first exchange puts cell 25 at the head and cell 1 at the end; the
    // last one swaps the 12th and 13th entries, so cell 13 is filled and 12 not.
    QTest::newRow("50%, first and last exchanges real")
        << 2 << 0 << QByteArray("0:0-24 49:11-12") << QByteArray(".0000\n00000\n0.0..\n.....\n....0");
}

void TestBoard::fillRandomTakesListHead()
{
    QFETCH(int, tipus);
    QFETCH(int, answer);
    QFETCH(QByteArray, exchanges);
    QFETCH(QByteArray, expected);
    constexpr int cells = 25;
    // Every draw stated: two positions per exchange over all N entries, then
    // one digit per cell over the base.
    std::vector<int> exchange(2 * 2 * cells, answer == 0 ? 0 : cells - 1);
    for (const QByteArray& item : exchanges.split(' ')) {
        // A row without exchanges has an empty text, which still splits into one empty item;
        // without this check the pair would be read out of range.
        if (item.isEmpty())
            continue;
        const QList<QByteArray> stepAndPair = item.split(':');
        const QList<QByteArray> pair = stepAndPair.at(1).split('-');
        const auto step = static_cast<std::size_t>(stepAndPair.at(0).toInt());
        // The draws of one step lie side by side, so step 49 fills entries 98 and 99, the last
        // two.
        exchange[2 * step] = pair.at(0).toInt();
        exchange[2 * step + 1] = pair.at(1).toInt();
    }
    ScriptedRandom random;
    random.push(exchange);
    // There are 25 digit draws, not K: a digit is drawn even for a cell that stays empty. With 50%
    // filled, 13 of the 25 are thus drawn and not shown.
    random.push(std::vector<int>(cells, answer == 0 ? 0 : 9));
    Board b;
    b.create(5, 5);
    b.FillBoard(tipus, 10, random);
    QCOMPARE(boardText(b), expected);
    // Nothing may be left over, which fixes the total at 100 + 25 = 125 draws. The count below
    // then shows that the 100 position draws were asked over the full list of 25, not over a
    // shrinking part of it.
    QCOMPARE(random.remaining(), std::size_t{0});
    QCOMPARE(int(std::count(random.asked().begin(), random.asked().end(), cells)), 2 * 2 * cells);
}

// Runs every type with the smallest base, an odd one, the decimal one and the largest, since a
// digit range fixed at 10 would pass with base 10 alone.
void TestBoard::fillDigitsBelowBase_data()
{
    QTest::addColumn<int>("tipus");
    QTest::addColumn<int>("base");
    for (int tipus = kMinTipus; tipus <= kMaxTipus; ++tipus)
        for (int base : {2, 3, 10, 16})
            QTest::addRow("type %d base %d", tipus, base) << tipus << base;
}

void TestBoard::fillDigitsBelowBase()
{
    QFETCH(int, tipus);
    QFETCH(int, base);
    // Always the top of the range asked for: a digit drawn over anything
    // but the base shows as a wrong top digit.
    RuleRandom top([](int n) { return n - 1; });
    Board b;
    b.create(11, 9);
    b.FillBoard(tipus, base, top);
    QVERIFY(valuesValid(b, base));
    QCOMPARE(maxDigit(b), base - 1);
    QCOMPARE(minDigit(b), base - 1);

    // The second half repeats the fill with ordinary random digits. As the bases stay below 31,
    // the seed differs for each row of the table.
    Mt19937Source mt(static_cast<std::uint32_t>(tipus * 31 + base));
    RuleRandom random([&](int n) { return mt.uniform(n); });
    b.create(11, 9);
    b.FillBoard(tipus, base, random);
    QVERIFY(valuesValid(b, base));
    QVERIFY(!b.BoardEmpty());
    QVERIFY(!b.BoardFull());
}

// The smallest base must give both 0 and 1. Type 0 on 25 x 25 fills 23 * 23 = 529 cells, so one of
// the two missing would point to a wrong range and not to bad luck.
void TestBoard::fillBaseTwoGivesBothDigits()
{
    Mt19937Source mt(99);
    RuleRandom random([&](int n) { return mt.uniform(n); });
    Board b;
    b.create(25, 25);
    b.FillBoard(0, 2, random);
    QCOMPARE(minDigit(b), 0);
    QCOMPARE(maxDigit(b), 1);
    QVERIFY(valuesValid(b, 2));
}

// The view hears one message per cell, from 0 to 29, for every type. A fill that first emptied the
// board, or set the digits in the order they were picked, would give more messages or another
// order.
void TestBoard::fillPassIsRowByRow()
{
    RecordingView view;
    Mt19937Source mt(3);
    RuleRandom random([&](int n) { return mt.uniform(n); });
    Board b(&view);
    for (int tipus = kMinTipus; tipus <= kMaxTipus; ++tipus) {
        b.create(6, 5);
        // Drops the "built" message, so that entry i of the log belongs to cell i.
        view.take();
        b.FillBoard(tipus, 10, random);
        // Every cell is set once, in linear order, with what it now holds.
        QCOMPARE(view.log.size(), 30);
        for (int i = 0; i < 30; ++i) {
            const std::int32_t v = b.values()[static_cast<std::size_t>(i)];
            // The board stores an empty cell as -1 but tells the view the tile kEmptyTile, so the
            // stored value is translated before comparing.
            QCOMPARE(view.log.at(i), QStringLiteral("cell %1=%2").arg(i).arg(v < 0 ? kEmptyTile : v));
        }
    }
}

// Tries a type just past the last, one below the first and one far off. The board with digits
// shows that an unknown type does not clear what is there, which the empty boards could not tell.
void TestBoard::fillUnknownTipusLeavesBoard_data()
{
    QTest::addColumn<int>("tipus");
    QTest::addColumn<QByteArray>("board");
    QTest::newRow("past the last type, empty board")
        << kMaxTipus + 1 << QByteArray(".....\n.....\n.....\n.....\n.....");
    QTest::newRow("-1, empty board") << -1 << QByteArray(".....\n.....\n.....\n.....\n.....");
    QTest::newRow("100, some digits") << 100 << QByteArray("1....\n.2...\n..3..\n...4.\n....5");
}

void TestBoard::fillUnknownTipusLeavesBoard()
{
    QFETCH(int, tipus);
    QFETCH(QByteArray, board);
    RecordingView view;
    RuleRandom random([](int) { return 0; });
    Board b(&view);
    QVERIFY(loadBoard(b, board.toStdString()));
    view.take();
    b.FillBoard(tipus, 10, random);
    QCOMPARE(boardText(b), board);
    // Comparing the texts alone would miss cells rewritten with the value they already had; the
    // view would still be told of those, so no "cell" message may appear.
    QVERIFY(view.only("cell").isEmpty());
}

// Supplies a main() that creates no application object, as the board is tested without an event
// loop. The moc file below is needed because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestBoard)
#include "test_board.moc"
