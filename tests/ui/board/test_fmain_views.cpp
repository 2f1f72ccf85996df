// SPDX-License-Identifier: GPL-3.0-or-later
// The board and talon views: cell sizes, re-layout and its gauge, the talon release, the empty panel, the peek, the blink and its waits.
#include "tests/support/fmain_fixture.h"
#include "tests/support/form_controls.h"

#include "files/tile_set.h"

#include <QFontMetrics>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

#include <algorithm>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

constexpr Qt::KeyboardModifiers kShiftCtrlAlt = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// A 5 x 5 board of base 10 whose only empty cell, (3, 3), has the head
// digit around it and nothing else: the hint finds exactly that cell.
const QStringList kOneHintBoard{QStringLiteral("77777"), QStringLiteral("7h007"), QStringLiteral("70.07"),
                                QStringLiteral("70007"), QStringLiteral("77777")};

// What the progress gauge went through while a board was built or laid
// out: each count it showed, whether it was on screen then, and its last
// show or hide.
class GaugeWatch : public QObject {
public:
    explicit GaugeWatch(QProgressBar* gauge) : gauge_(gauge)
    {
        gauge->installEventFilter(this);
        connect(gauge, &QProgressBar::valueChanged, this, [this](int value) {
            if (gauge_->isVisible())
                shownCounts_ << QStringLiteral("%1/%2").arg(value).arg(gauge_->maximum());
        });
    }

    // The counts the player could see, as "value/maximum".
    QStringList shownCounts() const { return shownCounts_; }
    int shows() const { return shows_; }
    bool hiddenLast() const { return hiddenLast_ && !gauge_->isVisible(); }
    void clear()
    {
        shownCounts_.clear();
        shows_ = 0;
        hiddenLast_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            ++shows_;
            hiddenLast_ = false;
        } else if (event->type() == QEvent::Hide) {
            hiddenLast_ = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QProgressBar* gauge_;
    QStringList shownCounts_;
    int shows_ = 0;
    bool hiddenLast_ = false;
};

// Pixels of the board panel other than its own colour in a band of 20
// across the middle, from x0 on, the bevel's edges left out; and the
// columns where they lie.
struct Ink {
    int pixels = 0;
    int left = -1;
    int right = -1;
};

Ink inkOf(QWidget& board, int x0)
{
    const QImage shot = board.grab().toImage();
    const QColor back = board.palette().color(QPalette::Window);
    Ink ink;
    const int y0 = board.height() / 2 - 10;
    for (int y = y0; y < y0 + 20; ++y) {
        for (int x = x0; x < shot.width() - 2; ++x) {
            if (shot.pixelColor(x, y) == back)
                continue;
            ++ink.pixels;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

} // namespace

class TestFMainViews : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }

    void cellSizes_data();
    void cellSizes();
    void relayoutKeepsSmallCells();
    void cutOffBoardLaidOutAgain();
    void talonReleaseFollowsPress_data();
    void talonReleaseFollowsPress();
    void emptyBoardLine();
    void talonColumn();
    void talonOfOneFramedAgain();
    void peek_data();
    void peek();
    void peekOnFinishedGame();
    void delayInsideDelay();
    void hintBlinksAndCharges();
    void actionDuringBlink_data();
    void actionDuringBlink();
    void closeWhileNameBoxOpen();
};

void TestFMainViews::cellSizes_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("size");
    // At the start size the board panel is 604 x 366.
    QTest::newRow("10 x 10") << 10 << 10 << 36;
    QTest::newRow("5 x 5, held to 64") << 5 << 5 << 64;
    QTest::newRow("25 x 25, no lower limit") << 25 << 25 << 14;
    QTest::newRow("25 wide") << 25 << 5 << 24;
    QTest::newRow("25 high") << 5 << 25 << 14;
}

void TestFMainViews::cellSizes()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, size);
    StartedApp app;
    QVERIFY(app.ok());
    QCOMPARE(app.boardPanel().size(), QSize(604, 366));
    GaugeWatch gauge(child<QProgressBar>(app.main(), "gMuvelet"));
    QVERIFY(app.startGame(cols, rows, 10, 1));
    // The gauge was on screen while the cells were made, counted them all,
    // and is gone now.
    QCOMPARE(gauge.shownCounts().value(gauge.shownCounts().size() - 1), QStringLiteral("%1/%1").arg(cols * rows));
    QVERIFY(gauge.hiddenLast());
    BoardPanel& board = app.boardPanel();
    QCOMPARE(board.cellSize(), size);
    QCOMPARE(board.cellCount(), cols * rows);
    const int last = cols * rows - 1;
    QCOMPARE(board.cellRect(last), QRect((cols - 1) * size, (rows - 1) * size, size, size));
    QCOMPARE(board.cellAt(cellCentre(cols, rows, size)), last);
    QCOMPARE(board.cellAt(cellCentre(1, 1, size)), 0);
    QCOMPARE(board.cell(last).column, cols);
    QCOMPARE(board.cell(last).row, rows);
    QCOMPARE(board.cell(last).tag, last);
    QCOMPARE(board.cellAt(QPoint(cols * size, 0)), -1);
}

void TestFMainViews::relayoutKeepsSmallCells()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(25, 25, 10, 1));
    TfrmMain& w = app.main();
    QCOMPARE(child<BoardPanel>(w, "pTabla")->cellSize(), 14);

    GaugeWatch gauge(child<QProgressBar>(w, "gMuvelet"));

    // (457 - 42 - 38 - 2) div 25 = 15: still below 16, the cells stay; the
    // gauge came up for the attempt and went again before counting.
    w.resize(688, 457);
    QTRY_COMPARE(child<BoardPanel>(w, "pTabla")->height(), 457 - 80);
    gauge.clear();
    w.Atmeretez();
    QCOMPARE(child<BoardPanel>(w, "pTabla")->cellSize(), 14);
    QCOMPARE(gauge.shows(), 1);
    QVERIFY(gauge.shownCounts().filter(QStringLiteral("625/")).isEmpty());
    QVERIFY(gauge.hiddenLast());

    // (582 - 82) div 25 = 20: every cell is placed anew, counted on screen.
    gauge.clear();
    w.resize(688, 582);
    QTRY_COMPARE(child<BoardPanel>(w, "pTabla")->cellSize(), 20);
    QCOMPARE(child<BoardPanel>(w, "pTabla")->cellRect(624), QRect(24 * 20, 24 * 20, 20, 20));
    QVERIFY(gauge.shownCounts().contains(QStringLiteral("625/625")));
    QVERIFY(gauge.hiddenLast());

    // Growing further is held to 64, and the hidden resize button does the same.
    w.resize(2000, 2000);
    QTRY_COMPARE(child<BoardPanel>(w, "pTabla")->cellSize(), 64);
    w.action(ToolButton::Resize)->trigger();
    QCOMPARE(child<BoardPanel>(w, "pTabla")->cellSize(), 64);
}

// Below 16 the cells stay only while the board still fits: a board that
// would be cut off is laid out at the size that fits.
void TestFMainViews::cutOffBoardLaidOutAgain()
{
    StartedApp app;
    QVERIFY(app.ok());
    TfrmMain& w = app.main();
    w.resize(1400, 1100);
    QTRY_COMPARE(child<BoardPanel>(w, "pTabla")->width(), 1400 - 84);
    QVERIFY(app.startGame(25, 25, 10, 1));
    QCOMPARE(child<BoardPanel>(w, "pTabla")->cellSize(), std::min((1400 - 84 - 2) / 25, (1100 - 80 - 2) / 25));
    GaugeWatch gauge(child<QProgressBar>(w, "gMuvelet"));

    // Restored: (366 - 2) div 25 = 14, the large cells would be cut off.
    w.resize(688, 446);
    QTRY_COMPARE(child<BoardPanel>(w, "pTabla")->cellSize(), 14);
    const QRect last = child<BoardPanel>(w, "pTabla")->cellRect(624);
    QVERIFY(last.right() < child<BoardPanel>(w, "pTabla")->width() - 1 &&
            last.bottom() < child<BoardPanel>(w, "pTabla")->height() - 1);
    QVERIFY(gauge.shownCounts().contains(QStringLiteral("625/625")));
    QVERIFY(gauge.hiddenLast());
    // The cell in the bottom-right corner takes the click.
    QCOMPARE(child<BoardPanel>(w, "pTabla")->cellAt(last.center()), 624);

    // A little more room that still gives under 16 leaves them alone.
    w.resize(688, 457);
    QTRY_COMPARE(child<BoardPanel>(w, "pTabla")->height(), 457 - 80);
    QCOMPARE(child<BoardPanel>(w, "pTabla")->cellSize(), 14);
    // Less room than even that: laid out smaller again, never cut off.
    w.resize(500, 400);
    QTRY_COMPARE(child<BoardPanel>(w, "pTabla")->cellSize(), (400 - 80 - 2) / 25);
}

// The tile that took the press gets the release, wherever the pointer is.
void TestFMainViews::talonReleaseFollowsPress_data()
{
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<bool>("skips");
    QTest::newRow("head, released on the head") << talonCentre(1) << talonCentre(1) << true;
    QTest::newRow("head, released beside the tiles") << talonCentre(1) << QPoint(3, 300) << true;
    QTest::newRow("head, released outside the talon") << talonCentre(1) << QPoint(300, 40) << true;
    QTest::newRow("head, released on the second tile") << talonCentre(1) << talonCentre(2) << true;
    QTest::newRow("second tile, released on the head") << talonCentre(2) << talonCentre(1) << false;
    QTest::newRow("beside the tiles, released on the head") << QPoint(3, 3) << talonCentre(1) << false;
}

void TestFMainViews::talonReleaseFollowsPress()
{
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, releaseAt);
    QFETCH(bool, skips);
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 3));
    TalonPanel& talon = app.talonPanel();
    QTest::mousePress(&talon, Qt::LeftButton, {}, pressAt);
    QTest::mouseRelease(&talon, Qt::LeftButton, {}, releaseAt);
    QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(),
             skips ? QStringLiteral("-50 pont") : QStringLiteral("0 pont"));
}

// With no board the panel says, in one centred line, how to begin; a board
// and the board a stop leaves behind change that.
void TestFMainViews::emptyBoardLine()
{
    StartedApp app;
    QVERIFY(app.ok());
    BoardPanel& board = app.boardPanel();
    QCOMPARE(BoardPanel::emptyBoardHint(),
             QStringLiteral("Új játék: a mosolygó arc gomb vagy Ctrl+N. A játék szabályai: F1."));
    const Ink atStart = inkOf(board, 2);
    QVERIFY(atStart.pixels > 50);
    QVERIFY(qAbs((atStart.left + atStart.right) / 2 - board.width() / 2) <= 3);
    // One line: it fits the panel's width with room to spare.
    QVERIFY(QFontMetrics(board.font()).horizontalAdvance(BoardPanel::emptyBoardHint()) < board.width() - 8);

    // Beside a 5 x 5 board of 64-pixel cells nothing is written.
    QVERIFY(app.startGame(5, 5, 10, 1));
    QCOMPARE(board.cellSize(), 64);
    QCOMPARE(inkOf(board, 5 * 64 + 1).pixels, 0);

    // A stop frees the board: the line is back.
    ModalScript script;
    script.then(clickButton(QStringLiteral("Igen")));
    app.main().action(ToolButton::Stop)->trigger();
    QTRY_VERIFY(script.done());
    QCOMPARE(board.cellCount(), 0);
    QCOMPARE(inkOf(board, 2).pixels, atStart.pixels);
}

void TestFMainViews::talonColumn()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 16, 5));
    TalonPanel& talon = app.talonPanel();
    QCOMPARE(talon.tileCount(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(talon.tileRect(i).left(), 10);
        QCOMPARE(talon.tileRect(i).top(), 10 + 64 * i);
        QCOMPARE(talon.tileAt(talonCentre(i + 1)), i);
        QCOMPARE(talon.tile(i).row, i + 1);
        QCOMPARE(talon.tile(i).column, 1);
        QCOMPARE(talon.tile(i).tag, i);
        QCOMPARE(talon.tile(i).picture.builtinIndex(), talon.tile(i).value);
    }
    QCOMPARE(talon.tileRect(4).top(), 266);
    QCOMPARE(talon.tileAt(QPoint(5, 5)), -1);
}

void TestFMainViews::talonOfOneFramedAgain()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 1));
    TalonPanel& talon = app.talonPanel();
    QVERIFY(talon.tile(0).picture.hasHeadFrame());
    for (int skip = 0; skip < 3; ++skip) {
        QTest::mouseClick(&talon, Qt::MiddleButton, {}, talonCentre(1));
        QCOMPARE(talon.tileCount(), 1);
        QCOMPARE(talon.tile(0).value, app.head());
        QCOMPARE(talon.tile(0).picture.builtinIndex(), app.head());
        QVERIFY(talon.tile(0).picture.hasHeadFrame());
        // The frame is drawn into the picture: red along (1, 1)..(1, 62).
        QCOMPARE(talon.tile(0).picture.image().pixelColor(1, 30), QColor(Qt::red));
    }
    QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), QStringLiteral("-150 pont"));
}

void TestFMainViews::peek_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("peeks");
    const int all = kShiftCtrlAlt.toInt();
    QTest::newRow("right, all three") << int(Qt::RightButton) << all << 1 << true;
    QTest::newRow("right, Meta as well") << int(Qt::RightButton) << (all | int(Qt::MetaModifier)) << 1 << true;
    QTest::newRow("right, no Alt") << int(Qt::RightButton) << int(Qt::ShiftModifier | Qt::ControlModifier) << 1
                                   << false;
    QTest::newRow("right, no Ctrl") << int(Qt::RightButton) << int(Qt::ShiftModifier | Qt::AltModifier) << 1 << false;
    QTest::newRow("right, no Shift") << int(Qt::RightButton) << int(Qt::ControlModifier | Qt::AltModifier) << 1
                                     << false;
    QTest::newRow("left, all three") << int(Qt::LeftButton) << all << 1 << false;
    QTest::newRow("cell holding a digit") << int(Qt::RightButton) << all << 2 << false;
}

void TestFMainViews::peek()
{
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(int, column);
    QFETCH(bool, peeks);
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 1));
    // (1, 1) sees 3 + 4 + 0: the head would need a 7 there.
    app.shapeBoard({QStringLiteral(".3..."), QStringLiteral("4...."), QStringLiteral("....."), QStringLiteral("....."),
                    QStringLiteral("..9..")});
    BoardPanel& board = app.boardPanel();
    const int index = column - 1;
    const std::int32_t value = board.cell(index).value;
    const QImage before = board.cell(index).picture.image();
    const auto mouseButton = static_cast<Qt::MouseButton>(button);

    QTest::mousePress(&board, mouseButton, Qt::KeyboardModifiers::fromInt(modifiers), cellCentre(column, 1, 64));
    if (peeks) {
        QCOMPARE(board.cell(index).picture.image(), app.main().pictureOfTile(7).image());
        QCOMPARE(board.peekColumn(), column);
        QCOMPARE(board.peekRow(), 1);
    } else {
        QCOMPARE(board.cell(index).picture.image(), before);
        QCOMPARE(board.peekColumn() + board.peekRow(), 0);
    }
    QCOMPARE(board.cell(index).value, value);
    QCOMPARE(app.board().CellValue(column, 1), value);

    // Released with the modifiers let go already, away from any other cell's click.
    QTest::mouseRelease(&board, mouseButton, {}, cellCentre(4, 4, 64));
    QCOMPARE(board.cell(index).picture.image(), before);
    QCOMPARE(board.peekColumn() + board.peekRow(), 0);
    QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), QStringLiteral("0 pont"));
    QCOMPARE(app.board().CellValue(4, 4), -1);
}

void TestFMainViews::peekOnFinishedGame()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 1));
    app.shapeBoard({QStringLiteral("..5.."), QStringLiteral("....9")});
    app.flow().EndGame();
    BoardPanel& board = app.boardPanel();
    // (4, 1) sees 5 + 9: 14 mod 10.
    QTest::mousePress(&board, Qt::RightButton, kShiftCtrlAlt, cellCentre(4, 1, 64));
    QCOMPARE(board.cell(3).picture.image(), app.main().pictureOfTile(4).image());
    QTest::mouseRelease(&board, Qt::RightButton, {}, cellCentre(4, 1, 64));
    QCOMPARE(board.cell(3).picture.image(), app.main().pictureOfTile(kEmptyTile).image());
}

void TestFMainViews::delayInsideDelay()
{
    StartedApp app;
    QVERIFY(app.ok());
    BoardView& w = app.main().boardView();
    bool innerRan = false;
    bool outerStillWaiting = false;
    QTimer::singleShot(0, &app.main(), [&] {
        innerRan = true;
        w.Delay(500);
        // Had the inner call waited, its own timer would have run out.
        outerStillWaiting = w.Lassito.isActive() && w.Lassito.interval() == 50;
    });
    w.Delay(5);
    QVERIFY(innerRan);
    QVERIFY(outerStillWaiting);
    QVERIFY(!w.Lassito.isActive());
}

void TestFMainViews::hintBlinksAndCharges()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 1));
    app.shapeBoard(kOneHintBoard);
    TfrmMain& w = app.main();
    const int index = app.board().CellIndex(3, 3);
    const QImage empty = child<BoardPanel>(w, "pTabla")->cell(index).picture.image();

    bool redInFirstWait = false;
    bool edgeKept = false;
    bool commandsOff = false;
    QString scoreDuring;
    QTimer::singleShot(0, &w, [&] {
        const QImage shown = child<BoardPanel>(w, "pTabla")->cell(index).picture.image();
        redInFirstWait = shown.pixelColor(32, 32) == QColor(Qt::red) && shown.pixelColor(1, 1) == QColor(Qt::red) &&
                         shown.pixelColor(62, 62) == QColor(Qt::red);
        edgeKept = shown.pixelColor(0, 0) != QColor(Qt::red) && shown.pixelColor(63, 63) != QColor(Qt::red);
        commandsOff = !child<MainToolBar>(w, "JvToolBar1")->isEnabled() && !child<TalonPanel>(w, "pTalon")->isEnabled();
        scoreDuring = child<QLineEdit>(w, "ePontok")->text();
        // The board takes no move while the hint runs.
        QTest::mouseClick(child<BoardPanel>(w, "pTabla"), Qt::LeftButton, {}, cellCentre(3, 3, 64));
    });
    w.action(ToolButton::Hint)->trigger();
    QVERIFY(redInFirstWait);
    QVERIFY(edgeKept);
    QVERIFY(commandsOff);
    QCOMPARE(scoreDuring, QStringLiteral("-100 pont"));
    QCOMPARE(child<BoardPanel>(w, "pTabla")->cell(index).picture.image(), empty);
    QVERIFY(!child<BoardPanel>(w, "pTabla")->cell(index).picture.hasRedFill());
    QCOMPARE(app.board().CellValue(3, 3), -1);
    QCOMPARE(app.board().CellValue(2, 2), app.head());
    QVERIFY(child<MainToolBar>(w, "JvToolBar1")->isEnabled());
    QVERIFY(child<TalonPanel>(w, "pTalon")->isEnabled());
    QVERIFY(!app.flow().game().busy());
    QCOMPARE(child<QLineEdit>(w, "ePontok")->text(), QStringLiteral("-100 pont"));
}

void TestFMainViews::actionDuringBlink_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("free the board") << "free";
    QTest::newRow("start a new game") << "new";
    QTest::newRow("stop the game") << "stop";
    QTest::newRow("close the window") << "close";
    QTest::newRow("leave the program") << "exit";
}

void TestFMainViews::actionDuringBlink()
{
    QFETCH(QString, action);
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 1));
    app.shapeBoard(kOneHintBoard);
    TfrmMain& w = app.main();

    ModalScript script;
    if (action == QLatin1String("new"))
        script.then([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); })
            .then(acceptInput(QStringLiteral("Második")));
    else if (action == QLatin1String("stop"))
        script.then(clickButton(QStringLiteral("&Igen")));
    else if (action != QLatin1String("free"))
        script.then(clickButton(QStringLiteral("&Nem")));

    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        ran = true;
        if (action == QLatin1String("free")) {
            app.flow().FreeBoard();
        } else if (action == QLatin1String("new")) {
            // A fresh Keret board: (3, 3), the blinking cell, now holds a digit.
            app.setGame(5, 5, 10, 2);
            app.flow().tbNewClick();
        } else if (action == QLatin1String("stop")) {
            app.flow().tbStopClick();
        } else if (action == QLatin1String("close")) {
            w.close();
        } else {
            QTest::keyClick(&w, Qt::Key_Escape);
        }
    });
    w.action(ToolButton::Hint)->trigger();
    QVERIFY(ran);
    QVERIFY(script.done());
    QVERIFY(script.unexpected().isEmpty());
    QVERIFY(!app.flow().game().busy());
    QVERIFY(child<MainToolBar>(w, "JvToolBar1")->isEnabled());
    QVERIFY(child<TalonPanel>(w, "pTalon")->isEnabled());

    if (action == QLatin1String("free") || action == QLatin1String("stop")) {
        QVERIFY(!child<BoardPanel>(w, "pTabla")->hasCells());
    } else if (action == QLatin1String("new")) {
        QCOMPARE(app.flow().state(), GameState::Running);
        QCOMPARE(child<TalonPanel>(w, "pTalon")->tileCount(), 2);
        QCOMPARE(child<BoardPanel>(w, "pTabla")->cellCount(), 25);
        QVERIFY(app.board().CellValue(3, 3) >= 0);
        // Every cell shows its own value: the old blink left nothing behind.
        for (int i = 0; i < 25; ++i) {
            const TSchImage& cell = child<BoardPanel>(w, "pTabla")->cell(i);
            QVERIFY(!cell.picture.hasRedFill());
            QCOMPARE(cell.value, app.board().values()[static_cast<std::size_t>(i)]);
            QCOMPARE(cell.picture.builtinIndex(), cell.value < 0 ? kEmptyTile : cell.value);
        }
        QCOMPARE(child<QLineEdit>(w, "eNev")->text(), QStringLiteral("Második"));
    } else {
        QVERIFY(!w.isVisible());
        // The blink went on to its end on the board it started on.
        QVERIFY(!child<BoardPanel>(w, "pTabla")->cell(app.board().CellIndex(3, 3)).picture.hasRedFill());
    }
    if (action == QLatin1String("stop"))
        QCOMPARE(app.flow().state(), GameState::NoGame);
}

void TestFMainViews::closeWhileNameBoxOpen()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 1));
    TfrmMain& w = app.main();
    ModalScript script;
    script.then([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); })
        .then([&](QWidget* modal) {
            // The window closes under the name box; its question comes first.
            w.close();
            acceptInput(QStringLiteral("Késő"))(modal);
        })
        .then(clickButton(QStringLiteral("&Nem")));
    w.action(ToolButton::New)->trigger();
    QVERIFY(script.done());
    QVERIFY(script.unexpected().isEmpty());
    QVERIFY(!w.isVisible());
    QCOMPARE(script.seen().size(), 3);
    QCOMPARE(script.seen().at(2).title, QStringLiteral("Megerősítés"));
    QCOMPARE(child<QLineEdit>(w, "eNev")->text(), QStringLiteral("Késő"));
}

QTEST_MAIN(TestFMainViews)
#include "test_fmain_views.moc"
