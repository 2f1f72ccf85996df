// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of every window within reach on the screen it opens on: in sight, or brought into
// sight by the window's scrolling; the talon's tiles, the board's cells and the info fields inside the
// main window. Run also on 1024 x 768 at a scale factor of 2 and on 1366 x 768 at 1.5.
#include "tests/support/fmain_fixture.h"
#include "tests/support/modal.h"
#include "tests/support/results_fixture.h"
#include "tests/support/window_walk.h"
#include "ui/common/help_window.h"
#include "ui/dialogs/fSetup.h"
#include "ui/dialogs/fType.h"
#include "ui/results/fResults.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace mirelda;
using namespace mirelda::test;

namespace {

QString describe(const QWidget& w, const QRect& r)
{
    QString text = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        text += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        text += QStringLiteral(" \"") + label->text().left(30) + QLatin1Char('"');
    return text + QStringLiteral(" at %1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A control a player reads or uses. The parts of a spin box or a combo box
// are reached through it.
bool isControl(const QWidget& w)
{
    const QWidget* parent = w.parentWidget();
    if (parent != nullptr && (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent)))
        return false;
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return !label->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
           qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QTabBar*>(&w);
}

// Whether w lies inside a view that scrolls its own contents (a list, a
// text): that view brings them into sight, and is checked itself.
bool insideOwnScroller(const QWidget& w, const QWidget& window)
{
    for (const QWidget* p = w.parentWidget(); p != nullptr && p != &window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) && !qobject_cast<const QScrollArea*>(p))
            return true;
    return false;
}

// The window's scroll area around w, which brings w into view, or null.
QScrollArea* scrollAreaAround(const QWidget& w, const QWidget& window)
{
    for (QWidget* p = w.parentWidget(); p != nullptr && p != &window; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p))
            return area;
    return nullptr;
}

// The part of the window's client area that shows w's rectangle r (in w's
// coordinates): clipped by every ancestor on the way.
QRect shownPart(const QWidget& w, QRect r, const QWidget& window)
{
    const QWidget* at = &w;
    while (at != &window && at->parentWidget() != nullptr) {
        r = r.translated(at->pos()).intersected(at->parentWidget()->rect());
        at = at->parentWidget();
    }
    return r;
}

// The whole of r (in w's coordinates) is in sight once the window's scroll
// area, if any, has brought w there; and the window lies on the screen.
void checkInSight(QWidget& w, const QRect& r, QWidget& window)
{
    if (QScrollArea* area = scrollAreaAround(w, window)) {
        const QPoint centre = w.mapTo(area->widget(), r.center());
        area->ensureVisible(centre.x(), centre.y(), r.width() / 2 + 1, r.height() / 2 + 1);
        QCoreApplication::processEvents();
    }
    const QRect shown = shownPart(w, r, window);
    const QRect whole(w.mapTo(&window, r.topLeft()), r.size());
    QVERIFY2(shown == whole, qPrintable(describe(w, whole) + QStringLiteral(" shows only ") +
                                        QStringLiteral("%1,%2 %3 x %4 in %5 x %6")
                                            .arg(shown.x())
                                            .arg(shown.y())
                                            .arg(shown.width())
                                            .arg(shown.height())
                                            .arg(window.width())
                                            .arg(window.height())));
}

// Every control of window that is shown now.
void checkControls(QWidget& window)
{
    const QRect desktop = window.screen()->availableGeometry();
    QVERIFY2(desktop.contains(window.frameGeometry()), qPrintable(window.objectName()));
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || !isControl(*w) || insideOwnScroller(*w, window))
            continue;
        checkInSight(*w, w->rect(), window);
        if (QTest::currentTestFailed())
            return;
    }
    // A view that scrolls itself shows a useful part of itself.
    for (QAbstractScrollArea* view : window.findChildren<QAbstractScrollArea*>()) {
        if (!view->isVisibleTo(&window) || qobject_cast<QScrollArea*>(view) || insideOwnScroller(*view, window))
            continue;
        checkInSight(*view, QRect(QPoint(0, 0), view->size().boundedTo(QSize(60, 40))), window);
    }
}

} // namespace

class TestReachable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void mainWindowShowsTheWholeGame_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("talon");
        QTest::newRow("5 x 5, talon of 5") << 5 << 5 << 5;
        QTest::newRow("25 x 25, talon of 5") << 25 << 25 << 5;
        QTest::newRow("10 x 7, talon of 3") << 10 << 7 << 3;
        QTest::newRow("7 x 7, talon of 1") << 7 << 7 << 1;
    }
    void mainWindowShowsTheWholeGame()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, talon);
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(columns, rows, 10, talon));
        TfrmMain& w = app.main();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        checkControls(w);
        TalonPanel& tiles = app.talonPanel();
        QCOMPARE(tiles.tileCount(), talon);
        for (int i = 0; i < talon; ++i)
            checkInSight(tiles, tiles.tileRect(i), w);
        // Tiles stand apart and keep their order, head on top.
        for (int i = 1; i < talon; ++i)
            QVERIFY(tiles.tileRect(i).top() >= tiles.tileRect(i - 1).bottom());
        BoardPanel& board = app.boardPanel();
        QCOMPARE(board.cellCount(), columns * rows);
        checkInSight(board, board.cellRect(board.cellCount() - 1), w);
        for (const char* name : {"eIdo", "eNev", "ePontok"})
            checkInSight(*child<QWidget>(w, name), child<QWidget>(w, name)->rect(), w);
    }

    // A keyboard player reaches a control out of sight (by Tab or its
    // letter), and the window scrolls it into sight as it takes the focus.
    void focusScrollsIntoSight()
    {
        StartedApp app;
        QVERIFY(app.ok());
        TfrmResults& results = *app.main().resultsDialog();
        results.show();
        QVERIFY(QTest::qWaitForWindowExposed(&results));
        for (const char* name : {"btOK", "cbCsak", "btSave", "rgLista"}) {
            auto* control = results.findChild<QWidget*>(QLatin1String(name));
            QVERIFY(control);
            QWidget* target = control->focusPolicy() != Qt::NoFocus ? control : control->nextInFocusChain();
            target->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QRect whole(target->mapTo(&results, QPoint(0, 0)), target->size());
            QVERIFY2(shownPart(*target, target->rect(), results) == whole, name);
        }
        results.hide();
    }

    void dialogsShowEveryControl()
    {
        StartedApp app;
        QVERIFY(app.ok());
        writeResultsFile(app.folder(), {HandRecord(), HandRecord().name("Masik").score(12).ownScoring()});
        checkShown(*app.main().typeDialog(), checkControls);
        QVERIFY(!QTest::currentTestFailed());
        checkShown(*app.main().setupDialog(), checkControls);
        QVERIFY(!QTest::currentTestFailed());
        checkShown(*app.main().resultsDialog(), checkControls);
    }

    void helpWindowShowsEveryControl()
    {
        StartedApp app;
        QVERIFY(app.ok());
        showHelpTopic(&app.main(), app.folder(), 10);
        QWidget* help = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("mireldaHelpWindow") && w->isVisible())
                help = w;
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        checkControls(*help);
        help->close();
    }

    void chartWindowShowsEveryControl()
    {
        StartedApp app;
        QVERIFY(app.ok());
        writeResultsFile(app.folder(),
                         {HandRecord().level(2).score(500).at(QDateTime(QDate(2004, 3, 5), QTime(9, 0))),
                          HandRecord().level(2).score(900).at(QDateTime(QDate(2004, 5, 5), QTime(9, 0))),
                          HandRecord().level(3).score(700).at(QDateTime(QDate(2004, 4, 5), QTime(9, 0)))});
        TfrmResults& results = *app.main().resultsDialog();
        results.show();
        QVERIFY(QTest::qWaitForWindowExposed(&results));
        bool seen = false;
        whenModal<QDialog>([&seen](QDialog* chart) {
            seen = chart->objectName() == QStringLiteral("frmChart");
            if (QTest::qWaitForWindowExposed(chart)) {
                QCoreApplication::processEvents();
                checkControls(*chart);
            }
            chart->reject();
        });
        auto* grafikon = results.findChild<QPushButton*>(QStringLiteral("btGrafikon"));
        QVERIFY(grafikon);
        grafikon->click();
        QVERIFY(seen);
        results.hide();
    }
};

QTEST_MAIN(TestReachable)
#include "test_reachable.moc"
