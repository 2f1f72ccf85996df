// SPDX-License-Identifier: GPL-3.0-or-later
// The board and talon as a screen reader sees them through QAccessible: the table, the list, names, focus and change events.
#include "tests/ui/board/board_test_util.h"
#include "tests/support/form_controls.h"

#include "ui/common/announcer.h"
#include "ui/board/board_accessible.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>
#include <QStandardPaths>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <functional>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

// What the update handler saw: the event type, the object and the child.
struct Heard {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString value;
};

// The update handler is a plain function pointer, so it reaches the list of
// the running test through this one pointer, set only while a test listens.
QList<Heard>* listening = nullptr;
// Run on each event as it is told, while the sender is still in the middle of its change.
std::function<void(QAccessibleEvent*)> whenHeard;

void listen(QAccessibleEvent* event)
{
    if (whenHeard)
        whenHeard(event);
    if (!listening)
        return;
    QString value;
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
    // What a shown object is called at the moment it appears.
    if (event->type() == QAccessible::ObjectShow && event->accessibleInterface())
        value = event->accessibleInterface()->text(QAccessible::Name);
    listening->push_back({event->type(), event->object(), event->child(), value});
}

QList<int> childrenHeard(const QList<Heard>& heard, QAccessible::Event type, QObject* object)
{
    QList<int> children;
    for (const Heard& h : heard)
        if (h.type == type && h.object == object)
            children << h.child;
    return children;
}

QStringList childNames(QAccessibleInterface* iface)
{
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i)
        names << iface->child(i)->text(QAccessible::Name);
    return names;
}

} // namespace

class TestBoardAccessible : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        // As a screen reader on the desktop does: without it no event is sent.
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
        QAccessible::installUpdateHandler(listen);
    }

    void init()
    {
        heard_.clear();
        listening = &heard_;
    }

    void cleanup() { listening = nullptr; }

    void names_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        QTest::newRow("digit") << 5 << 3 << 7 << "3. sor, 5. oszlop: 7";
        QTest::newRow("empty") << 5 << 3 << -1 << "3. sor, 5. oszlop: üres";
        QTest::newRow("zero") << 1 << 1 << 0 << "1. sor, 1. oszlop: 0";
        QTest::newRow("ten is A") << 25 << 12 << 10 << "12. sor, 25. oszlop: A";
        QTest::newRow("fifteen is F") << 2 << 25 << 15 << "25. sor, 2. oszlop: F";
    }

    void names()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, value);
        QFETCH(QString, name);
        QCOMPARE(cellAccessibleName(column, row, value), name);
    }

    void talonNames()
    {
        QCOMPARE(talonTileAccessibleName(1, 7), QStringLiteral("1. szám (soron következő): 7"));
        QCOMPARE(talonTileAccessibleName(2, 11), QStringLiteral("2. szám: B"));
        QCOMPARE(talonTileAccessibleName(5, 0), QStringLiteral("5. szám: 0"));
    }

    // A loaded 5 x 5 game: 25 cells in reading order, the talon head first.
    void treeOfLoadedGame()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(loadSmallBoard(app, QStringLiteral("fa.mrd")));

        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&app.boardPanel());
        QVERIFY(board);
        QCOMPARE(board->role(), QAccessible::Table);
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Tábla"));
        QCOMPARE(board->childCount(), 25);
        QStringList expected;
        for (int i = 0; i < 25; ++i)
            expected << cellAccessibleName(i % 5 + 1, i / 5 + 1, kSmallBoardCells[static_cast<std::size_t>(i)]);
        QCOMPARE(childNames(board), expected);
        QCOMPARE(board->child(1)->text(QAccessible::Name), QStringLiteral("1. sor, 2. oszlop: üres"));
        QCOMPARE(board->child(7)->text(QAccessible::Name), QStringLiteral("2. sor, 3. oszlop: üres"));
        QCOMPARE(board->child(8)->text(QAccessible::Name), QStringLiteral("2. sor, 4. oszlop: 5"));

        QAccessibleTableInterface* table = board->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(table->columnCount(), 5);
        QAccessibleInterface* cell = table->cellAt(2, 4); // row 3, column 5
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("3. sor, 5. oszlop: 8"));
        QCOMPARE(board->indexOfChild(cell), 14);
        QCOMPARE(cell->parent(), board);
        QAccessibleTableCellInterface* cellIface = cell->tableCellInterface();
        QVERIFY(cellIface);
        QCOMPARE(cellIface->rowIndex(), 2);
        QCOMPARE(cellIface->columnIndex(), 4);
        // Each cell is where it is painted.
        const QRect painted = app.boardPanel().cellRect(14);
        QCOMPARE(cell->rect(), QRect(app.boardPanel().mapToGlobal(painted.topLeft()), painted.size()));
        QCOMPARE(board->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);

        QAccessibleInterface* talon = QAccessible::queryAccessibleInterface(&app.talonPanel());
        QVERIFY(talon);
        QCOMPARE(talon->role(), QAccessible::List);
        QCOMPARE(childNames(talon), (QStringList{QStringLiteral("1. szám (soron következő): 7"),
                                                 QStringLiteral("2. szám: 2"), QStringLiteral("3. szám: 9")}));
        QCOMPARE(talon->child(0)->role(), QAccessible::ListItem);

        // A new board replaces the cells: the old ones are gone, not stale.
        const QAccessible::Id oldCell = QAccessible::uniqueId(board->child(0));
        QVERIFY(app.startGame(6, 5, 10, 1));
        QCOMPARE(board->childCount(), 30);
        QVERIFY(QAccessible::accessibleInterface(oldCell) == nullptr);
        QCOMPARE(board->child(29)->text(QAccessible::Name).left(17), QStringLiteral("5. sor, 6. oszlop"));
        QCOMPARE(talon->childCount(), 1);

        // No board: no cells, and the line on how to begin.
        app.flow().EndGame();
        app.flow().FreeBoard();
        QCOMPARE(board->childCount(), 0);
        QCOMPARE(talon->childCount(), 0);
        QCOMPARE(board->text(QAccessible::Description), BoardPanel::emptyBoardHint());
    }

    // An interface a screen reader kept from the last game's board, asked
    // while a new board of the same size is told, before anything has asked
    // for the new cells: it is no cell of the new board and says so.
    void cellKeptAcrossNewGameIsInvalid()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(5, 5, 10, 1));
        BoardPanel& panel = app.boardPanel();
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&panel);
        QVERIFY(board);
        QAccessibleInterface* kept = board->child(7);
        QVERIFY(kept && kept->isValid());
        const QAccessible::Id id = QAccessible::uniqueId(kept);

        int asked = 0;
        QStringList seenValid;
        whenHeard = [&](QAccessibleEvent* event) {
            if (event->type() != QAccessible::TableModelChanged || event->object() != &panel ||
                QAccessible::accessibleInterface(id) != kept)
                return;
            ++asked;
            if (kept->isValid() || !kept->text(QAccessible::Name).isEmpty() || board->indexOfChild(kept) != -1)
                seenValid << kept->text(QAccessible::Name);
        };
        const bool started = app.startGame(5, 5, 10, 1);
        whenHeard = nullptr;

        QVERIFY(started);
        QVERIFY(asked > 0);
        QCOMPARE(seenValid, QStringList());
        QVERIFY(board->child(7)->isValid());
        QVERIFY(QAccessible::accessibleInterface(id) == nullptr);
    }

    // The cursor's cell has the focus and each move of it is told.
    void focusFollowsCursor()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(5, 5, 10, 1));
        QVERIFY(boardHasKeys(app));
        BoardPanel& panel = app.boardPanel();
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&panel);
        QVERIFY(!board->focusChild());
        heard_.clear();

        QTest::keyClick(&panel, Qt::Key_Down); // shows the cursor on (1, 1)
        QTest::keyClick(&panel, Qt::Key_Down);
        QTest::keyClick(&panel, Qt::Key_Right);
        QTest::keyClick(&panel, Qt::Key_Up);
        QTest::keyClick(&panel, Qt::Key_Up); // at the top edge: no move, nothing told
        QCOMPARE(childrenHeard(heard_, QAccessible::Focus, &panel), (QList<int>{0, 5, 6, 1}));
        QAccessibleInterface* focused = board->focusChild();
        QVERIFY(focused);
        QCOMPARE(board->indexOfChild(focused), 1);
        QVERIFY(focused->state().focused);
        QVERIFY(focused->state().focusable);
        QVERIFY(!board->child(0)->state().focused);

        // A mouse press hides the cursor: no cell has the focus then.
        QTest::mouseClick(&panel, Qt::RightButton, {}, cellCentre(5, 5, panel.cellSize()));
        QVERIFY(!board->child(1)->state().focused);
        QVERIFY(!board->focusChild());
    }

    // A move's sentence appears as a notification shown, named by the
    // sentence; the keys K, S and I ask for the head, the score and the
    // time the same way, and the focus stays on the board throughout.
    void sentencesShownAsNotifications()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(loadSmallBoard(app, QStringLiteral("hang.mrd")));
        QVERIFY(activate(app));
        QVERIFY(boardHasKeys(app));
        BoardPanel& panel = app.boardPanel();
        const QList<AnnouncerVoice*> voices = app.main().announcer()->voices();
        QVERIFY(!voices.isEmpty());
        for (AnnouncerVoice* voice : voices) {
            QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(voice);
            QCOMPARE(notification->role(), QAccessible::Notification);
            QVERIFY(!notification->state().focusable);
        }

        const auto shownNames = [this, voices] {
            QStringList names;
            for (const Heard& h : std::as_const(heard_))
                if (h.type == QAccessible::ObjectShow && voices.contains(qobject_cast<AnnouncerVoice*>(h.object)))
                    names << h.value;
            return names;
        };
        heard_.clear();
        QTest::keyClick(&panel, Qt::Key_Down);
        QTest::keyClick(&panel, Qt::Key_Right); // (2, 1): 1 + 2 + 4 around it, the head 7 clears them
        QTest::keyClick(&panel, Qt::Key_Return);
        for (const Qt::Key key : {Qt::Key_K, Qt::Key_S, Qt::Key_I})
            QTest::keyClick(&panel, key);
        QCOMPARE(shownNames(), (QStringList{
                                   QStringLiteral("3 szám eltűnt, +20 pont, új pontszám 20. Következő: 2."),
                                   QStringLiteral("Következő: 2."),
                                   QStringLiteral("Pontszám: 20."),
                                   QStringLiteral("Idő: 0:00:00."),
                               }));
        QCOMPARE(QApplication::focusWidget(), &panel);
    }

    // With no screen reader about, a move and a skip make no sentence; the
    // next one made once a reader is there is said again.
    void noSentenceWithoutAReader()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(loadSmallBoard(app, QStringLiteral("hang.mrd")));
        QVERIFY(activate(app));
        QVERIFY(boardHasKeys(app));
        BoardPanel& panel = app.boardPanel();
        QSignalSpy said(app.main().announcer(), &Announcer::said);
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        platform->setActive(false);
        QTest::keyClick(&panel, Qt::Key_Return);
        QTest::keyClick(&panel, Qt::Key_Backspace);
        platform->setActive(true);
        QCOMPARE(said.count(), 0);
        QTest::keyClick(&panel, Qt::Key_Backspace);
        QCOMPARE(said.count(), 1);
        QVERIFY(said.first().first().toString().startsWith(QStringLiteral("Kihagyva: ")));
    }

    // Tab goes from the board to the talon and the info fields, then round
    // the toolbar's usable buttons back to the board.
    void tabOrderOfTheMainWindow()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(5, 5, 10, 3));
        QVERIFY(activate(app));
        QVERIFY(boardHasKeys(app));
        TfrmMain& w = app.main();
        QList<QWidget*> order;
        for (int i = 0; i < 20 && (order.isEmpty() || QApplication::focusWidget() != &app.boardPanel()); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        QCOMPARE(order.mid(0, 4), (QList<QWidget*>{child<TalonPanel>(w, "pTalon"), child<QLineEdit>(w, "eIdo"),
                                                   child<QLineEdit>(w, "eNev"), child<QLineEdit>(w, "ePontok")}));
        QCOMPARE(order.last(), &app.boardPanel());
        QVERIFY(order.contains(static_cast<QWidget*>(w.toolButton(ToolButton::New))));
        QVERIFY(order.contains(static_cast<QWidget*>(w.toolButton(ToolButton::Pause))));
        // A button the game state turns off is passed over.
        QVERIFY(!order.contains(static_cast<QWidget*>(w.toolButton(ToolButton::Setup))));
        // The talon reads from its head when it has the focus.
        QAccessibleInterface* talon = QAccessible::queryAccessibleInterface(child<TalonPanel>(w, "pTalon"));
        child<TalonPanel>(w, "pTalon")->setFocus(Qt::TabFocusReason);
        QVERIFY(talon->focusChild());
        QVERIFY(talon->focusChild()->text(QAccessible::Name).startsWith(QStringLiteral("1. szám (soron következő)")));
    }

    // Tab to the talon lands a reader on its head, after Qt's own focus
    // event of the panel; Up and Down read each tile, and stop at the ends.
    void talonReadTileByTile()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(loadSmallBoard(app, QStringLiteral("talon.mrd")));
        QVERIFY(activate(app));
        TalonPanel& talon = app.talonPanel();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&talon);
        heard_.clear();
        talon.setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(childrenHeard(heard_, QAccessible::Focus, &talon).contains(0));
        const auto focusedName = [list] {
            return list->focusChild() ? list->focusChild()->text(QAccessible::Name) : QString();
        };
        // The last focus told is the head's, not the whole list's.
        const Heard lastFocus = *std::find_if(heard_.crbegin(), heard_.crend(),
                                              [](const Heard& h) { return h.type == QAccessible::Focus; });
        QCOMPARE(lastFocus.object, &talon);
        QCOMPARE(lastFocus.child, 0);
        QCOMPARE(focusedName(), QStringLiteral("1. szám (soron következő): 7"));
        QVERIFY(list->child(0)->state().focused);

        heard_.clear();
        QTest::keyClick(&talon, Qt::Key_Down);
        QCOMPARE(focusedName(), QStringLiteral("2. szám: 2"));
        QVERIFY(!list->child(0)->state().focused);
        QTest::keyClick(&talon, Qt::Key_Down);
        QTest::keyClick(&talon, Qt::Key_Down); // past the last tile: stays
        QTest::keyClick(&talon, Qt::Key_Up);
        QCOMPARE(childrenHeard(heard_, QAccessible::Focus, &talon), (QList<int>{1, 2, 1}));
        QCOMPARE(focusedName(), QStringLiteral("2. szám: 2"));
        // Back by Tab, the talon starts from its head again.
        app.boardPanel().setFocus(Qt::TabFocusReason);
        talon.setFocus(Qt::TabFocusReason);
        QCOMPARE(focusedName(), QStringLiteral("1. szám (soron következő): 7"));
    }

    // The start hint is said once, as the window first holds the focus
    // with no game; a later activation repeats nothing.
    void startHintSaidOnce()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(activate(app));
        QVERIFY(app.main().announcer());
        QCOMPARE(app.main().announcer()->sentence(), BoardPanel::emptyBoardHint());
        QSignalSpy said(app.main().announcer(), &Announcer::said);
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(activate(app));
        QCOMPARE(said.count(), 0);
    }

    // A screen reader that connects only after the window took the focus
    // (the desktop's bus answers a moment after the first show) hears the
    // start hint then, once, where no game has started meanwhile.
    void startHintWaitsForTheScreenReader_data()
    {
        QTest::addColumn<bool>("game");
        QTest::addColumn<int>("hints");
        QTest::newRow("no game") << false << 1;
        QTest::newRow("a game loaded meanwhile") << true << 0;
    }

    void startHintWaitsForTheScreenReader()
    {
        QFETCH(bool, game);
        QFETCH(int, hints);
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        platform->setActive(false);
        const auto listening = qScopeGuard([platform] { platform->setActive(true); });
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(activate(app));
        if (game)
            QVERIFY(loadSmallBoard(app, QStringLiteral("late.mrd")) && activate(app));
        QSignalSpy said(app.main().announcer(), &Announcer::said);
        // Nothing was said while no reader listened.
        QVERIFY(app.main().announcer()->sentence() != BoardPanel::emptyBoardHint());
        platform->setActive(true);
        if (hints > 0)
            QTRY_COMPARE(said.count(), hints);
        QCoreApplication::processEvents();
        QCOMPARE(said.count(), hints);
        if (hints > 0)
            QCOMPARE(said.first().first().toString(), BoardPanel::emptyBoardHint());
        // The reader gone and back, or the window active again, repeats nothing.
        platform->setActive(false);
        platform->setActive(true);
        QVERIFY(activate(app));
        QCoreApplication::processEvents();
        QCOMPARE(said.count(), hints);
    }

    // A move tells the cells it changed, the talon tiles and the score; the
    // clock tells its time.
    void changesTold()
    {
        StartedApp app;
        QVERIFY(app.ok());
        const QString path = app.file(QStringLiteral("Save/v.mrd"));
        SavedGame timed = makeSavedGame(5, 5, kSmallBoardCells, kSmallBoardTalon);
        timed.header.IdoEgyseg = 20; // the clock runs
        QVERIFY(writeGame(path, timed));
        QVERIFY(loadGame(app, path));
        BoardPanel& panel = app.boardPanel();
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&panel);
        QAccessibleInterface* talon = QAccessible::queryAccessibleInterface(&app.talonPanel());
        QVERIFY(board && talon);
        heard_.clear();

        const std::vector<std::int32_t> before = app.board().values();
        QTest::mouseClick(&panel, Qt::LeftButton, {}, cellCentre(2, 1, panel.cellSize()));
        const std::vector<std::int32_t> after = app.board().values();
        QList<int> changed;
        for (int i = 0; i < 25; ++i)
            if (before[static_cast<std::size_t>(i)] != after[static_cast<std::size_t>(i)])
                changed << i;
        QVERIFY(!changed.isEmpty());
        QList<int> told = childrenHeard(heard_, QAccessible::NameChanged, &panel);
        std::sort(told.begin(), told.end());
        QCOMPARE(told, changed);
        for (int i : changed)
            QCOMPARE(board->child(i)->text(QAccessible::Name),
                     cellAccessibleName(i % 5 + 1, i / 5 + 1, after[static_cast<std::size_t>(i)]));
        QCOMPARE(childrenHeard(heard_, QAccessible::NameChanged, &app.talonPanel()), (QList<int>{0, 1, 2}));
        QCOMPARE(talon->child(0)->text(QAccessible::Name), QStringLiteral("1. szám (soron következő): 2"));

        QStringList scores;
        for (const Heard& h : heard_)
            if (h.type == QAccessible::ValueChanged && h.object == child<QLineEdit>(app.main(), "ePontok"))
                scores << h.value;
        QCOMPARE(scores.value(scores.size() - 1), child<QLineEdit>(app.main(), "ePontok")->text());

        heard_.clear();
        app.tick();
        QStringList times;
        for (const Heard& h : heard_)
            if (h.type == QAccessible::ValueChanged && h.object == child<QLineEdit>(app.main(), "eIdo"))
                times << h.value;
        QCOMPARE(times, QStringList{QStringLiteral("0:00:01")});
    }

private:
    QList<Heard> heard_;
};

QTEST_MAIN(TestBoardAccessible)
#include "test_board_accessible.moc"
