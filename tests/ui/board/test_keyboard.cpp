// SPDX-License-Identifier: GPL-3.0-or-later
// Playing from the keyboard: the cursor, Enter/Space/Backspace against the same moves by mouse, the toolbar keys, a whole game.
#include "tests/ui/board/board_test_util.h"
#include "tests/support/form_controls.h"

#include "files/results_file.h"

#include <QFile>
#include <QKeyEvent>
#include <QMap>
#include <QProgressBar>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

// In a list of keys: a mouse click instead of a key.
constexpr int kClick = -1;

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

// Brings the cursor to (column, row) with the arrow keys, as a player would.
void cursorTo(BoardPanel& board, int column, int row)
{
    if (!board.cursorShown())
        press(&board, Qt::Key_Right);
    const TSchImage& at = board.cell(board.cursorIndex());
    for (int c = at.column; c < column; ++c)
        press(&board, Qt::Key_Right);
    for (int c = at.column; c > column; --c)
        press(&board, Qt::Key_Left);
    for (int r = at.row; r < row; ++r)
        press(&board, Qt::Key_Down);
    for (int r = at.row; r > row; --r)
        press(&board, Qt::Key_Up);
}

// Answers a modal window from its keyboard: text typed into the focused
// control (when given), then one key.
ModalScript::Step typeThen(const QString& text, int key)
{
    return [text, key](QWidget* modal) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
        if (!text.isEmpty()) {
            if (auto* edit = qobject_cast<QLineEdit*>(target))
                edit->selectAll();
            QTest::keyClicks(target, text);
        }
        press(target, key);
    };
}

// Where the player's next key goes: the main window made active again, as
// the desktop does once a dialog has closed.
QWidget* keysTarget(StartedApp& app)
{
    activate(app);
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : &app.main();
}

// The controls of a modal window that Tab should reach: shown, enabled and
// taking the focus by Tab themselves (a spin box's edit stands for it).
QSet<QWidget*> tabStops(QWidget* modal)
{
    QSet<QWidget*> stops;
    for (QWidget* w : modal->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            stops.insert(w);
    return stops;
}

// Tab pressed until the focus comes round again; what it reached. An
// exclusive radio group is one stop, as Tab enters it at its checked button.
QStringList missedByTab(QWidget* modal)
{
    QSet<QWidget*> reached;
    QWidget* first = modal->focusWidget();
    if (!first)
        return {QStringLiteral("no focus at all")};
    for (int i = 0; i < 200; ++i) {
        QWidget* now = modal->focusWidget();
        reached.insert(now);
        QTest::keyClick(now, Qt::Key_Tab);
        if (modal->focusWidget() == first)
            break;
    }
    QStringList missed;
    for (QWidget* w : tabStops(modal)) {
        if (reached.contains(w))
            continue;
        const auto* radio = qobject_cast<QRadioButton*>(w);
        if (radio && radio->autoExclusive() && !radio->isChecked())
            continue;
        missed << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    }
    return missed;
}

struct Seen {
    std::vector<std::int32_t> cells;
    std::vector<int> talon;
    QString score;
    GameState state;
    bool operator==(const Seen&) const = default;
};

Seen seen(StartedApp& app)
{
    std::vector<std::int32_t> panel;
    for (int i = 0; i < app.boardPanel().cellCount(); ++i)
        panel.push_back(app.boardPanel().cell(i).value);
    // The panel must show what the engine holds.
    if (panel != app.board().values())
        panel.clear();
    return {panel, app.flow().game().talon().digits(), child<QLineEdit>(app.main(), "ePontok")->text(),
            app.flow().state()};
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }

    // The board takes the keys with every new and loaded game; the cursor
    // stays out of sight until a key asks for it.
    void boardTakesFocus()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(activate(app));
        QVERIFY(app.startGame(5, 5, 10, 2));
        QVERIFY(boardHasKeys(app));
        QVERIFY(!app.boardPanel().cursorShown());

        // Lost to nothing while paused, taken back on resume.
        app.main().action(ToolButton::Pause)->trigger();
        app.main().action(ToolButton::Pause)->trigger();
        QVERIFY(boardHasKeys(app));

        QVERIFY(
            writeGame(app.file(QStringLiteral("Save/a.mrd")), makeSavedGame(5, 5, kSmallBoardCells, kSmallBoardTalon)));
        app.boardPanel().clearFocus();
        QVERIFY(loadGame(app, app.file(QStringLiteral("Save/a.mrd"))));
        QVERIFY(boardHasKeys(app));
        QVERIFY(!app.boardPanel().cursorShown());
    }

    void cursorKeys_data()
    {
        QTest::addColumn<QSize>("board");     // columns x rows
        QTest::addColumn<QList<int>>("keys"); // kClick: a right click on the last cell
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        const QSize wide(7, 4);
        const int none = Qt::NoModifier;
        QTest::newRow("first arrow only shows") << wide << QList<int>{Qt::Key_Down} << none << 1 << 1;
        QTest::newRow("then moves one cell")
            << wide << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right} << none << 2 << 2;
        QTest::newRow("stops at the left and top edges")
            << wide << QList<int>{Qt::Key_Left, Qt::Key_Left, Qt::Key_Up} << none << 1 << 1;
        QTest::newRow("stops at the right edge, no wrap")
            << wide << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                                  Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
            << none << 7 << 1;
        const QList<int> downs(9, Qt::Key_Down);
        QTest::newRow("stops at the bottom edge") << wide << downs << none << 1 << 4;
        QTest::newRow("stops at the bottom edge of a tall board") << QSize(4, 7) << downs << none << 1 << 7;
        QTest::newRow("End keeps the row")
            << wide << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_End} << none << 7 << 2;
        QTest::newRow("End after a mouse click moves at once")
            << wide << QList<int>{Qt::Key_Down, Qt::Key_Down, kClick, Qt::Key_End} << none << 7 << 2;
        QTest::newRow("Home") << wide << QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Home} << none
                              << 1 << 1;
        QTest::newRow("Shift held") << wide << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_End}
                                    << int(Qt::ShiftModifier) << 7 << 2;
    }

    void cursorKeys()
    {
        QFETCH(QSize, board);
        QFETCH(QList<int>, keys);
        QFETCH(int, modifiers);
        QFETCH(int, column);
        QFETCH(int, row);
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(board.width(), board.height(), 10, 1));
        BoardPanel& panel = app.boardPanel();
        const std::vector<std::int32_t> before = app.board().values();
        const QString score = child<QLineEdit>(app.main(), "ePontok")->text();
        for (int key : keys) {
            if (key == kClick) {
                const QPoint last = cellCentre(board.width(), board.height(), panel.cellSize());
                QTest::mouseClick(&panel, Qt::RightButton, {}, last);
                QVERIFY(!panel.cursorShown());
                continue;
            }
            press(&panel, key, static_cast<Qt::KeyboardModifiers>(modifiers));
        }
        QVERIFY(panel.cursorShown());
        QCOMPARE(panel.cell(panel.cursorIndex()).column, column);
        QCOMPARE(panel.cell(panel.cursorIndex()).row, row);
        // Moving the cursor is no move.
        QCOMPARE(app.board().values(), before);
        QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), score);
    }

    // A mouse press hides the cursor; the next arrow shows it where it was,
    // and a new board starts it on the top-left cell again.
    void mouseHidesCursor()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(5, 5, 10, 1));
        BoardPanel& board = app.boardPanel();
        cursorTo(board, 3, 4);
        QTest::mousePress(&board, Qt::RightButton, {}, cellCentre(5, 5, board.cellSize()));
        QTest::mouseRelease(&board, Qt::RightButton, {}, cellCentre(5, 5, board.cellSize()));
        QVERIFY(!board.cursorShown());
        press(&board, Qt::Key_Up);
        QVERIFY(board.cursorShown());
        QCOMPARE(board.cursorIndex(), linearIndex(5, 3, 4));

        QVERIFY(app.startGame(5, 5, 10, 1));
        QVERIFY(!board.cursorShown());
        QCOMPARE(board.cursorIndex(), 0);
    }

    // The same moves by keys and by mouse, from the same saved game with the
    // same talon draws, give the same board, talon and score at every step.
    void keysMatchMouse()
    {
        StartedApp byMouse;
        StartedApp byKeys;
        QVERIFY(byMouse.ok() && byKeys.ok());
        for (StartedApp* app : {&byMouse, &byKeys}) {
            const QString path = app->file(QStringLiteral("Save/same.mrd"));
            QVERIFY(writeGame(path, makeSavedGame(5, 5, kSmallBoardCells, kSmallBoardTalon)));
            QVERIFY(loadGame(*app, path));
            reseed(*app, 4242);
        }
        QCOMPARE(seen(byKeys), seen(byMouse));

        struct Step {
            int column; // 0: the talon head
            int row;
            int key;
        };
        const QList<Step> steps{
            {2, 1, Qt::Key_Return}, {0, 0, Qt::Key_Backspace}, {3, 2, Qt::Key_Space},     {1, 1, Qt::Key_Enter},
            {4, 4, Qt::Key_Return}, {5, 4, Qt::Key_Space},     {0, 0, Qt::Key_Backspace}, {3, 5, Qt::Key_Return},
            {4, 5, Qt::Key_Return}, {1, 2, Qt::Key_Space},
        };
        BoardPanel& keysBoard = byKeys.boardPanel();
        const int s = byMouse.boardPanel().cellSize();
        int moved = 0;
        for (const Step& step : steps) {
            if (step.column == 0) {
                QTest::mouseClick(&byMouse.talonPanel(), Qt::LeftButton, {}, talonCentre(1));
                press(&keysBoard, step.key);
            } else {
                QTest::mouseClick(&byMouse.boardPanel(), Qt::LeftButton, {}, cellCentre(step.column, step.row, s));
                cursorTo(keysBoard, step.column, step.row);
                press(&keysBoard, step.key);
            }
            const Seen mouse = seen(byMouse);
            QCOMPARE(seen(byKeys), mouse);
            QVERIFY(!mouse.cells.empty());
            ++moved;
        }
        QCOMPARE(moved, steps.size());
        // The moves were real: the board and the score changed on the way.
        QVERIFY(byKeys.board().values() != kSmallBoardCells);
        QVERIFY(child<QLineEdit>(byKeys.main(), "ePontok")->text() != QStringLiteral("0 pont"));
    }

    // Where a click does nothing, the key does nothing either.
    void keysIgnoredWhereClicksAre()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(loadSmallBoard(app, QStringLiteral("g.mrd")));
        BoardPanel& board = app.boardPanel();
        cursorTo(board, 2, 1);
        const Seen before = seen(app);

        // The talon disabled, as during the hint: no skip.
        app.main().requests().setTalonPanelEnabled(false);
        press(&board, Qt::Key_Backspace);
        QCOMPARE(seen(app), before);
        app.main().requests().setTalonPanelEnabled(true);

        // A held key is one press: its repeats play nothing.
        press(&board, Qt::Key_Return);
        const Seen once = seen(app);
        QVERIFY(once != before);
        for (int key : {Qt::Key_Return, Qt::Key_Backspace}) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(&board, &repeat);
        }
        QCOMPARE(seen(app), once);

        // With the busy flag of the hint search set, Enter is ignored like a click.
        cursorTo(board, 4, 1);
        app.flow().game().setBusy(true);
        press(&board, Qt::Key_Return);
        QCOMPARE(seen(app), once);
        app.flow().game().setBusy(false);

        // Paused: the board is hidden and takes nothing.
        app.main().action(ToolButton::Pause)->trigger();
        press(&board, Qt::Key_Return);
        press(&board, Qt::Key_Backspace);
        app.main().action(ToolButton::Pause)->trigger();
        QCOMPARE(seen(app), once);
    }

    // The eight keys, their hints, and a key acting only as its enabled button.
    void toolbarKeys_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("enabledInGame");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("new") << int(ToolButton::New) << int(Qt::Key_N) << ctrl << "Új játék kezdése (Ctrl+N)" << true;
        QTest::newRow("open") << int(ToolButton::Open) << int(Qt::Key_O) << ctrl << "Elmentett játék betöltése (Ctrl+O)"
                              << true;
        QTest::newRow("save") << int(ToolButton::Save) << int(Qt::Key_S) << ctrl
                              << "A játék állásának elmentése (Ctrl+S)" << true;
        QTest::newRow("pause") << int(ToolButton::Pause) << int(Qt::Key_P) << 0 << "Játék szüneteltetése... (P)"
                               << true;
        QTest::newRow("hint") << int(ToolButton::Hint) << int(Qt::Key_H) << 0
                              << "Megmutatja, hogy hová rakhatod a soron következő számot, de büntetőpontot kapsz "
                                 "érte. (H)"
                              << true;
        QTest::newRow("stop") << int(ToolButton::Stop) << int(Qt::Key_E) << ctrl << "Játék leállítása (Ctrl+E)" << true;
        QTest::newRow("results") << int(ToolButton::HighScore) << int(Qt::Key_R) << ctrl
                                 << "Az eddigi játékok eredményei (Ctrl+R)" << true;
        QTest::newRow("setup") << int(ToolButton::Setup) << int(Qt::Key_T) << ctrl << "Beállítások (Ctrl+T)" << false;
    }

    void toolbarKeys()
    {
        QFETCH(int, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, hint);
        QFETCH(bool, enabledInGame);
        const auto which = static_cast<ToolButton>(button);
        const auto mods = static_cast<Qt::KeyboardModifiers>(modifiers);

        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(activate(app));
        QAction* act = app.main().action(which);
        QCOMPARE(act->toolTip(), hint);
        QCOMPARE(app.main().toolButton(which)->accessibleDescription(), hint);
        QVERIFY(!app.main().toolButton(which)->accessibleName().contains(QLatin1Char('(')));

        QVERIFY(app.startGame(5, 5, 10, 2));
        // A full board: the hint finds nothing and blinks nothing.
        const QString full = QStringLiteral("77777");
        app.shapeBoard({full, full, full, full, full});
        QVERIFY(boardHasKeys(app));
        // Whatever window the command opens is closed unanswered.
        ModalScript refuseAll;
        QSignalSpy clicked(act, &QAction::triggered);
        press(&app.boardPanel(), key, mods);
        QTRY_VERIFY(refuseAll.done());
        QCOMPARE(clicked.count(), enabledInGame ? 1 : 0);
        QCOMPARE(act->isEnabled(), enabledInGame);

        // The whole toolbar off, as during the hint: the key is dead too.
        if (QApplication::focusWidget() != &app.boardPanel())
            QVERIFY(activate(app));
        app.main().requests().setToolbarEnabled(false);
        press(&app.boardPanel(), key, mods);
        app.main().requests().setToolbarEnabled(true);
        QCOMPARE(clicked.count(), enabledInGame ? 1 : 0);
    }

    // The help's main topic lists every key of the board and the toolbar.
    void helpListsTheKeys()
    {
        const QString source = QFINDTESTDATA("../../../ui/help/Mirelda.hlp");
        QFile file(source);
        QVERIFY2(file.open(QIODevice::ReadOnly), "ui/help/Mirelda.hlp not found from the test's source folder");
        const QString help = QString::fromUtf8(file.readAll());
        const qsizetype from = help.indexOf(QStringLiteral("<a name=\"10\">"));
        QVERIFY(from >= 0);
        const QString topic = help.mid(from, help.indexOf(QStringLiteral("<h2>"), from) - from);

        StartedApp app;
        QVERIFY(app.ok());
        QStringList keys{QStringLiteral("Home"),   QStringLiteral("End"),       QStringLiteral("Enter"),
                         QStringLiteral("Szóköz"), QStringLiteral("Backspace"), QStringLiteral("nyílbillentyűk"),
                         QStringLiteral("Tab")};
        for (int b = 0; b <= int(ToolButton::Help); ++b) {
            const QKeySequence key = child<MainToolBar>(app.main(), "JvToolBar1")->shortcut(static_cast<ToolButton>(b));
            if (!key.isEmpty())
                keys << key.toString(QKeySequence::PortableText);
        }
        QCOMPARE(keys.size(), 7 + 8);
        for (const QString& key : std::as_const(keys))
            QVERIFY2(topic.contains(QStringLiteral("<b>%1</b>").arg(key)), qPrintable(key));
    }

    // Every control of the type dialog, the name box, the setup dialog and
    // the results window is reached by Tab, and Esc closes each of them.
    void dialogsByTab()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QMap<QString, QStringList> missed;
        QStringList closed;
        const auto walk = [&](QWidget* modal) {
            missed.insert(modal->windowTitle(), missedByTab(modal));
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
            if (!modal->isVisible())
                closed << modal->windowTitle();
        };
        const auto enterThenWalk = [&](QWidget* modal) {
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
        };
        {
            // The type dialog walked and closed; then confirmed, for the name box.
            ModalScript script;
            script.then(walk);
            app.main().action(ToolButton::New)->trigger();
            QTRY_VERIFY(script.done());
        }
        {
            ModalScript script;
            script.then(enterThenWalk).then(walk);
            app.main().action(ToolButton::New)->trigger();
            QTRY_VERIFY(script.done());
        }
        for (QAction* command : {app.main().action(ToolButton::Setup), app.main().action(ToolButton::HighScore)}) {
            ModalScript script;
            script.then(walk);
            command->trigger();
            QTRY_VERIFY(script.done());
        }
        QCOMPARE(missed.size(), 4);
        for (auto it = missed.cbegin(); it != missed.cend(); ++it)
            QVERIFY2(it.value().isEmpty(), qPrintable(it.key() + QStringLiteral(": ") + it.value().join(", ")));
        QCOMPARE(closed.size(), 4);
    }

    // P held down sends one press and then repeats: the game pauses once
    // and stays paused.
    void heldPPausesOnce()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(5, 5, 10, 2));
        QVERIFY(boardHasKeys(app));
        QSignalSpy paused(app.main().action(ToolButton::Pause), &QAction::triggered);
        BoardPanel& panel = app.boardPanel();
        for (int i = 0; i < 4; ++i) {
            const bool repeat = i > 0;
            if (qt_sendShortcutOverrideEvent(&panel, 0, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"), repeat))
                continue;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"), repeat);
            QApplication::sendEvent(&panel, &press);
        }
        QTest::keyRelease(&panel, Qt::Key_P);
        QCOMPARE(paused.count(), 1);
        QCOMPARE(app.flow().state(), GameState::Paused);
    }

    // The help window open and active beside the main window takes its
    // own keys: P and Ctrl+N there do nothing to the game.
    void toolbarKeysSilentInHelpWindow()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(5, 5, 10, 2));
        QVERIFY(boardHasKeys(app));
        app.main().action(ToolButton::Help)->trigger();
        QWidget* help = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("mireldaHelpWindow") && w->isVisible())
                help = w;
        QVERIFY(help);
        help->activateWindow();
        QApplication::setActiveWindow(help);
        QVERIFY(QTest::qWaitForWindowActive(help));
        QSignalSpy paused(app.main().action(ToolButton::Pause), &QAction::triggered);
        QSignalSpy newGame(app.main().action(ToolButton::New), &QAction::triggered);
        ModalScript refuseAll;

        QWidget* target = help->focusWidget() ? help->focusWidget() : help;
        press(target, Qt::Key_P);
        press(target, Qt::Key_N, Qt::ControlModifier);
        QCoreApplication::processEvents();

        QCOMPARE(paused.count(), 0);
        QCOMPARE(newGame.count(), 0);
        QCOMPARE(app.flow().state(), GameState::Running);
        QVERIFY(refuseAll.unexpected().isEmpty());
        help->close();
    }

    // A key of the main window does nothing while a dialog is open over it.
    void toolbarKeysSilentInDialogs()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(activate(app));
        QSignalSpy results(app.main().action(ToolButton::HighScore), &QAction::triggered);
        QSignalSpy newGame(app.main().action(ToolButton::New), &QAction::triggered);
        bool dialogSeen = false;
        ModalScript script;
        script.then([&](QWidget* modal) {
            dialogSeen = true;
            press(modal, Qt::Key_R, Qt::ControlModifier);
            press(modal, Qt::Key_N, Qt::ControlModifier);
            rejectWindow(modal);
        });
        press(&app.main(), Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY(script.done());
        QVERIFY(dialogSeen);
        QCOMPARE(results.count(), 0);
        QCOMPARE(newGame.count(), 0);
        QVERIFY(script.unexpected().isEmpty());
    }

    // New, a move, save, stop, open and the winning move, all by keys.
    void wholeGameByKeyboard()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(activate(app));
        app.setGame(5, 5, 10, 2);
        {
            ModalScript script;
            script.then(typeThen(QString(), Qt::Key_Return)).then(typeThen(QStringLiteral("Kata"), Qt::Key_Return));
            press(&app.main(), Qt::Key_N, Qt::ControlModifier);
            QTRY_VERIFY(script.done());
            QVERIFY(script.unexpected().isEmpty());
        }
        QCOMPARE(app.flow().state(), GameState::Running);
        QCOMPARE(child<QLineEdit>(app.main(), "eNev")->text(), QStringLiteral("Kata"));
        QVERIFY(boardHasKeys(app));
        BoardPanel& board = app.boardPanel();

        // One move on an empty cell, or a skip when the board is full.
        app.shapeBoard({QStringLiteral("m.m")});
        const Seen fresh = seen(app);
        cursorTo(board, 2, 1);
        press(keysTarget(app), Qt::Key_Space);
        const Seen played = seen(app);
        QVERIFY(played != fresh);

        const QString path = app.file(QStringLiteral("Save/kata.mrd"));
        {
            ModalScript script;
            script.then(typeThen(path, Qt::Key_Return)).then(typeThen(QString(), Qt::Key_Return));
            press(keysTarget(app), Qt::Key_S, Qt::ControlModifier);
            QTRY_VERIFY(script.done());
            QVERIFY(script.unexpected().isEmpty());
        }
        QVERIFY(QFileInfo::exists(path));
        {
            ModalScript script;
            script.then(typeThen(QString(), Qt::Key_Return));
            press(keysTarget(app), Qt::Key_E, Qt::ControlModifier);
            QTRY_VERIFY(script.done());
            QCOMPARE(script.seenTexts(), QStringList{QStringLiteral("Biztos be akarod fejezni?")});
        }
        QCOMPARE(app.flow().state(), GameState::NoGame);
        QCOMPARE(board.cellCount(), 0);
        {
            ModalScript script;
            script.then(typeThen(path, Qt::Key_Return)).then(typeThen(QString(), Qt::Key_Return));
            press(keysTarget(app), Qt::Key_O, Qt::ControlModifier);
            QTRY_VERIFY(script.done());
            QVERIFY(script.unexpected().isEmpty());
        }
        QCOMPARE(seen(app), played);
        QVERIFY(boardHasKeys(app));

        // A board one move from empty: the head digit alone, beside an empty cell.
        app.shapeBoard({QStringLiteral("h...."), QStringLiteral("....."), QStringLiteral("....."),
                        QStringLiteral("....."), QStringLiteral(".....")});
        cursorTo(board, 2, 2);
        {
            ModalScript script;
            // The win asks about the results list; Esc answers the safe
            // "Nem", so no results window follows (it would be unexpected).
            bool closed = false;
            script.then([&closed](QWidget* modal) {
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
                press(target, Qt::Key_Escape);
                closed = !modal->isVisible();
                if (!closed)
                    rejectWindow(modal);
            });
            press(&board, Qt::Key_Return);
            QTRY_VERIFY(script.done());
            QVERIFY(script.unexpected().isEmpty());
            QVERIFY(script.seenTexts().value(0).startsWith(QStringLiteral("Szuper!")));
            QVERIFY(closed);
        }
        QCOMPARE(app.flow().state(), GameState::NoGame);
        const ResultsRead results = readResults(app.folder());
        QCOMPARE(results.records.size(), 1);
        QCOMPARE(results.records.front().Nev.text(), QStringLiteral("Kata"));
    }

    // The frame is painted over the cell, in a dark and a light line, and
    // never drawn into the cell's picture.
    void cursorFrame()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(5, 5, 10, 1));
        BoardPanel& board = app.boardPanel();
        const TilePicture before = board.cell(0).picture;
        const QImage plain = board.grab(board.cellRect(0)).toImage();
        press(&board, Qt::Key_Right);
        const QImage framed = board.grab(board.cellRect(0)).toImage();
        QVERIFY(framed != plain);
        QVERIFY(board.cell(0).picture.image() == before.image());
        const QColor outer = framed.pixelColor(0, 32);
        const QColor inner = framed.pixelColor(4, 32);
        QVERIFY(qAbs(outer.lightness() - inner.lightness()) > 100);
        press(&board, Qt::Key_Right);
        QCOMPARE(board.grab(board.cellRect(0)).toImage(), plain);
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
