// SPDX-License-Identifier: GPL-3.0-or-later
// Windows open in the middle of the desktop, one larger than it keeps its title bar on it, and the
// program's windows fit the desktop: the main window at its start size where that fits, shrunk
// where it does not, the dialogs likewise. Run also on a 1280 x 1024 screen at a scale factor of 2.
#include "ui/common/window_place.h"

#include "tests/support/fmain_fixture.h"
#include "tests/support/flow_bed.h"
#include "tests/support/modal.h"
#include "tests/support/results_fixture.h"
#include "ui/common/file_dialog.h"
#include "ui/common/help_window.h"
#include "ui/results/chart_loader.h"
#include "ui/results/chart_series.h"
#include "ui/results/fResults.h"

#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// The main window's start size: the talon and board panels beside each
// other, the toolbar above and the info bar below.
constexpr QSize kMainStartSize(84 + 604, 42 + 366 + 38);

// The available geometry leaves out panels and docks that the desktop reserves, so its corner need
// not be at 0,0.
QRect desktop()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

bool fitsWithFrame(QSize size)
{
    // The frame is taken off the desktop first, and a negative remainder is raised to 0.
    // boundedTo() then cuts the size to that room and leaves it alone only if both sides fit. With
    // a frame of 1, 20, 1 and 1 on 640 x 512 the room is 638 x 491, so 688 x 446 becomes 638 x 446
    // and does not fit.
    return desktop().size().shrunkBy(kAssumedFrame).expandedTo(QSize(0, 0)).boundedTo(size) == size;
}

// The whole frame on the desktop: the title bar with its close button too.
void checkOnDesktop(const QWidget& window)
{
    // A failed check returns from this helper only. The test is marked as failed, but its caller
    // goes on with its next line.
    const QRect frame = window.frameGeometry();
    QVERIFY2(desktop().contains(frame), qPrintable(QStringLiteral("%1 at %2,%3 %4 x %5 outside %6 x %7")
                                                       .arg(window.objectName())
                                                       .arg(frame.x())
                                                       .arg(frame.y())
                                                       .arg(frame.width())
                                                       .arg(frame.height())
                                                       .arg(desktop().width())
                                                       .arg(desktop().height())));
}

// A dialog opened larger than the desktop where the desktop is small.
void checkFitted(const QWidget& window, QSize designed)
{
    checkOnDesktop(window);
    // Where the designed size fits it must be kept exactly; otherwise at least one side must have
    // become smaller.
    if (fitsWithFrame(designed))
        QCOMPARE(window.size(), designed);
    else
        QVERIFY(window.width() < designed.width() || window.height() < designed.height());
}

} // namespace

// The pure calculations are checked with fixed numbers, while the tests on real windows take the
// screen they run on and choose their expectation through fitsWithFrame(). They therefore hold on
// a large desktop and on a small one.
class TestWindowPlace : public QObject {
    Q_OBJECT
private slots:
    // Standard locations then point to test folders, which keeps the player's own files out of the
    // run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void centredWithin_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("placed");
        // Half of the spare room goes on each side: (1280 - 696) / 2 = 292 and (1024 - 480) / 2 =
        // 272. In the next row the area's corner is added, 100 + 100 and 50 + 100.
        QTest::newRow("fits") << QSize(696, 480) << QRect(0, 0, 1280, 1024) << QRect(292, 272, 696, 480);
        QTest::newRow("fits, area off the origin")
            << QSize(200, 100) << QRect(100, 50, 400, 300) << QRect(200, 150, 200, 100);
        // The middle would put the left edge at (1280 - 1392) / 2 = -56, so it is held at the
        // area's edge, 0. The height still fits and is centred at 32.
        QTest::newRow("wider than the desktop")
            << QSize(1392, 960) << QRect(0, 0, 1280, 1024) << QRect(0, 32, 1392, 960);
        // Here the top would land at 40 - 86 = -46 and is held at 40, below the panel, so the
        // title bar stays in reach.
        QTest::newRow("taller than the desktop, panel on top")
            << QSize(600, 900) << QRect(0, 40, 1024, 728) << QRect(212, 40, 600, 900);
    }
    void centredWithin()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, area);
        QFETCH(QRect, placed);
        QCOMPARE(mirelda::centredWithin(size, area), placed);
    }

    void fittedSize_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("fitted");
        // Left, top, right and bottom: the frame takes 2 from the width and 21 from the height, so
        // 640 x 512 leaves 638 x 491. Each side is cut on its own, and one that fits keeps its
        // length.
        const QMargins frame(1, 20, 1, 1);
        QTest::newRow("fits") << QSize(688, 446) << frame << QSize(1280, 1024) << QSize(688, 446);
        QTest::newRow("fits exactly") << QSize(638, 491) << frame << QSize(640, 512) << QSize(638, 491);
        QTest::newRow("too wide at scale 2") << QSize(688, 446) << frame << QSize(640, 512) << QSize(638, 446);
        QTest::newRow("too tall") << QSize(660, 560) << frame << QSize(1280, 512) << QSize(660, 491);
        QTest::newRow("too large both ways") << QSize(760, 600) << frame << QSize(640, 512) << QSize(638, 491);
        // 10 - 16 and 30 - 48 are both negative; the result is held at 1 x 1 instead of an empty
        // size.
        QTest::newRow("a desktop smaller than the frame")
            << QSize(300, 200) << QMargins(8, 40, 8, 8) << QSize(10, 30) << QSize(1, 1);
    }
    void fittedSize()
    {
        QFETCH(QSize, wanted);
        QFETCH(QMargins, frame);
        QFETCH(QSize, area);
        QFETCH(QSize, fitted);
        QCOMPARE(mirelda::fittedSize(wanted, frame, area), fitted);
    }

    void largeWindowShrunkOnto_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("least");
        QTest::newRow("small") << QSize(300, 200) << QSize(0, 0);
        QTest::newRow("larger than any desktop") << QSize(5000, 4000) << QSize(0, 0);
        QTest::newRow("its least size larger too") << QSize(5000, 4000) << QSize(4000, 3000);
    }
    void largeWindowShrunkOnto()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, least);
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.setMinimumSize(least);
        window.resize(size);
        const bool small = fitsWithFrame(size);
        // fitToScreen() returns whether it had to change the window. It runs before show(), when
        // the real frame is not known yet, so the assumed one decides, as in fitsWithFrame().
        QCOMPARE(fitToScreen(window), !small);
        if (small) {
            QCOMPARE(window.size(), size);
            return;
        }
        // Qt does not let a widget be smaller than its minimum size, so a minimum of 4000 x 3000
        // has to be lowered along with the window.
        QVERIFY(window.minimumSize().width() <= window.width() && window.minimumSize().height() <= window.height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        checkOnDesktop(window);
        // Shown once, its own frame is known and it still fits.
        QVERIFY(!fitToScreen(window));
    }

    void mainWindowAtItsStartSizeWhereItFits()
    {
        StartedApp app;
        QVERIFY(app.ok());
        TfrmMain& w = app.main();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The start size comes to 688 x 446. Either outcome must also leave the whole frame on the
        // desktop.
        if (fitsWithFrame(kMainStartSize))
            QCOMPARE(w.size(), kMainStartSize);
        else
            QVERIFY(w.width() < kMainStartSize.width() || w.height() < kMainStartSize.height());
        checkOnDesktop(w);
    }

    void resultsWindowFits()
    {
        // The folder outlives the flow and the window that use it, because locals are destroyed in
        // reverse order; the window also goes before its flow.
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        writeResultsFile(folder, {HandRecord()});
        FlowBed flow(folder);
        TfrmResults win(flow.flow);
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        checkFitted(win, QSize(641, 459));
    }

    void helpWindowFits()
    {
        QTemporaryDir dir;
        showHelpTopic(nullptr, dir.path(), 10);
        QWidget* help = nullptr;
        // showHelpTopic() is called without a result to hold on to, so the window is looked up by
        // its object name among the visible top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("mireldaHelpWindow") && w->isVisible())
                help = w;
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        checkFitted(*help, QSize(660, 560));
        help->close();
    }

    void chartWindowFits()
    {
        // An empty series is enough to get a window. If none could be made, the returned error
        // text becomes the failure message.
        ChartWindow chart = makeChartWindow({}, QString(), nullptr, QStringLiteral(MIRELDA_BIN_DIR));
        QVERIFY2(chart.window, qPrintable(chart.error));
        chart.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(chart.window.get()));
        checkFitted(*chart.window, QSize(760, 480));
    }

    void fileDialogFitsAndSaysMegsem()
    {
        QTemporaryDir dir;
        QString cancel;
        // The handler has to be set up before runFileDialog(), which does not return until the
        // dialog is closed. The reject() in it ends that wait, and a cancelled dialog gives an
        // empty string.
        whenModal<QFileDialog>([&cancel](QFileDialog* dialog) {
            checkOnDesktop(*dialog);
            // Qt's own cancel button, in the program's word.
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Mégsem"))
                    cancel = button->text();
            dialog->reject();
        });
        FileDialogSetup setup;
        setup.title = QStringLiteral("Mentés");
        setup.objectName = QStringLiteral("dlgSave");
        setup.folder = dir.path();
        QCOMPARE(runFileDialog(nullptr, setup), QString());
        // The text stays empty unless a button with exactly this caption was found, so this also
        // fails if the handler never ran.
        QCOMPARE(cancel, QStringLiteral("Mégsem"));
    }
};

QTEST_MAIN(TestWindowPlace)
#include "test_window_place.moc"
