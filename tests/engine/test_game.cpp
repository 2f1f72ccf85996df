// SPDX-License-Identifier: GPL-3.0-or-later
// Moves, skips, hints and the score: the rule book played on small literal boards.
#include "engine/MrdConst.h"
#include "tests/support/board_literals.h"
#include "tests/support/recording_view.h"
#include "tests/support/rule_random.h"
#include "tests/support/scripted_random.h"
#include "engine/game.h"

#include <QRegularExpression>
#include <QTest>

#include <climits>

using namespace mirelda;
using namespace mirelda::test;

// Plays the game rules on small text boards and checks board, talon, score and view log after each
// action. Most tests build a Play, which joins a header, a scripted random source and a recording
// view to one Game; start() loads the position, the test pushes the digits the talon will draw,
// then acts and compares. Digits must be pushed before the action that draws them. Most
// table-driven tests take their rows from the slot of the same name ending in _data. The metatype
// declaration lets ClickResult be a column type in such a table.
Q_DECLARE_METATYPE(mirelda::ClickResult)

namespace {

// Column count, row count and talon length are not set here, because Play::start() takes them from
// the position it loads. The tests rely on the default scoring: 5 points for one digit removed, 10
// for two, 20 for three, 80 for five, 640 for eight, and -10 for a miss.
GameHeader playHeader(int base)
{
    GameHeader h;
    h.Tipus = 0;
    h.Szint = 0;
    h.Szamjegy = base;
    h.IdoEgyseg = 0;
    setDefaultScoring(h);
    return h;
}

// A running game on a literal board with a given talon; the view log starts
// empty after the set-up.
struct Play {
    explicit Play(int base = 10) : header(playHeader(base)) {}

    // Returns false when the board text does not load, so callers wrap it in QVERIFY. The score is
    // left alone; tests that need another start value call setScore() afterwards.
    bool start(const QByteArray& board, const std::vector<int>& talon)
    {
        if (!loadBoard(game.board(), board.toStdString()))
            return false;
        // The header must agree with the loaded position, so its sizes are read back from the
        // board after loading. On kHintBoard this gives 6 columns and 5 rows.
        header.Oszlop = game.board().columns();
        header.Sor = game.board().rows();
        header.Talon = static_cast<int>(talon.size());
        loadTalon(game.talon(), talon);
        game.setRunning(true);
        // Throws away what loading reported, so that a test can compare the whole log with just
        // the messages of its own action.
        view.take();
        return true;
    }

    // Columns and rows count from 1, while CellClick takes an index from 0 that runs row by row.
    // On a board of five columns (3,3) is index 12.
    ClickResult click(int column, int row) { return game.CellClick(game.board().CellIndex(column, row)); }

    // The game works with this very header and not with a copy: pointsForEachCount changes the
    // points after the game is built and expects them to count.
    GameHeader header;
    ScriptedRandom random;
    RecordingView view;
    // Must stay the last member. Members are built in order of declaration, and the game is handed
    // the header, the random source and the view, which have to exist by then; it is also
    // destroyed before them.
    Game game{header, random, &view};
};

// The talon expected after one step: the head goes, the rest move up and the new digit joins at
// the end. 7,1,2,3,4 with 5 becomes 1,2,3,4,5. The talon must not be empty, since the first
// element is erased unchecked.
std::vector<int> shifted(std::vector<int> talon, int newDigit)
{
    talon.erase(talon.begin());
    talon.push_back(newDigit);
    return talon;
}

// Six columns by five rows, with the 7 at index 2 and the 3 at index 28. Their neighbourhoods do
// not touch, so an empty cell needs 7, 3 or 0 and no other digit.
const QByteArray kHintBoard("..7...\n"
                            "......\n"
                            "......\n"
                            "......\n"
                            "....3.");

} // namespace

// Qt Test runs the private slots in this order and calls a slot ending in _data first to fill the
// table for its test. A new test has to be declared here, or it is not run.
class TestGame : public QObject {
    Q_OBJECT

private slots:
    void cellClick_data();
    void cellClick();
    void moveTellsViewInOrder();
    void pointsForEachCount_data();
    void pointsForEachCount();
    void ignoredClicks_data();
    void ignoredClicks();
    void missesGoBelowZero();

    void talonMouseUp_data();
    void talonMouseUp();

    void hints_data();
    void hints();
    void hintReadsHeadAnew();
    void hintIsBusyWhileFlashing();
    void hintChargesBeforeEachFlashAlsoWithClock();
    void hintStopsWhenBoardChanges_data();
    void hintStopsWhenBoardChanges();
    void hintWithoutBoard();

    void scoreWraps_data();
    void scoreWraps();
    void addPointsShowsScore();

    void newBoardAndTalon();

    void neededDigit_data();
    void neededDigit();
};

// A move adds up the digits around the clicked cell and compares the sum modulo the base with the
// talon's head. A match with at least one digit around removes those digits; otherwise the move is
// a miss. The column removed is -1 where no move took place, which is different from the 0 of a
// miss.
void TestGame::cellClick_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<QByteArray>("talon");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("newDigit"); // -1: the talon must not move
    QTest::addColumn<ClickResult>("result");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("points");
    QTest::addColumn<QByteArray>("after");

    // The 9 in the far corner is no neighbour of (3,3), so it never enters the sum. It also keeps
    // the board from becoming empty, so a match in the middle gives GoesOn and not Won.
    const QByteArray far9(".....\n.....\n.....\n.....\n....9");
    QTest::newRow("3 and 4, head 7: both vanish")
        << 10 << QByteArray(".....\n.34..\n.....\n.....\n....9") << QByteArray("7,1,2,3,4") << 3 << 3 << 5
        << ClickResult::GoesOn << 2 << 10 << far9;
    QTest::newRow("8 and 9, head 7: 17 mod 10 matches")
        << 10 << QByteArray(".....\n.89..\n.....\n.....\n....9") << QByteArray("7,1,2,3,4") << 3 << 3 << 5
        << ClickResult::GoesOn << 2 << 10 << far9;
    QTest::newRow("3 and 5, head 7: 7 is put down")
        << 10 << QByteArray(".....\n.35..\n.....\n.....\n....9") << QByteArray("7,1,2,3,4") << 3 << 3 << 6
        << ClickResult::GoesOn << 0 << -10 << QByteArray(".....\n.35..\n..7..\n.....\n....9");
    // An empty neighbourhood sums to 0 and so equals the head, but with no digit removed the move
    // is still charged as a miss, and the cell stays empty.
    QTest::newRow("head 0, nothing around: nothing changes but the talon")
        << 10 << far9 << QByteArray("0,1,2,3,4") << 3 << 3 << 8 << ClickResult::GoesOn << 0 << -10 << far9;
    QTest::newRow("head 0, three zeros around: k = 3")
        << 10 << QByteArray(".....\n.000.\n.....\n.....\n....9") << QByteArray("0,5") << 3 << 3 << 1
        << ClickResult::GoesOn << 3 << 20 << far9;
    QTest::newRow("a 0 and a 7, head 7: the 0 counts")
        << 10 << QByteArray(".....\n.0...\n...7.\n.....\n....9") << QByteArray("7") << 3 << 3 << 2
        << ClickResult::GoesOn << 2 << 10 << far9;
    QTest::newRow("eight around an inner cell: k = 8")
        << 10 << QByteArray(".....\n.111.\n.1.1.\n.111.\n....9") << QByteArray("8,8") << 3 << 3 << 0
        << ClickResult::GoesOn << 8 << 640 << far9;
    QTest::newRow("corner: at most 3") << 10 << QByteArray(".1999\n11999\n99999\n99999\n99999") << QByteArray("3,3")
                                       << 1 << 1 << 4 << ClickResult::GoesOn << 3 << 20
                                       << QByteArray("..999\n..999\n99999\n99999\n99999");
    QTest::newRow("border: at most 5") << 10 << QByteArray("11.11\n11111\n11111\n.....\n....9") << QByteArray("5") << 3
                                       << 1 << 4 << ClickResult::GoesOn << 5 << 80
                                       << QByteArray("1...1\n1...1\n11111\n.....\n....9");
    // In base 16 the sum is 15 + 15 = 30, and 30 mod 16 = 14, the head. The talon text holds
    // decimal numbers, while the board uses one letter per digit.
    QTest::newRow("base 16: F and F, head E")
        << 16 << QByteArray(".....\n.FF..\n.....\n.....\n....9") << QByteArray("14,15") << 3 << 3 << 15
        << ClickResult::GoesOn << 2 << 10 << far9;
    // The sum 3 mod 2 is 1 and matches. With only two ones, as in the next row, 2 mod 2 is 0 and
    // the head 1 is put down.
    QTest::newRow("base 2: 1, 1 and 1, head 1")
        << 2 << QByteArray(".....\n.111.\n.....\n.....\n....1") << QByteArray("1,0") << 3 << 3 << 1
        << ClickResult::GoesOn << 3 << 20 << QByteArray(".....\n.....\n.....\n.....\n....1");
    QTest::newRow("base 2: 1 and 1, head 1 does not match")
        << 2 << QByteArray(".....\n.11..\n.....\n.....\n....1") << QByteArray("1,0") << 3 << 3 << 0
        << ClickResult::GoesOn << 0 << -10 << QByteArray(".....\n.11..\n..1..\n.....\n....1");
    QTest::newRow("a filled cell: nothing happens")
        << 10 << QByteArray(".....\n.34..\n.....\n.....\n....9") << QByteArray("7,1,2,3,4") << 2 << 2 << -1
        << ClickResult::GoesOn << -1 << 0 << QByteArray(".....\n.34..\n.....\n.....\n....9");
    QTest::newRow("a filled cell on a full board: the end test still runs")
        << 10 << QByteArray("12345\n12345\n12345\n12345\n12345") << QByteArray("7") << 3 << 3 << -1 << ClickResult::Lost
        << -1 << 0 << QByteArray("12345\n12345\n12345\n12345\n12345");
    // The three ones around the corner sum to 3, not 5, so the head fills the only free cell. The
    // talon still moves on and the -10 is still charged, although the game ends with this move.
    QTest::newRow("no match on the last empty cell: lost")
        << 10 << QByteArray(".1999\n11999\n99999\n99999\n99999") << QByteArray("5,2") << 1 << 1 << 2
        << ClickResult::Lost << 0 << -10 << QByteArray("51999\n11999\n99999\n99999\n99999");
    QTest::newRow("clearing the last digits: won")
        << 10 << QByteArray("12...\n.....\n.....\n.....\n.....") << QByteArray("3,3") << 1 << 2 << 4 << ClickResult::Won
        << 2 << 10 << QByteArray(".....\n.....\n.....\n.....\n.....");
    QTest::newRow("clearing the last digit, a 0 in the corner: won")
        << 10 << QByteArray("0....\n.....\n.....\n.....\n.....") << QByteArray("0") << 2 << 2 << 4 << ClickResult::Won
        << 1 << 5 << QByteArray(".....\n.....\n.....\n.....\n.....");
}

void TestGame::cellClick()
{
    QFETCH(int, base);
    QFETCH(QByteArray, board);
    QFETCH(QByteArray, talon);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, newDigit);
    QFETCH(ClickResult, result);
    QFETCH(int, removed);
    QFETCH(int, points);
    QFETCH(QByteArray, after);

    Play play(base);
    QVERIFY(play.start(board, digitsFrom(talon)));
    // Starting from 1000 shows that points are added to the score and do not replace it.
    play.game.setScore(1000);
    if (newDigit >= 0)
        play.random.push(newDigit);

    QCOMPARE(play.click(column, row), result);
    QCOMPARE(boardText(play.game.board()), after);
    QCOMPARE(play.game.lastRemoved(), removed);
    QCOMPARE(play.game.score(), 1000 + points);
    // Nothing may be left over: together with the list of requests below, this proves that a move
    // draws exactly one digit, with the base as its bound.
    QCOMPARE(play.random.remaining(), std::size_t{0});
    const std::vector<int> expectedTalon = newDigit >= 0 ? shifted(digitsFrom(talon), newDigit) : digitsFrom(talon);
    QCOMPARE(digitsText(play.game.talon().digits()), digitsText(expectedTalon));
    if (newDigit >= 0)
        QCOMPARE(play.random.asked(), std::vector<int>{base});
    // A click on a filled cell must not tell the view anything. Any other row must report the
    // score exactly once, already with the new total.
    if (removed == -1)
        QVERIFY2(play.view.log.isEmpty(), qPrintable(play.view.log.join(", ")));
    else
        QCOMPARE(play.view.only("score"), QStringList{QStringLiteral("score %1").arg(1000 + points)});
}

// Compares the complete log, so an extra, missing or misplaced message fails. On a match the
// clicked cell and all eight neighbours are reported, even those that were empty before; on a miss
// only the cell that receives the head is.
void TestGame::moveTellsViewInOrder()
{
    Play play;
    QVERIFY(play.start(".....\n.34..\n.....\n.....\n....9", {7, 1}));
    play.random.push(6);
    QCOMPARE(play.click(3, 3), ClickResult::GoesOn);
    // The cell and its neighbours in their fixed order, then the talon, then the score.
    QCOMPARE(play.view.log,
             QStringList({"cell 12=16", "cell 6=16", "cell 7=16", "cell 8=16", "cell 11=16", "cell 13=16", "cell 16=16",
                          "cell 17=16", "cell 18=16", "shift 6", "head", "score 10"}));

    Play miss;
    QVERIFY(miss.start(".....\n.35..\n.....\n.....\n....9", {7, 1}));
    miss.random.push(6);
    QCOMPARE(miss.click(3, 3), ClickResult::GoesOn);
    QCOMPARE(miss.view.log, QStringList({"cell 12=7", "shift 6", "head", "score -10"}));
}

void TestGame::pointsForEachCount_data()
{
    QTest::addColumn<int>("k");
    for (int k = 0; k <= 8; ++k)
        QTest::addRow("k = %d", k) << k;
}

void TestGame::pointsForEachCount()
{
    QFETCH(int, k);
    // The first k neighbours of (3,3) hold a 1, so the sum is k and a head
    // of k matches; for k = 0 the head 9 misses and is put down. Points that
    // differ for every k show an entry taken from the wrong place.
    Play play;
    play.header.PontEl = {101, 102, 103, 104, 105, 106, 107, 108};
    play.header.PontKirak = -11;
    QByteArray board(".....\n.....\n.....\n.....\n....9");
    const int neighbourIndex[8] = {6, 7, 8, 11, 13, 16, 17, 18};
    for (int i = 0; i < k; ++i) {
        const int index = neighbourIndex[i];
        // Turns a cell index into a place in the text, where each row takes six characters because
        // of its line break. Index 13 becomes 13 / 5 * 6 + 13 % 5 = 15, the fourth character of
        // the third row.
        board[index / 5 * 6 + index % 5] = '1';
    }
    QVERIFY(play.start(board, {k == 0 ? 9 : k}));
    play.random.push(0);
    QCOMPARE(play.click(3, 3), ClickResult::GoesOn);
    QCOMPARE(play.game.lastRemoved(), k);
    QCOMPARE(play.game.score(), k == 0 ? -11 : 100 + k);
}

void TestGame::ignoredClicks_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("no board") << "no board";
    QTest::newRow("not running") << "not running";
    QTest::newRow("busy") << "busy";
    QTest::newRow("the board a finished game left") << "finished";
    QTest::newRow("no talon") << "no talon";
    QTest::newRow("index below the board") << "index -1";
    QTest::newRow("index past the board") << "index 25";
}

// The position would be a good move, since 3 + 4 matches the head 7 at index 12. Each row spoils
// exactly the condition it names, so a check that is lost shows up as a changed board, score or
// log.
void TestGame::ignoredClicks()
{
    QFETCH(QString, why);
    const QByteArray board(".....\n.34..\n.....\n.....\n....9");
    Play play;
    QVERIFY(play.start(board, {7, 1}));
    play.game.setScore(42);
    int index = 12;
    if (why == "no board") {
        play.game.board().free();
    } else if (why == "not running") {
        play.game.setRunning(false);
    } else if (why == "busy") {
        play.game.setBusy(true);
    } else if (why == "finished") {
        // What the flow leaves after a game ended: not running, no talon.
        play.game.setRunning(false);
        play.game.talon().FreeTalon();
    } else if (why == "no talon") {
        play.game.talon().FreeTalon();
    } else {
        // Skips the six characters of "index " and reads the number. The board has indexes 0 to
        // 24, so -1 and 25 lie just outside at either end.
        index = why.mid(6).toInt();
    }
    // The state is recorded after the spoiling step and the log emptied after it, because freeing
    // the board or the talon is itself a change that must not be blamed on the click.
    const QByteArray before = boardText(play.game.board());
    const QByteArray talonBefore = digitsText(play.game.talon().digits());
    play.view.take();

    // The random source has no numbers: any draw would fail the test.
    QCOMPARE(play.game.CellClick(index), ClickResult::Ignored);
    QCOMPARE(boardText(play.game.board()), before);
    QCOMPARE(digitsText(play.game.talon().digits()), talonBefore);
    QCOMPARE(play.game.score(), 42);
    QVERIFY2(play.view.log.isEmpty(), qPrintable(play.view.log.join(", ")));
    QVERIFY(play.random.asked().empty());
}

void TestGame::missesGoBelowZero()
{
    Play play;
    QVERIFY(play.start("1....\n.....\n.....\n.....\n.....", {9, 9, 9}));
    // Nines are drawn so that the head stays 9 for all three clicks. The neighbourhoods are empty
    // and sum to 0, so each click misses and costs 10.
    play.random.push({9, 9, 9});
    // Three cells far from each other and from the 1: three misses.
    QCOMPARE(play.click(5, 1), ClickResult::GoesOn);
    QCOMPARE(play.click(1, 5), ClickResult::GoesOn);
    QCOMPARE(play.click(5, 5), ClickResult::GoesOn);
    QCOMPARE(play.game.score(), -30);
    QCOMPARE(play.view.only("score"), QStringList({"score -10", "score -20", "score -30"}));
}

// Positions count from 1, the head being 1. Only the head can be skipped, and the busy flag does
// not prevent it, unlike a click on a cell.
void TestGame::talonMouseUp_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("skips");
    QTest::newRow("head") << 1 << false << true;
    QTest::newRow("head, busy stays as it was") << 1 << true << true;
    QTest::newRow("position 2") << 2 << false << false;
    QTest::newRow("position 3") << 3 << false << false;
    QTest::newRow("last position") << 5 << false << false;
    QTest::newRow("position 0 is no tile") << 0 << false << false;
}

void TestGame::talonMouseUp()
{
    QFETCH(int, position);
    QFETCH(bool, busy);
    QFETCH(bool, skips);
    const QByteArray board(".....\n.34..\n.....\n.....\n....9");
    Play play;
    QVERIFY(play.start(board, {3, 0, 7, 7, 1}));
    play.game.setBusy(busy);
    if (skips)
        play.random.push(4);

    play.game.TalonMouseUp(position);
    QCOMPARE(boardText(play.game.board()), board);
    QCOMPARE(play.game.busy(), busy);
    // Holds for both kinds of row: a skip uses up the one digit pushed, and the other positions
    // were given none to draw.
    QCOMPARE(play.random.remaining(), std::size_t{0});
    if (skips) {
        QCOMPARE(digitsText(play.game.talon().digits()), QByteArray("0,7,7,1,4"));
        QCOMPARE(play.game.score(), -50);
        // The penalty first, then the shift.
        QCOMPARE(play.view.log, QStringList({"score -50", "shift 4", "head"}));
    } else {
        QCOMPARE(digitsText(play.game.talon().digits()), QByteArray("3,0,7,7,1"));
        QCOMPARE(play.game.score(), 0);
        QVERIFY(play.view.log.isEmpty());
    }
}

// A board higher than wide, so a column and a row bound mixed up shows.
void TestGame::neededDigit_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("needed");
    QTest::newRow("bottom left, row 7 of 7") << 1 << 7 << 2;
    QTest::newRow("top left") << 1 << 1 << 3;
    QTest::newRow("bottom right, nothing around") << 5 << 7 << 0;
    QTest::newRow("row 8 is off the board") << 1 << 8 << -1;
    QTest::newRow("column 6 is off the board") << 6 << 1 << -1;
    QTest::newRow("column 7 is off the board") << 7 << 7 << -1;
    QTest::newRow("column 0") << 0 << 1 << -1;
    QTest::newRow("row 0") << 1 << 0 << -1;
}

void TestGame::neededDigit()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, needed);
    Play play;
    QVERIFY(play.start("5....\n"
                       "3....\n"
                       ".....\n"
                       ".....\n"
                       ".....\n"
                       "42...\n"
                       ".6...",
                       {1}));
    QCOMPARE(play.game.board().columns(), 5);
    QCOMPARE(play.game.board().rows(), 7);
    QCOMPARE(play.game.NeededDigit(column, row), needed);
}

void TestGame::hints_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<int>("head");
    QTest::addColumn<QByteArray>("flashes");
    // A 7 on the top border, 6 x 5: five positions in three columns, shown
    // column by column (a row-by-row pass would give 1 3 7 8 9).
    QTest::newRow("five positions, column by column") << kHintBoard << 7 << QByteArray("1 7 8 3 9");
    QTest::newRow("five positions around the 3") << kHintBoard << 3 << QByteArray("21 27 22 23 29");
    QTest::newRow("nothing found costs nothing") << kHintBoard << 5 << QByteArray();
    const QByteArray ring("55555\n5...5\n5...5\n5...5\n55555");
    // The centre of the ring has only empty cells around it and so needs 0. The other eight inner
    // cells touch three or five fives, and both 15 and 25 give 5 in base 10, which is why the next
    // row finds them all.
    QTest::newRow("head 0 finds a cell with nothing around") << ring << 0 << QByteArray("12");
    QTest::newRow("eight positions in a ring") << ring << 5 << QByteArray("6 11 16 7 17 8 13 18");
}

void TestGame::hints()
{
    QFETCH(QByteArray, board);
    QFETCH(int, head);
    QFETCH(QByteArray, flashes);
    Play play;
    QVERIFY(play.start(board, {head, 2}));
    play.game.setScore(1000);

    play.game.ShowHints();

    // Each position costs SugoHiba once, charged just before its cell blinks.
    QStringList expected;
    int score = 1000;
    // Splitting an empty byte array gives a list with one empty entry, not an empty list. Without
    // this check the row that finds nothing would expect one flash and one charge.
    const QList<QByteArray> cells = flashes.isEmpty() ? QList<QByteArray>{} : flashes.split(' ');
    for (const QByteArray& cell : cells) {
        score -= 100;
        expected << QStringLiteral("score %1").arg(score) << QStringLiteral("flash %1").arg(cell.toInt());
    }
    QCOMPARE(play.view.log, expected);
    QCOMPARE(play.game.score(), 1000 - 100 * int(cells.size()));
    QCOMPARE(boardText(play.game.board()), board);
    QCOMPARE(digitsText(play.game.talon().digits()), digitsText({head, 2}));
    QVERIFY(!play.game.busy());
    // Showing hints neither moves the talon nor draws a digit.
    QVERIFY(play.random.asked().empty());
}

void TestGame::hintReadsHeadAnew()
{
    Play play;
    QVERIFY(play.start(kHintBoard, {7, 3}));
    // The digit that ShiftTalon draws when it is called from inside the first blink.
    play.random.push(0);
    bool first = true;
    play.view.onFlash = [&](int) {
        // Something moves the talon on while the first cell blinks: the rest
        // of the search looks for the new head 3.
        if (first)
            play.game.talon().ShiftTalon(10, play.random);
        first = false;
    };
    play.game.ShowHints();
    // After cell 1 the other places for the 7 are passed over, and the search carries on from
    // where it was to the places for the 3. Six flashes at 100 each make -600.
    QCOMPARE(play.view.only("flash"),
             QStringList({"flash 1", "flash 21", "flash 27", "flash 22", "flash 23", "flash 29"}));
    QCOMPARE(play.game.score(), -600);
}

void TestGame::hintIsBusyWhileFlashing()
{
    Play play;
    QVERIFY(play.start(kHintBoard, {7, 3}));
    QList<bool> busyDuring;
    QList<ClickResult> clicks;
    play.view.onFlash = [&](int) {
        busyDuring << play.game.busy();
        // A click during the blink is turned away and draws nothing.
        clicks << play.game.CellClick(0);
    };
    QVERIFY(!play.game.busy());
    play.game.ShowHints();
    // The flag has to hold during all five blinks, not just the first, and is cleared again once
    // ShowHints returns.
    QCOMPARE(busyDuring, QList<bool>(5, true));
    QCOMPARE(clicks.size(), 5);
    for (const ClickResult r : clicks)
        QCOMPARE(r, ClickResult::Ignored);
    QVERIFY(!play.game.busy());
    QCOMPARE(boardText(play.game.board()), kHintBoard);
}

void TestGame::hintChargesBeforeEachFlashAlsoWithClock()
{
    Play play;
    QVERIFY(play.start(kHintBoard, {7, 3}));
    // The clock ticks during every blink.
    play.view.onFlash = [&](int) { play.game.AddPoints(play.header.PontIdo); };
    play.game.ShowHints();
    // Each hint is charged on top of what the clock has taken meanwhile: -100, then -105 by the
    // clock, then -205 for the second. All five hints end at 5 * (-100 - 5) = -525.
    QCOMPARE(play.view.log.mid(0, 6),
             QStringList({"score -100", "flash 1", "score -105", "score -205", "flash 7", "score -210"}));
    QCOMPARE(play.game.score(), -525);
}

void TestGame::hintStopsWhenBoardChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("board");
    QTest::newRow("freed") << "free" << QByteArray();
    // Both new boards would give more positions if the search went on.
    QTest::newRow("recreated smaller") << "load" << QByteArray("7....\n.....\n.....\n.....\n.....");
    QTest::newRow("recreated with the same size") << "load" << kHintBoard;
    QTest::newRow("a new game") << "new" << QByteArray();
}

// The blink callback can replace the board under the running search. ShowHints must then give up,
// even if the new board has the same size, so comparing dimensions is not enough to notice the
// change.
void TestGame::hintStopsWhenBoardChanges()
{
    QFETCH(QString, change);
    QFETCH(QByteArray, board);
    Play play;
    QVERIFY(play.start(kHintBoard, {7, 3}));
    int flashes = 0;
    // A fixed seed gives the same new game in each run. The lambda below refers to this object, so
    // it has to outlive the random source built from it.
    Mt19937Source mt(5);
    RuleRandom other([&](int n) { return mt.uniform(n); });
    GameHeader otherHeader = playHeader(10);
    otherHeader.Oszlop = otherHeader.Sor = 5;
    otherHeader.Talon = 2;
    play.view.onFlash = [&](int) {
        ++flashes;
        // The change is made once only. Later blinks are just counted, so a search that goes on
        // shows as a count above 1.
        if (flashes > 1)
            return;
        if (change == "free") {
            play.game.board().free();
            play.game.talon().FreeTalon();
        } else if (change == "load") {
            // On failure QVERIFY leaves only the lambda, not the test function. The failure is
            // recorded all the same, and the checks after ShowHints still run.
            QVERIFY(loadBoard(play.game.board(), board.toStdString()));
        } else {
            // A new 5 x 5 game started from inside the blink.
            play.header = otherHeader;
            play.game.board().free();
            play.game.board().create(5, 5);
            play.game.board().FillBoard(0, 10, other);
            play.game.talon().NewTalon(2, 10, other);
        }
    };
    play.game.ShowHints();
    QCOMPARE(flashes, 1);
    QCOMPARE(play.view.only("flash").size(), 1);
    // Only the hint already shown is paid for, and the busy flag is cleared on this early way out
    // too.
    QCOMPARE(play.game.score(), -100);
    QVERIFY(!play.game.busy());
}

// The game is set running so that the absent board is the reason for nothing being shown, charged
// or left busy.
void TestGame::hintWithoutBoard()
{
    Play play;
    play.game.setRunning(true);
    play.game.ShowHints();
    QVERIFY(play.view.log.isEmpty());
    QCOMPARE(play.game.score(), 0);
    QVERIFY(!play.game.busy());
}

// A score beyond the 32-bit range continues at the other end. INT32_MAX + 1 is INT32_MIN, so
// adding 640 gives INT32_MIN + 639; likewise INT32_MIN - 10 gives INT32_MAX - 9.
void TestGame::scoreWraps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<int>("head");
    QTest::addColumn<int>("expected");
    QTest::newRow("INT32_MAX + PontEl[8]")
        << INT32_MAX << QByteArray(".....\n.111.\n.1.1.\n.111.\n....9") << 8 << INT32_MIN + 639;
    QTest::newRow("INT32_MAX + PontEl[1]")
        << INT32_MAX << QByteArray(".....\n.1...\n.....\n.....\n....9") << 1 << INT32_MIN + 4;
    QTest::newRow("INT32_MIN + PontKirak")
        << INT32_MIN << QByteArray(".....\n.1...\n.....\n.....\n....9") << 2 << INT32_MAX - 9;
}

void TestGame::scoreWraps()
{
    QFETCH(int, start);
    QFETCH(QByteArray, board);
    QFETCH(int, head);
    QFETCH(int, expected);
    // The sanitizer build turns a signed overflow here into a failure.
    Play play;
    QVERIFY(play.start(board, {head}));
    play.game.setScore(start);
    play.random.push(0);
    QCOMPARE(play.click(3, 3), ClickResult::GoesOn);
    QCOMPARE(play.game.score(), expected);
    QCOMPARE(play.view.only("score"), QStringList{QStringLiteral("score %1").arg(expected)});
}

// AddPoints reports the score even when it adds 0. The last step adds INT32_MIN to -12 and wraps
// round to INT32_MAX - 11.
void TestGame::addPointsShowsScore()
{
    Play play;
    play.game.setScore(-7);
    QVERIFY(play.view.log.isEmpty()); // setting the score tells nobody
    play.game.AddPoints(0);
    play.game.AddPoints(-5);
    play.game.AddPoints(INT32_MIN);
    QCOMPARE(play.view.log, QStringList({"score -7", "score -12", QStringLiteral("score %1").arg(INT32_MAX - 11)}));
}

void TestGame::newBoardAndTalon()
{
    GameHeader header = playHeader(10);
    header.Tipus = 0;
    header.Oszlop = 7;
    header.Sor = 6;
    header.Talon = 4;
    Mt19937Source mt(11);
    RuleRandom random([&](int n) { return mt.uniform(n); });
    RecordingView view;
    Game game(header, random, &view);
    // An old board and talon of other sizes are loaded first, so that there is something to free
    // and left-over sizes would be noticed.
    QVERIFY(loadBoard(game.board(), "123\n456\n789"));
    loadTalon(game.talon(), {1, 2, 3, 4, 5});
    view.take();

    game.newBoardAndTalon();
    QCOMPARE(game.board().columns(), 7);
    QCOMPARE(game.board().rows(), 6);
    // Twenty of the 42 cells are filled, as many as a 7 x 6 board has without its border: (7 - 2)
    // * (6 - 2).
    QCOMPARE(countFilled(game.board()), 5 * 4);
    QCOMPARE(game.talon().size(), 4);
    for (const int d : game.talon().digits())
        QVERIFY(d >= 0 && d < 10);

    // The old board and talon go before the new board is built; the new
    // talon is made after the board is filled.
    const qsizetype built = view.log.indexOf("built 7x6");
    // Must be above 0 and not merely found, since the messages about freeing have to come before
    // it. indexOf gives -1 for a missing entry, hence the separate checks for >= 0 below.
    QVERIFY(built > 0);
    QVERIFY(view.log.indexOf("freed") >= 0 && view.log.indexOf("freed") < built);
    QVERIFY(view.log.indexOf("talonFreed") >= 0 && view.log.indexOf("talonFreed") < built);
    QCOMPARE(view.only("cell").size(), 42);
    // The first talon digit has to come after the last cell message. A regular expression given to
    // indexOf on a string list must match the whole entry, which is why the patterns end in .*
    // here.
    QVERIFY(view.log.indexOf(QRegularExpression("add .*")) > view.log.lastIndexOf(QRegularExpression("cell .*")));
    QCOMPARE(view.only("add").size(), 4);
    QCOMPARE(view.log.last(), QStringLiteral("head"));
}

// Runs the tests without creating an application object. The generated moc file has to be included
// after it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestGame)
#include "test_game.moc"
