// SPDX-License-Identifier: GPL-3.0-or-later
// The results window driven as the player uses it: opening filter, narrowing, sorting, colours, layout.
#include "ui/results/fResults.h"
#include "tests/support/form_controls.h"
#include "ui/dialogs/number_field.h"
#include "files/delphi_date.h"
#include "tests/support/results_fixture.h"
#include "ui/results/results_grid.h"
#include "ui/results/results_model.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QCollator>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

// A program folder with a results file and a results window over it.
struct Bed {
    // The members build on one another in this order: the path comes from the temporary directory,
    // the flow works in that path, and the window is made over the flow. Destruction runs
    // backwards, so the window goes first, then the flow, and the directory is deleted last.
    // Reordering these lines would use members before they exist.
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    FlowBed flow{folder};
    // Made on the first open() and kept through close(), so a test can write its results file
    // beforehand and later open the same window object a second time.
    std::unique_ptr<TfrmResults> win;

    // The level goes into the live game's header, from which the window takes its opening filter.
    // A test whose records are at level 0 therefore needs Bed(0), or its list opens without them.
    explicit Bed(int liveLevel = 3) { flow.flow.header().Szint = liveLevel; }

    // Shows the one window of this bed, made on the first call. Later calls return the same
    // object, so a reference kept from the first call stays good after close() and another open().
    TfrmResults& open()
    {
        if (!win)
            win = std::make_unique<TfrmResults>(flow.flow);
        // Showing is what opens the list: the file is read and the stored column layout applied at
        // this point, not in the constructor. Whatever a test wants found there must be on disk
        // before.
        win->show();
        // Wide enough that every title is on screen.
        win->resize(1400, 600);
        // Lets the pending resize and layout events run, so that section positions and cell
        // rectangles read afterwards belong to the new size.
        QCoreApplication::processEvents();
        return *win;
    }
    // Closes by accept(), the same result the OK button stands for. It uses the window without a
    // check, so open() must have been called before.
    void close() { win->accept(); }
};

// Reads the display texts through the proxy, not the model, so the result holds just the rows that
// pass the filter, in the order they are listed.
QStringList column(const TfrmResults& win, int col)
{
    QStringList texts;
    for (int r = 0; r < child<ResultsProxy>(win, "dsJatek")->rowCount(); ++r)
        texts << child<ResultsProxy>(win, "dsJatek")->index(r, col).data().toString();
    return texts;
}

// The name column serves as the identity of a row throughout these tests: records get distinct
// names where the order matters, and a list of names then states both the filter's and the sort's
// outcome.
QStringList names(const TfrmResults& win)
{
    return column(win, ResultsModel::ColNev);
}

// Takes a logical column, not a position on screen. The header's own viewport position already
// allows for moved columns and sideways scrolling. A section that starts at x = 190 and is 124
// wide gives 190 + 62 = 252; the height is halved the same way.
QPoint titleCentre(const QHeaderView* header, int logical)
{
    return {header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
            header->viewport()->height() / 2};
}

// A left click on a title, where the player sees it: the first column's
// title lies on the overlay that keeps it in place.
void clickTitle(TfrmResults& win, int logical)
{
    QHeaderView* header = child<ResultsGrid>(win, "gJatek")->titleHeader();
    if (header->visualIndex(logical) == 0)
        header = child<ResultsGrid>(win, "gJatek")->frozenHeader();
    // The point is worked out from the header chosen above, since the overlay and the grid each
    // have a header with its own viewport and section positions.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleCentre(header, logical));
}

// Mixes two kinds of index: logical names the column to take, toVisual the place on screen to drop
// it. The column now at that place is looked up to find the drop point. Unlike clickTitle() it
// works on the grid's own header even for the first column.
void rightDragTitle(TfrmResults& win, int logical, int toVisual)
{
    ResultsHeader* header = child<ResultsGrid>(win, "gJatek")->titleHeader();
    // Both points are fixed before the button goes down, so a section that shifts during the drag
    // cannot change where the drop lands.
    const QPoint from = titleCentre(header, logical);
    const QPoint to = titleCentre(header, header->logicalIndex(toVisual));
    QTest::mousePress(header->viewport(), Qt::RightButton, {}, from);
    // The pointer passes the halfway point first, so the header gets a move between the press and
    // the arrival at the target.
    QTest::mouseMove(header->viewport(), (from + to) / 2);
    QTest::mouseMove(header->viewport(), to);
    QTest::mouseRelease(header->viewport(), Qt::RightButton, {}, to);
}

// Entry v is the logical column shown at position v. An untouched grid gives 0, 1, 2 and so on;
// with the fourth column dragged to position 1 the list starts 0, 3, 1, 2.
QList<int> visualOrder(const TfrmResults& win)
{
    QList<int> order;
    const QHeaderView* header = child<ResultsGrid>(win, "gJatek")->titleHeader();
    for (int v = 0; v < header->count(); ++v)
        order << header->logicalIndex(v);
    return order;
}

// Renders the widget afresh into an image, so the result does not depend on what covers it on
// screen. The point is given in widget coordinates and used as an image pixel, which agree at a
// device pixel ratio of 1.
QColor pixelAt(QWidget* widget, QPoint at)
{
    return widget->grab().toImage().pixelColor(at);
}

// Compares channel by channel, with the tolerance itself still accepted. (192, 220, 192) against
// (200, 210, 192) differs by 8, 10 and 0, so it is near at 12 and not at 9. One channel out of
// range is enough to fail.
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Six games whose file order is not their score order. Three are at level 3 with default scoring,
// and a fourth at that level has its own scoring and the highest score, so it heads the list
// whenever it is let in. Levels 0, 4 and 5 have no game, which gives tests an empty list to
// choose. Counts checked elsewhere rest on this set: 3 at the opening, 5 for the full list, 6 with
// the box cleared too.
QList<HandRecord> mixedLevels()
{
    return {
        HandRecord().name("Profi kicsi").level(3).score(100),
        HandRecord().name("Profi nagy").level(3).score(1500),
        HandRecord().name("Profi kozep").level(3).score(300),
        HandRecord().name("Profi sajat").level(3).score(5000).ownScoring(),
        HandRecord().name("Halado").level(2).score(700),
        HandRecord().name("Kezdo").level(1).score(50),
    };
}

} // namespace

// Qt Test calls the private slots in turn. A slot ending in _data fills a table for the test of
// the same name, which then runs once per row and fetches its values with QFETCH. initTestCase()
// runs once at the start, while init() runs before each test and again before each row.
class TestResultsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void windowLayout();
    void openingShowsCurrentLevelDefaultGamesByScore();
    void fullListWithBoxClearedShowsEveryRecord();
    void ownScoringGameListedOnlyWithBoxCleared();
    void scoreCellColours();
    void titleClickSorts_data();
    void titleClickSorts();
    void timesSortAsTheCollatorOrdersThem_data();
    void timesSortAsTheCollatorOrdersThem();
    void equalValuesKeepTheFileOrder_data();
    void equalValuesKeepTheFileOrder();
    void longListSortedByValueTiesInFileOrder_data();
    void longListSortedByValueTiesInFileOrder();
    void nameSortIgnoresCaseInLocaleOrder_data();
    void nameSortIgnoresCaseInLocaleOrder();
    void movedColumnSortsByItsPosition();
    void movedLayoutSurvivesReopenAndRestart();
    void firstColumnCannotMoveOrBePassed();
    void storedLayoutIgnored_data();
    void storedLayoutIgnored();
    void fieldTexts_data();
    void fieldTexts();
    void detailFieldsFollowCurrentRow();
    void currentRecordStaysThroughTwoSorts();
    void reopeningResetsNarrowing();
    void reopeningReadsTheFileAgainInTheKeptMemory();
    void noFileShowsEmptyListAndFiltersDoNothing();
    void unreadableFileReported();
    void escClosesAsOk();
    void f1OpensHelp();
    void helpTopicTellsMovesAndSpreadsheetImport();
};

void TestResultsWindow::initTestCase()
{
    // Sends the standard writable locations to test folders, so files stored through them do not
    // mix with the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // Expected texts such as "2004 március 05" and the collators built from QLocale() rely on this
    // default. A test that changes it must put it back.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
}

// Closing a window writes its column layout to the store, and the next window to be shown reads
// it. Without the removal a column moved in one test would be found moved in the following one.
void TestResultsWindow::init()
{
    // Each test starts with no remembered column layout.
    QFile::remove(TfrmResults::layoutStorePath());
}

// Makes the window itself instead of using Bed::open(), which would resize it to 1400 x 600 and
// hide the designed geometry. No results file is written, so the value fields are checked in their
// empty state.
void TestResultsWindow::windowLayout()
{
    Bed bed;
    TfrmResults win(bed.flow.flow);
    QCOMPARE(win.windowTitle(), QStringLiteral("Eredmények"));
    QCOMPARE(win.size(), QSize(641, 459));
    QCOMPARE(win.minimumSize(), QSize(629, 376));
    QVERIFY(win.isModal());
    QCOMPARE(child<QWidget>(win, "Panel2")->height(), 57);
    QCOMPARE(child<QGroupBox>(win, "rgLista")->geometry(), QRect(16, 8, 521, 41));
    QCOMPARE(child<QGroupBox>(win, "rgLista")->title(), QStringLiteral("Lista szűkítése"));
    const QStringList choices{"Egyéni", "Kezdő", "Haladó", "Profi", "Mester (2)", "Mester (16)", "Teljes lista"};
    // The count is compared first because the loop below asks the group for ids 0 to 6, and a
    // missing id would give a null button. The ids are also the level numbers used by the filter,
    // with 6 standing for the full list.
    QCOMPARE(child<QButtonGroup>(win, "rgListaItems")->buttons().size(), choices.size());
    for (int i = 0; i < choices.size(); ++i)
        QCOMPARE(child<QButtonGroup>(win, "rgListaItems")->button(i)->text(), choices[i]);
    // Every choice's caption whole within the box.
    QVERIFY(child<QGroupBox>(win, "rgLista")->width() >= child<QGroupBox>(win, "rgLista")->minimumSizeHint().width());
    QCOMPARE(child<QGroupBox>(win, "rgLista")->toolTip(),
             QStringLiteral("Válaszd ki, hogy melyik\ncsoportot szeretnéd látni!"));
    QCOMPARE(child<QCheckBox>(win, "cbCsak")->text(), QStringLiteral("Csak alap pontozással"));
    QCOMPARE(child<QCheckBox>(win, "cbCsak")->geometry(), QRect(544, 16, 89, 33));
    QVERIFY(child<QCheckBox>(win, "cbCsak")->toolTip().startsWith(QStringLiteral("Ha ez ki van választva")));
    QCOMPARE(child<QPushButton>(win, "btSave")->text(), QStringLiteral("Mentés"));
    QVERIFY(!child<QPushButton>(win, "btSave")->icon().isNull());
    QCOMPARE(child<QPushButton>(win, "btSave")->toolTip(),
             QStringLiteral("A lista mentése CSV formátumú\nszöveges fájlba."));
    QCOMPARE(child<QPushButton>(win, "btOK")->text(), QStringLiteral("OK"));
    QVERIFY(child<QPushButton>(win, "btOK")->isDefault());
    QCOMPARE(child<QFrame>(win, "pDetail")->height(), 165);
    QCOMPARE(child<QWidget>(win, "Panel1")->height(), 41);
    QCOMPARE(child<QGroupBox>(win, "gbPontok")->geometry(), QRect(8, 40, 369, 121));
    QCOMPARE(child<QGroupBox>(win, "gbPenalty")->geometry(), QRect(384, 40, 185, 121));
    QVERIFY(child<QLabel>(win, "Label1")->text().startsWith(QStringLiteral("A pirossal kiemelt játékok")));

    // At the design size the grid gets what the panels leave.
    win.show();
    QCoreApplication::processEvents();
    // The height is what remains between the fixed parts: 459 less 57 for the top panel, 165 for
    // the details and 41 for the bottom panel leaves 196. The top edge is the top panel's height.
    // A change to one panel has to be carried over here.
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->geometry(), QRect(0, 57, 641, 196));
    QCOMPARE(child<QPushButton>(win, "btOK")->geometry().topLeft(), QPoint(558, 8));
    QCOMPARE(child<QPushButton>(win, "btSave")->geometry().topLeft(), QPoint(8, 8));
    win.resize(800, 500);
    QCoreApplication::processEvents();
    // QRect::right() is the last pixel inside, left + width - 1. A gap of 8 at a window width of
    // 800 therefore puts it at 791, which shows that the button follows the right edge when the
    // window grows.
    QCOMPARE(child<QPushButton>(win, "btOK")->geometry().right(), 800 - 8 - 1);

    // The grid: read-only whole rows, titles in order, the designed widths
    // and alignments.
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(child<ResultsGrid>(win, "gJatek")->showGrid());
    QVERIFY(child<ResultsGrid>(win, "gJatek")->verticalHeader()->isVisible());
    // The place in this list is the logical column number, as in the model's column constants. The
    // alignments below are matched by the same index, so both lists must change together with the
    // model.
    const QStringList titles{"Név",   "Dátum",       "Pontszám",     "Idő",   "Játéktípus",
                             "Szint", "Tábla (s/o)", "Számrendszer", "Talon", "Időegység (mp)"};
    const QList<Qt::Alignment> aligned{Qt::AlignLeft,    Qt::AlignLeft,    Qt::AlignRight,   Qt::AlignLeft,
                                       Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
                                       Qt::AlignHCenter, Qt::AlignHCenter};
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c) {
        QCOMPARE(child<ResultsProxy>(win, "dsJatek")->headerData(c, Qt::Horizontal).toString(), titles[c]);
        const auto alignment = child<ResultsProxy>(win, "dsJatek")
                                   ->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)
                                   .value<Qt::Alignment>();
        // The mask drops the vertical part, so a title that is also centred vertically still
        // matches.
        QCOMPARE(alignment & Qt::AlignHorizontal_Mask, aligned[c]);
        // Position equals column number here because init() removed the stored layout, so showing
        // the window had nothing to apply.
        QCOMPARE(child<ResultsGrid>(win, "gJatek")->titleHeader()->visualIndex(c), c);
    }
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->columnWidth(ResultsModel::ColNev), 190);
    // At least the designed 125, and as wide as every month's date and time
    // need with the faces in use, so none is cut.
    QVERIFY(child<ResultsGrid>(win, "gJatek")->columnWidth(ResultsModel::ColDatum) >= 125);
    const QFontMetrics gridMetrics(child<ResultsGrid>(win, "gJatek")->font());
    // Item views leave the style's focus frame margin plus one pixel on both sides of a cell's
    // text. With a style margin of 2 this makes 2 * (2 + 1) = 6 pixels on top of the text itself.
    const int textMargins =
        2 * (child<ResultsGrid>(win, "gJatek")
                 ->style()
                 ->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, child<ResultsGrid>(win, "gJatek")) +
             1);
    // Month names differ in width, so each month is measured. The comparison counts as 1 in
    // February, giving the 29th, which exists in 2004, a leap year; the other months use the 30th.
    // The day thus has two digits throughout.
    for (int month = 1; month <= 12; ++month) {
        const QString date =
            listDateText(toDelphiDate(QDateTime(QDate(2004, month, 30 - (month == 2)), QTime(23, 59, 59))), QLocale());
        // The date is stored as a fraction of days and turned back into text. Ending in 23:59:59
        // shows that the last second of the day survives the rounding on the way.
        QVERIFY2(date.endsWith(QLatin1String("23:59:59")), qPrintable(date));
        QVERIFY2(gridMetrics.horizontalAdvance(date) + textMargins <=
                     child<ResultsGrid>(win, "gJatek")->columnWidth(ResultsModel::ColDatum),
                 qPrintable(date));
    }
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->columnWidth(ResultsModel::ColLevelNev), 90);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->columnWidth(ResultsModel::ColMaxTalon), 34);
    // Every default width at least fits its title.
    for (int c = 0; c < titles.size(); ++c) {
        // This column keeps the narrow width of 34 compared exactly above, so it is left out of
        // the check that titles fit.
        if (c == ResultsModel::ColMaxTalon)
            continue;
        QVERIFY2(child<ResultsGrid>(win, "gJatek")->columnWidth(c) >= win.fontMetrics().horizontalAdvance(titles[c]),
                 qPrintable(titles[c]));
    }
    // The twelve value fields, each 57 x 21, read-only, in alternating colours.
    const QList<QSpinBox*> fields = scoringFields(win);
    // Positions are relative to the group box that holds the field, which is why the first four
    // come back at the end: eight fields stand in two columns in the points box, the last four in
    // one column in the penalty box.
    const QList<QPoint> at{{112, 24}, {112, 48}, {112, 72}, {112, 96}, {288, 24}, {288, 48},
                           {288, 72}, {288, 96}, {112, 24}, {112, 48}, {112, 72}, {112, 96}};
    for (int i = 0; i < fields.size(); ++i) {
        QCOMPARE(fields[i]->geometry(), QRect(at[i], QSize(57, 21)));
        QVERIFY(fields[i]->isReadOnly());
        QCOMPARE(fields[i]->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
        const QColor base = fields[i]->palette().color(QPalette::Base);
        // Compares two truth values, so it checks both ways: fields 0, 2, 4 must have the green
        // ground, and fields 1, 3, 5 must not.
        QCOMPARE(base == QColor(192, 220, 192), i % 2 == 0);
        QVERIFY(!fields[i]->toolTip().isEmpty());
        // With no current record a field shows nothing at all, not a zero, which would read as a
        // real value.
        QVERIFY(fields[i]->text().isEmpty());
    }
    QCOMPARE(child<NumberField>(win, "eP1")->parentWidget(), child<QGroupBox>(win, "gbPontok"));
    QCOMPARE(child<NumberField>(win, "ePontIdo")->parentWidget(), child<QGroupBox>(win, "gbPenalty"));
    QVERIFY(child<NumberField>(win, "ePontIdo")->toolTip().startsWith(QStringLiteral("Időegységenként ennyi")));
}

// Checks what showing the window sets up without a click: the live level 3 picks the button with
// id 3, the default scoring box is ticked, and the list is sorted by score. Of the six games the
// scores 1500, 300 and 100 remain; the one with 5000 drops out for its own scoring.
void TestResultsWindow::openingShowsCurrentLevelDefaultGamesByScore()
{
    Bed bed(3);
    writeResultsFile(bed.folder, mixedLevels());
    TfrmResults& win = bed.open();

    QVERIFY(child<QButtonGroup>(win, "rgListaItems")->button(3)->isChecked());
    QCOMPARE(child<QButtonGroup>(win, "rgListaItems")->button(3)->text(), QStringLiteral("Profi"));
    QVERIFY(child<QCheckBox>(win, "cbCsak")->isChecked());
    // The filter is made of two halves joined by "and", one from the level buttons and one from
    // the check box. A half that lets everything through is written as (1=1), so the joined text
    // keeps the same form.
    QCOMPARE(win.levelCondition(), QStringLiteral("(Level=3)"));
    QCOMPARE(win.scoringCondition(), QStringLiteral("(AlapPontok)"));
    QCOMPARE(win.filterText(), QStringLiteral("(Level=3) and (AlapPontok)"));
    QCOMPARE(win.sortField(), QStringLiteral("Pont"));
    // Highest score first, by value and not by the grouped text.
    QCOMPARE(names(win), (QStringList{"Profi nagy", "Profi kozep", "Profi kicsi"}));
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->titleHeader()->markedSection(), int(ResultsModel::ColPont));
    // The grid starts with its first row current and holds the focus, so the arrow keys and the
    // detail fields work without a click.
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().row(), 0);
    QCOMPARE(win.focusWidget(), static_cast<QWidget*>(child<ResultsGrid>(win, "gJatek")));

    // The "Pontszám" title is drawn light green, the others are not.
    ResultsHeader* header = child<ResultsGrid>(win, "gJatek")->titleHeader();
    // Samples a point three pixels in from the section's left edge at half height, rather than the
    // centre, where the letters of the title could be hit.
    const auto sample = [header](int logical) {
        return pixelAt(header->viewport(),
                       {header->sectionViewportPosition(logical) + 3, header->viewport()->height() / 2});
    };
    // The wide tolerance allows for shading the style may add to the ground. The opposite check on
    // the next line uses a smaller one, so the unmarked title has to differ by more than 12 in at
    // least one channel.
    QVERIFY(near(sample(ResultsModel::ColPont), QColor(192, 220, 192), 24));
    QVERIFY(!near(sample(ResultsModel::ColIdo), QColor(192, 220, 192), 12));
}

// Clears the narrowing in two steps and counts after each: seven records are written, the damaged
// one is dropped, and of the remaining six the own-scoring game appears once the box is cleared as
// well.
void TestResultsWindow::fullListWithBoxClearedShowsEveryRecord()
{
    Bed bed(3);
    // A damaged record (type 9) and a trailing part shorter than a record are not rows.
    HandRecord damaged;
    // The type is the single field changed, so the record is dropped for that value alone and not
    // for its length or place in the file.
    damaged.tipus = 9;
    QList<HandRecord> records = mixedLevels();
    records << damaged;
    writeResultsFile(bed.folder, records, QByteArray(100, 'x'));
    TfrmResults& win = bed.open();

    QTest::mouseClick(child<QButtonGroup>(win, "rgListaItems")->button(6), Qt::LeftButton);
    QCOMPARE(win.levelCondition(), QStringLiteral("(1=1)"));
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 5); // every level, default scoring only
    QTest::mouseClick(child<QCheckBox>(win, "cbCsak"), Qt::LeftButton);
    QVERIFY(!child<QCheckBox>(win, "cbCsak")->isChecked());
    QCOMPARE(win.filterText(), QStringLiteral("(1=1) and (1=1)"));
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 6);
    // By score: 5000, 1500, 700, 300, 100, 50. The sort chosen at the opening stays in force when
    // the filter changes.
    QCOMPARE(names(win), (QStringList{"Profi sajat", "Profi nagy", "Halado", "Profi kozep", "Profi kicsi", "Kezdo"}));
    // A changed filter makes the first listed row current.
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().row(), 0);

    // Each level on its own.
    QTest::mouseClick(child<QButtonGroup>(win, "rgListaItems")->button(1), Qt::LeftButton);
    QCOMPARE(names(win), QStringList{"Kezdo"});
    // No game in the set has level 0, so the list is empty and there is no current row. The detail
    // fields must then be blank instead of keeping the last game's values.
    QTest::mouseClick(child<QButtonGroup>(win, "rgListaItems")->button(0), Qt::LeftButton);
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 0);
    QVERIFY(child<NumberField>(win, "eP1")->text().isEmpty());
}

// Toggles the box by setChecked() and not by a click, so the filter must follow the change of
// state whatever caused it. The own-scoring game has 5000 points, which puts it first as soon as
// it is listed.
void TestResultsWindow::ownScoringGameListedOnlyWithBoxCleared()
{
    Bed bed(3);
    writeResultsFile(bed.folder, mixedLevels());
    TfrmResults& win = bed.open();
    QVERIFY(!names(win).contains(QStringLiteral("Profi sajat")));
    child<QCheckBox>(win, "cbCsak")->setChecked(false);
    QCOMPARE(win.scoringCondition(), QStringLiteral("(1=1)"));
    QCOMPARE(names(win).first(), QStringLiteral("Profi sajat"));
    child<QCheckBox>(win, "cbCsak")->setChecked(true);
    QVERIFY(!names(win).contains(QStringLiteral("Profi sajat")));
}

void TestResultsWindow::scoreCellColours()
{
    Bed bed(3);
    writeResultsFile(bed.folder, mixedLevels());
    TfrmResults& win = bed.open();
    // The own-scoring game is not in the opening list, so the box has to be cleared before the
    // indexes are taken. Its 5000 points make it row 0, with the 1500 of a default game in row 1.
    // Nothing sorts or filters afterwards, so the indexes stay usable.
    child<QCheckBox>(win, "cbCsak")->setChecked(false);
    // Row 0 is the own-scoring game, row 1 a default one.
    const QModelIndex own = child<ResultsProxy>(win, "dsJatek")->index(0, ResultsModel::ColPont);
    const QModelIndex plain = child<ResultsProxy>(win, "dsJatek")->index(1, ResultsModel::ColPont);
    QCOMPARE(own.siblingAtColumn(0).data().toString(), QStringLiteral("Profi sajat"));

    // The delegate gives a style just for cells it colours itself; an empty result means the usual
    // drawing. The four combinations of own or default scoring, selected or not, are asked
    // directly before the pixels are looked at.
    const auto selected = ResultsCellDelegate::cellStyle(own, true);
    QVERIFY(selected);
    QVERIFY(selected->bold);
    QCOMPARE(selected->background, QColor(0, 255, 255));
    QCOMPARE(selected->text, QColor(255, 0, 0));
    const auto unselected = ResultsCellDelegate::cellStyle(own, false);
    QVERIFY(unselected);
    QCOMPARE(unselected->background, QColor(255, 0, 0));
    QCOMPARE(unselected->text, QColor(255, 255, 0));
    // In the own-scoring row it is the score cell that gets the special style; the name cell of
    // the same row does not.
    QVERIFY(!ResultsCellDelegate::cellStyle(own.siblingAtColumn(ResultsModel::ColNev), false));
    QVERIFY(!ResultsCellDelegate::cellStyle(plain, false));
    QVERIFY(!ResultsCellDelegate::cellStyle(plain, true));

    // What the player sees: the score cell's ground, left of its right-aligned text.
    QWidget* viewport = child<ResultsGrid>(win, "gJatek")->viewport();
    const auto ground = [&](const QModelIndex& index) {
        const QRect cell = child<ResultsGrid>(win, "gJatek")->visualRect(index);
        return pixelAt(viewport, {cell.left() + 3, cell.center().y()});
    };
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().row(), 0);
    QCOMPARE(ground(own), QColor(0, 255, 255));
    // The grid allows a single selected row, so selecting row 1 also deselects row 0. The same
    // cell is then seen in its unselected colour, red instead of cyan.
    child<ResultsGrid>(win, "gJatek")->selectRow(1);
    QCOMPARE(ground(own), QColor(255, 0, 0));
    QVERIFY(ground(plain) != QColor(255, 0, 0));
    QVERIFY(ground(plain) != QColor(0, 255, 255));
}

// The direction of a sort follows from where the title stands: positions 1 and 2 sort descending,
// the others tried here ascending. The list is already sorted by score when it opens, so the score
// row also shows that a click on the marked title does not reverse the order.
void TestResultsWindow::titleClickSorts_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("expected");
    // Names tell the rows apart; every other field is chosen per row below.
    QTest::newRow("Dátum: newest first") << int(ResultsModel::ColDatum) << QStringList{"C", "A", "B"};
    // By value 10000, 500, 9. Compared as text, 9 would come out on top.
    QTest::newRow("Pontszám: highest first") << int(ResultsModel::ColPont) << QStringList{"B", "C", "A"};
    // The times are padded with blanks on the left, so ordering them as text also orders them by
    // length of time: "  0:05:07", "  9:59:59", " 10:00:00".
    QTest::newRow("Idő: ascending by the stored text") << int(ResultsModel::ColIdo) << QStringList{"A", "C", "B"};
    // The padded row number decides: " 5/25", " 7/ 7", "20/15". Without the blank "20/15" would
    // come first.
    QTest::newRow("Tábla: ascending by the text") << int(ResultsModel::ColSorOszlop) << QStringList{"B", "C", "A"};
    QTest::newRow("Talon: ascending by value") << int(ResultsModel::ColMaxTalon) << QStringList{"C", "A", "B"};
    QTest::newRow("Név: ascending") << int(ResultsModel::ColNev) << QStringList{"A", "B", "C"};
}

// Three games at level 0, to match the bed, are built so that the columns under test put them in
// different orders. A click that sorted by the wrong column would mostly show in the names.
void TestResultsWindow::titleClickSorts()
{
    QFETCH(int, column);
    QFETCH(QStringList, expected);
    Bed bed(0);
    // A and C are on the same day, one minute apart, so a date sort that looked at the day alone
    // could not tell them apart.
    HandRecord a = HandRecord().name("A").score(9).time("  0:05:07").at({QDate(2004, 3, 5), QTime(10, 0)});
    HandRecord b = HandRecord().name("B").score(10000).time(" 10:00:00").at({QDate(2003, 1, 1), QTime(10, 0)});
    HandRecord c = HandRecord().name("C").score(500).time("  9:59:59").at({QDate(2004, 3, 5), QTime(10, 1)});
    for (HandRecord* r : {&a, &b, &c})
        r->szint = 0;
    a.sor = 20, a.oszlop = 15; // "20/15"
    b.sor = 5, b.oszlop = 25;  // " 5/25"
    c.sor = 7, c.oszlop = 7;   // " 7/ 7"
    a.talon = 2, b.talon = 5, c.talon = 1;
    writeResultsFile(bed.folder, {a, b, c});
    TfrmResults& win = bed.open();
    clickTitle(win, column);
    QCOMPARE(names(win), expected);
    QCOMPARE(win.sortField(), ResultsModel::fieldName(column));
    // The mark is checked on both headers, since the first column's title is seen on the overlay
    // and the other titles on the grid's own header. The two have to agree after a sort.
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->titleHeader()->markedSection(), column);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->frozenHeader()->markedSection(), column);
}

// The first list holds the same time twice, at rows 0 and 4, so it also tests a tie. In the second
// list the two added times differ in the case of one letter and in the last digit; with case
// ignored, the digit decides.
void TestResultsWindow::timesSortAsTheCollatorOrdersThem_data()
{
    QTest::addColumn<QByteArrayList>("times");
    // Blanks, digits and colons in every order a damaged or hand-made file
    // can hold them, and a list where one letter sends every time to the
    // collator: both must come out in the collator's own order.
    const QByteArrayList odd{"  0:05:07", " 10:00:00", "  9:59:59", "100:00:00", "  0:05:07", "1:2", "",   " ",  ":",
                             "12",        "1 2",       "1:",        ":1",        "  0:00:00", "0",   "00", "0 ", " 0"};
    QTest::newRow("only blanks, digits and colons") << odd;
    QTest::newRow("one letter among them") << (QByteArrayList(odd) << "  0:0a:00"
                                                                   << "  0:0A:01");
}

// Each record is named after its row number, so the names read back from the sorted list are the
// file's row numbers. The expected order comes from sorting those numbers with a collator outside
// the window, not from a list written by hand.
void TestResultsWindow::timesSortAsTheCollatorOrdersThem()
{
    QFETCH(QByteArrayList, times);
    Bed bed(0);
    QList<HandRecord> records;
    QStringList expected;
    for (int i = 0; i < times.size(); ++i) {
        HandRecord r = HandRecord().name(QByteArray::number(i)).time(times[i]);
        r.szint = 0;
        records << r;
        expected << QString::number(i);
    }
    writeResultsFile(bed.folder, records);
    // The order the list's collator gives, ties in the file's order.
    QCollator collator{QLocale()};
    // Case is ignored here, and the texts are case folded as well before they are compared, so
    // "0a" and "0A" weigh the same.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The strings sorted are row numbers, turned back into indexes to look up the times. The sort
    // has to be stable: rows 0 and 4 hold the same time, and 0 must stay ahead of 4.
    std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
        return collator.compare(QString::fromLatin1(times[a.toInt()]).toCaseFolded(),
                                QString::fromLatin1(times[b.toInt()]).toCaseFolded()) < 0;
    });
    TfrmResults& win = bed.open();
    clickTitle(win, ResultsModel::ColIdo);
    QCOMPARE(names(win), expected);
}

// The file has Q, P, O, N, M. By score P and N have 20 and the rest 10, so the descending list is
// P, N and then Q, O, M, both groups in file order. Reversing an ascending sort would give N, P,
// M, O, Q instead.
void TestResultsWindow::equalValuesKeepTheFileOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("expected");
    // Descending or ascending, rows of equal value stay as the file has them.
    QTest::newRow("Pontszám, highest first") << int(ResultsModel::ColPont) << QStringList{"P", "N", "Q", "O", "M"};
    QTest::newRow("Dátum, newest first") << int(ResultsModel::ColDatum) << QStringList{"P", "N", "Q", "O", "M"};
    QTest::newRow("Talon, ascending") << int(ResultsModel::ColMaxTalon) << QStringList{"P", "O", "M", "Q", "N"};
    QTest::newRow("Idő, ascending") << int(ResultsModel::ColIdo) << QStringList{"O", "M", "Q", "P", "N"};
}

// The records are written in reverse order of their names, which makes the file order easy to tell
// from a name order. Only a list that goes back to the file order for ties gives the expected
// names.
void TestResultsWindow::equalValuesKeepTheFileOrder()
{
    QFETCH(int, column);
    QFETCH(QStringList, expected);
    Bed bed(0);
    const QDateTime earlier(QDate(2004, 3, 5), QTime(10, 0));
    const QDateTime later(QDate(2004, 3, 6), QTime(9, 0));
    QList<HandRecord> records{
        HandRecord().name("Q").score(10).at(earlier).time("  0:02:00"),
        HandRecord().name("P").score(20).at(later).time("  0:03:00"),
        HandRecord().name("O").score(10).at(earlier).time("  0:01:00"),
        HandRecord().name("N").score(20).at(later).time("  0:03:00"),
        HandRecord().name("M").score(10).at(earlier).time("  0:01:00"),
    };
    // One value per record, in file order: Q and N get 2, the others 1. Sorted ascending this
    // makes P, O, M and then Q, N.
    const std::array talons{2, 1, 1, 2, 1};
    for (int i = 0; i < records.size(); ++i) {
        records[i].szint = 0;
        records[i].talon = talons[static_cast<std::size_t>(i)];
    }
    writeResultsFile(bed.folder, records);
    TfrmResults& win = bed.open();
    // Sorted by name first, the reverse of the file's order, so that ties
    // cannot keep the list's order by chance.
    clickTitle(win, ResultsModel::ColNev);
    // After the name sort the list stands M, N, O, P, Q. A sort that was merely stable over the
    // listed rows would leave equal scores as N, P, whereas the file has P before N.
    clickTitle(win, column);
    QCOMPARE(names(win), expected);
}

// Both directions are tried for each column, since the window can ask for either: the score, for
// example, sorts descending at its designed place and ascending when another column is moved in
// front of it.
void TestResultsWindow::longListSortedByValueTiesInFileOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::newRow("Pontszám, highest first") << int(ResultsModel::ColPont) << true;
    QTest::newRow("Pontszám, lowest first") << int(ResultsModel::ColPont) << false;
    QTest::newRow("Dátum, newest first") << int(ResultsModel::ColDatum) << true;
    QTest::newRow("Dátum, oldest first") << int(ResultsModel::ColDatum) << false;
    QTest::newRow("Név") << int(ResultsModel::ColNev) << false;
    QTest::newRow("Név, descending") << int(ResultsModel::ColNev) << true;
}

// Works on the model alone, without a window or a filter. The result is not compared with a
// prepared list; it is checked against the rules of the order, row by row.
void TestResultsWindow::longListSortedByValueTiesInFileOrder()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    // Thousands of games with few distinct values: negative and large
    // scores, dates on both sides of day 0 and a damaged one, names that
    // differ only in case.
    const QStringList names{"anna", "Béla", "ANNA", "cecil", "Ádám", "béla"};
    // The two extremes are 4,000,000,000 apart, more than a 32-bit integer holds, so a comparison
    // that subtracted one score from the other would come out with the wrong sign.
    const std::array scores{-2'000'000'000, -35, 0, 7, 640, 2'000'000'000};
    // The last value is not a number: it is neither smaller nor greater than another date, nor
    // equal to itself. A sort has to give it a definite place or its order is not consistent.
    const std::array dates{-700.25, -0.5, 0.0, 0.5, 38051.6, std::nan("")};
    QVector<ResultRecord> records;
    for (int i = 0; i < 5000; ++i) {
        ResultRecord r;
        // The factors 7, 5 and 11 share no divisor with 6, so each of them runs through the whole
        // table every six rows. Row 1 takes name 1, score 5 and date 55 % 6 = 1... that is, the
        // values do not simply rise with the row number, and each one comes back over 800 times
        // among the 5000 rows.
        r.Nev = StoredText<30>::fromText(names[(i * 7) % names.size()]);
        r.Pont = scores[static_cast<std::size_t>((i * 5) % 6)];
        r.Datum = dates[static_cast<std::size_t>((i * 11) % 6)];
        records << r;
    }
    ResultsModel model;
    // Opened first over the same number of other rows, as a reopened
    // window is: nothing of their order may stay.
    QVector<ResultRecord> others(records.size());
    // These rows rise steadily in score and date, so their sorted order is plain file order or its
    // reverse, unlike that of the records opened next.
    for (qsizetype i = 0; i < others.size(); ++i) {
        others[i].Pont = static_cast<std::int32_t>(i);
        others[i].Datum = static_cast<double>(i);
    }
    // The order is chosen while the model is still empty. Opening a list must apply the order
    // already set, as no further sort() call follows.
    model.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    model.open(others);
    model.open(records);
    QCOMPARE(model.rowCount(), records.size());

    // Each listed row against the one before it: in order, and a tie only
    // after a row that comes before it in the file.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The reference order is written out apart from the model's code and gives -1, 0 or 1 by
    // comparing, not by subtracting, so the large scores cannot overflow. The column decides which
    // field is looked at; whatever is neither score nor date is compared as a name.
    const auto compare = [&](const ResultRecord& a, const ResultRecord& b) {
        switch (column) {
        case ResultsModel::ColPont:
            return a.Pont < b.Pont ? -1 : a.Pont > b.Pont ? 1 : 0;
        case ResultsModel::ColDatum: {
            // A date that is not a number is taken as -1e300, below the other dates in the table.
            // It therefore comes last when the newest are first and first when the oldest are, and
            // two such dates tie.
            const double x = std::isnan(a.Datum) ? -1e300 : a.Datum;
            const double y = std::isnan(b.Datum) ? -1e300 : b.Datum;
            return x < y ? -1 : x > y ? 1 : 0;
        }
        default:
            return collator.compare(a.Nev.text(), b.Nev.text());
        }
    };
    // Comparing neighbours is enough: if no pair of adjacent rows is out of order, no two rows
    // are. The file index must rise within a tie in both directions, so a descending list is not
    // the ascending one turned round.
    for (int row = 1; row < model.rowCount(); ++row) {
        const int c = compare(model.record(row - 1), model.record(row));
        QVERIFY2(descending ? c >= 0 : c <= 0, qPrintable(QString::number(row)));
        if (c == 0)
            QVERIFY2(model.recordIndex(row - 1) < model.recordIndex(row), qPrintable(QString::number(row)));
    }
}

void TestResultsWindow::nameSortIgnoresCaseInLocaleOrder_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("expected");
    // Equal but for case, "bela" and "BELA" keep the table's order in both.
    QTest::newRow("Hungarian") << QLocale(QLocale::Hungarian, QLocale::Hungary)
                               << QStringList{"Ádam", "alma", "Anna", "bela", "BELA", "Cecil"};
    // The C locale knows no accents: "Á" comes after the plain letters, but
    // case still counts for nothing.
    const QStringList cOrder{"alma", "Anna", "bela", "BELA", "Cecil", "Ádam"};
    // Plain character codes would put "Anna", "BELA" and "Cecil" before "alma", as capitals have
    // the lower codes. Having "alma" first shows that case is ignored in this locale as well.
    QTest::newRow("C") << QLocale::c() << cOrder;
    // The locale the test was started in: the C locale in one run, the
    // Hungarian in the other.
    QTest::newRow("as started") << QLocale::system()
                                << (QLocale::system().language() == QLocale::C
                                        ? cOrder
                                        : QStringList{"Ádam", "alma", "Anna", "bela", "BELA", "Cecil"});
}

// Runs the window under the row's locale, which has to be the default before the list is made and
// sorted. The names are read back after the click, and again after two changes of the level.
void TestResultsWindow::nameSortIgnoresCaseInLocaleOrder()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, expected);
    QLocale::setDefault(locale);
    // A failed QCOMPARE returns from the function at once. The guard puts the Hungarian default
    // back on that way out too, so the tests that follow are not affected.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); });
    // These records keep the level HandRecord gives them, which is 2, as the bed's. In the
    // accented name the literal is cut after the escape because the letters d and a are
    // hexadecimal digits and would otherwise be read as part of it.
    Bed bed(2);
    // "\xC1" is Á in Windows-1250.
    writeResultsFile(bed.folder, {HandRecord().name("bela").score(1), HandRecord().name("Cecil").score(2),
                                  HandRecord().name("Anna").score(3), HandRecord().name("BELA").score(4),
                                  HandRecord()
                                      .name("\xC1"
                                            "dam")
                                      .score(5),
                                  HandRecord().name("alma").score(6)});
    TfrmResults& win = bed.open();
    clickTitle(win, ResultsModel::ColNev);
    const QStringList sorted = names(win);
    QCOMPARE(sorted, expected);
    // The same sort keeps the filter: a level narrows the sorted list.
    child<QButtonGroup>(win, "rgListaItems")->button(1)->setChecked(true);
    // No record has level 1, so the list is empty for a moment. Going back to level 2 must bring
    // the names in the same sorted order, without another click on the title.
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 0);
    child<QButtonGroup>(win, "rgListaItems")->button(2)->setChecked(true);
    QCOMPARE(names(win), sorted);
}

// Follows the rule that the position on screen decides the direction: descending at positions 1
// and 2, ascending at 0 and 3. The same columns are clicked in different places, so a direction
// tied to the column would fail.
void TestResultsWindow::movedColumnSortsByItsPosition()
{
    Bed bed(0);
    HandRecord a = HandRecord().name("A").score(9).time("  0:05:07").at({QDate(2004, 3, 5), QTime(10, 0)});
    HandRecord b = HandRecord().name("B").score(10000).time(" 10:00:00").at({QDate(2003, 1, 1), QTime(10, 0)});
    HandRecord c = HandRecord().name("C").score(500).time("  9:59:59").at({QDate(2004, 3, 5), QTime(10, 1)});
    for (HandRecord* r : {&a, &b, &c})
        r->szint = 0;
    writeResultsFile(bed.folder, {a, b, c});
    TfrmResults& win = bed.open();

    // Idő goes from position 3 to position 1 and pushes Dátum to 2 and Pontszám to 3. Pontszám
    // thereby leaves the descending places, while Idő enters them.
    rightDragTitle(win, ResultsModel::ColIdo, 1);
    QCOMPARE(visualOrder(win).mid(0, 4),
             (QList<int>{ResultsModel::ColNev, ResultsModel::ColIdo, ResultsModel::ColDatum, ResultsModel::ColPont}));

    clickTitle(win, ResultsModel::ColIdo); // position 1: descending
    QCOMPARE(names(win), (QStringList{"B", "C", "A"}));
    clickTitle(win, ResultsModel::ColDatum); // position 2: descending
    QCOMPARE(names(win), (QStringList{"C", "A", "B"}));
    clickTitle(win, ResultsModel::ColPont); // position 3: ascending
    QCOMPARE(names(win), (QStringList{"A", "C", "B"}));
    QCOMPARE(win.sortField(), QStringLiteral("Pont"));
    clickTitle(win, ResultsModel::ColNev); // position 0: ascending
    QCOMPARE(names(win), (QStringList{"A", "B", "C"}));
    // Sorted at position 3, then dragged over to the descending side: the
    // next click sorts it by its new place.
    clickTitle(win, ResultsModel::ColPont);
    QCOMPARE(names(win), (QStringList{"A", "C", "B"}));
    // Pontszám comes back from position 3 to position 1. The next click must give 10000, 500, 9,
    // the reverse of the 9, 500, 10000 seen just before.
    rightDragTitle(win, ResultsModel::ColPont, 1);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->titleHeader()->visualIndex(ResultsModel::ColPont), 1);
    clickTitle(win, ResultsModel::ColPont);
    QCOMPARE(names(win), (QStringList{"B", "C", "A"}));

    // A left drag moves nothing: it is a title click.
    ResultsHeader* header = child<ResultsGrid>(win, "gJatek")->titleHeader();
    const QPoint from = titleCentre(header, ResultsModel::ColTipusNev);
    const QPoint to = titleCentre(header, ResultsModel::ColMaxSzamjegy);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(header->viewport(), to);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
    // Its position still equals its column number, because the earlier right drags moved columns
    // within positions 1 to 3 and did not touch this one.
    QCOMPARE(header->visualIndex(ResultsModel::ColTipusNev), int(ResultsModel::ColTipusNev));
}

// Changes both an order and a width, then looks for them twice: in the same window object opened
// again, and in a new one that can know them just from the store.
void TestResultsWindow::movedLayoutSurvivesReopenAndRestart()
{
    Bed bed(2);
    writeResultsFile(bed.folder, {HandRecord()});
    TfrmResults& win = bed.open();
    rightDragTitle(win, ResultsModel::ColIdo, 1);
    child<ResultsGrid>(win, "gJatek")->titleHeader()->resizeSection(ResultsModel::ColTipusNev, 150);
    const QList<int> moved = visualOrder(win);
    QCOMPARE(moved.mid(0, 3), (QList<int>{ResultsModel::ColNev, ResultsModel::ColIdo, ResultsModel::ColDatum}));
    // Closing writes the layout. The check of the file that follows shows it is on disk before the
    // second window is made.
    bed.close();
    QVERIFY(QFile::exists(TfrmResults::layoutStorePath()));

    // The same object is shown again, so the reference taken at the first opening is used for the
    // checks.
    bed.open();
    QCOMPARE(visualOrder(win), moved);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->columnWidth(ResultsModel::ColTipusNev), 150);
    bed.close();

    // A new window object, as after a restart of the program.
    TfrmResults restarted(bed.flow.flow);
    // Before it is shown the new window still has the designed order. The stored layout is applied
    // by showing it, which is why the same question is asked again after show().
    QCOMPARE(visualOrder(restarted).mid(0, 3),
             (QList<int>{ResultsModel::ColNev, ResultsModel::ColDatum, ResultsModel::ColPont}));
    restarted.show();
    QCOMPARE(visualOrder(restarted), moved);
    QCOMPARE(child<ResultsGrid>(restarted, "gJatek")->columnWidth(ResultsModel::ColTipusNev), 150);
    // The overlay is a view of its own with its own column widths, so it has to be brought in line
    // with the grid after a stored layout is applied. Otherwise the two would not cover each
    // other.
    QCOMPARE(child<ResultsGrid>(restarted, "gJatek")->frozenView()->columnWidth(0),
             child<ResultsGrid>(restarted, "gJatek")->columnWidth(0));
    restarted.accept();
}

// The first column is held in place in two ways, both tested here: the header refuses to move it
// or to put another column before it, and an overlay shows it while the rest scrolls.
void TestResultsWindow::firstColumnCannotMoveOrBePassed()
{
    Bed bed(2);
    writeResultsFile(bed.folder, {HandRecord()});
    TfrmResults& win = bed.open();
    const QList<int> initial = visualOrder(win);
    ResultsHeader* header = child<ResultsGrid>(win, "gJatek")->titleHeader();

    // Dropped on "Név": lands right of it.
    rightDragTitle(win, ResultsModel::ColPont, 0);
    QCOMPARE(header->visualIndex(ResultsModel::ColNev), 0);
    QCOMPARE(header->visualIndex(ResultsModel::ColPont), 1);
    // "Név" itself does not move.
    rightDragTitle(win, ResultsModel::ColNev, 4);
    QCOMPARE(header->visualIndex(ResultsModel::ColNev), 0);
    // Tried directly as well as by mouse. The arguments are positions from and to; both moving
    // position 0 away and moving something into it are refused with false, and nothing changes.
    QVERIFY(!header->moveMovableSection(0, 3));
    QVERIFY(!header->moveMovableSection(3, 0));
    QCOMPARE(header->visualIndex(ResultsModel::ColNev), 0);
    // Confirms that the first drag did move Pontszám, so the unmoved first column is not the
    // result of drags that had no effect.
    QVERIFY(visualOrder(win) != initial);

    // The overlay keeps "Név" in place while the grid scrolls sideways.
    win.resize(641, 459);
    QCoreApplication::processEvents();
    QScrollBar* sideways = child<ResultsGrid>(win, "gJatek")->horizontalScrollBar();
    // Makes sure there is something to scroll at this width. With a range of 0 the overlay would
    // stay in place for no reason of its own.
    QVERIFY(sideways->maximum() > 0);
    const QRect before = child<ResultsGrid>(win, "gJatek")->frozenView()->geometry();
    sideways->setValue(sideways->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->frozenView()->geometry(), before);
    QVERIFY(child<ResultsGrid>(win, "gJatek")->frozenView()->isVisible());
    QCOMPARE(before.width(), child<ResultsGrid>(win, "gJatek")->columnWidth(0));
    // Overlay and grid share the model and the selection, so a row selected or sorted in one is
    // the same row in the other. A separate selection would let the frozen name and the rest of
    // its row be marked differently.
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->frozenView()->model(), child<ResultsGrid>(win, "gJatek")->model());
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->frozenView()->selectionModel(),
             child<ResultsGrid>(win, "gJatek")->selectionModel());
    for (int c = 1; c < ResultsModel::ColumnCount; ++c)
        QVERIFY(child<ResultsGrid>(win, "gJatek")->frozenView()->isColumnHidden(c));
    QVERIFY(!child<ResultsGrid>(win, "gJatek")->frozenView()->isColumnHidden(0));
}

// Each row spoils one thing. The first two carry a valid moved layout and a wrong or absent
// version, so the version alone must stop it. The last two carry the right version, so the content
// has to be examined.
void TestResultsWindow::storedLayoutIgnored_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("kind");
    QTest::newRow("another FormVersion") << TfrmResults::kFormVersion + 1 << "moved";
    QTest::newRow("no FormVersion") << 0 << "moved";
    QTest::newRow("bytes that are no layout") << TfrmResults::kFormVersion << "garbage";
    QTest::newRow("first column moved away") << TfrmResults::kFormVersion << "nevMoved";
}

// Writes the store by hand as a closed window would have left it, then opens a window and expects
// the designed order and width. The list itself must still be shown.
void TestResultsWindow::storedLayoutIgnored()
{
    QFETCH(int, version);
    QFETCH(QString, kind);
    Bed bed(2);
    writeResultsFile(bed.folder, {HandRecord()});
    QByteArray state;
    {
        // A layout made by a header like the grid's, then tampered with as the case says.
        TfrmResults donor(bed.flow.flow);
        // The moves go through QHeaderView's own moveSection() and not through
        // moveMovableSection(), which would refuse to take the first column away.
        QHeaderView* h = child<ResultsGrid>(donor, "gJatek")->titleHeader();
        if (kind == "nevMoved")
            h->moveSection(0, 4);
        else
            h->moveSection(3, 1);
        state = kind == "garbage" ? QByteArray("not a header state") : h->saveState();
    }
    {
        // The block matters: QSettings writes its changes to the file at the latest when it is
        // destroyed, and that has to happen before the window reads the store.
        QSettings store(TfrmResults::layoutStorePath(), QSettings::IniFormat);
        store.beginGroup(QStringLiteral("frmResults"));
        // Version 0 stands for a store without the entry, so the key is left out instead of being
        // written as 0.
        if (version != 0)
            store.setValue(QStringLiteral("FormVersion"), version);
        store.setValue(QStringLiteral("gJatek.Columns"), state);
    }
    TfrmResults& win = bed.open();
    QList<int> designed;
    for (int c = 0; c < ResultsModel::ColumnCount; ++c)
        designed << c;
    QCOMPARE(visualOrder(win), designed);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->columnWidth(0), 190);
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 1);
}

// The board text gives rows before columns, both padded to two places, as in " 5/25". Type names
// are filled up with blanks to 14 characters, the length of "Véletlen - 60%", so the trailing
// blanks in the expected texts count.
void TestResultsWindow::fieldTexts_data()
{
    QTest::addColumn<int>("szint");
    QTest::addColumn<int>("sor");
    QTest::addColumn<int>("oszlop");
    QTest::addColumn<int>("tipus");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("type");
    QTest::newRow("custom 5 x 25") << 0 << 5 << 25 << 3 << " 5/25"
                                   << "Egyéni"
                                   << "Véletlen - 60%";
    QTest::newRow("beginner 7 x 7") << 1 << 7 << 7 << 0 << " 7/ 7"
                                    << "Kezdő"
                                    << "Keret         ";
    QTest::newRow("20 rows, 15 columns") << 0 << 20 << 15 << 1 << "20/15"
                                         << "Egyéni"
                                         << "Szimpla       ";
    QTest::newRow("master 16") << 5 << 20 << 20 << 6 << "20/20"
                               << "Mester (16)"
                               << "Véletlen - 90%";
}

// The bed gets the record's own level, so the opening filter lets it through whichever row is run.
// Name and date are not set here and come from HandRecord's defaults.
void TestResultsWindow::fieldTexts()
{
    QFETCH(int, szint);
    QFETCH(int, sor);
    QFETCH(int, oszlop);
    QFETCH(int, tipus);
    QFETCH(QString, board);
    QFETCH(QString, level);
    QFETCH(QString, type);
    Bed bed(szint);
    HandRecord r = HandRecord().level(szint).score(12500).time("  0:12:34");
    r.sor = sor;
    r.oszlop = oszlop;
    r.tipus = tipus;
    r.szamjegy = 16;
    r.talon = 4;
    r.idoEgyseg = 45;
    writeResultsFile(bed.folder, {r});
    TfrmResults& win = bed.open();
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 1);
    // Reads through the proxy's row 0, the single row listed, so the texts are those the grid
    // shows.
    const auto text = [&](int c) { return child<ResultsProxy>(win, "dsJatek")->index(0, c).data().toString(); };
    QCOMPARE(text(ResultsModel::ColSorOszlop), board);
    QCOMPARE(text(ResultsModel::ColLevelNev), level);
    QCOMPARE(text(ResultsModel::ColTipusNev), type);
    QCOMPARE(text(ResultsModel::ColNev), QStringLiteral("Bajnok"));
    QCOMPARE(text(ResultsModel::ColDatum), QStringLiteral("2004 március 05, 14:03:22"));
    // The separator is asked of the locale because it need not be an ordinary blank and looks the
    // same in the source. 12500 becomes "12", the separator and "500".
    const QString group = QLocale(QLocale::Hungarian, QLocale::Hungary).groupSeparator();
    QCOMPARE(text(ResultsModel::ColPont), QStringLiteral("12") + group + QStringLiteral("500"));
    QCOMPARE(text(ResultsModel::ColIdo), QStringLiteral("  0:12:34"));
    QCOMPARE(text(ResultsModel::ColMaxSzamjegy), QStringLiteral("16"));
    QCOMPARE(text(ResultsModel::ColMaxTalon), QStringLiteral("4"));
    QCOMPARE(text(ResultsModel::ColIdoEgyseg), QStringLiteral("45"));
}

// Gives one game twelve values that differ from the defaults and goes back and forth between it
// and a default game. Going back matters: a field that was not written anew would keep the other
// game's value.
void TestResultsWindow::detailFieldsFollowCurrentRow()
{
    Bed bed(3);
    HandRecord own = HandRecord().name("Sajat").level(3).score(10);
    own.pontEl = {1, 2, 3, 4, 5, 6, 7, 1000};
    own.pontIdo = -1;
    own.pontKirak = -2;
    own.pontNemKell = -3;
    own.sugoHiba = -1000;
    // Clearing this marks the game as one with its own scoring, so it is hidden until the box is
    // cleared.
    own.alapPontok = 0;
    writeResultsFile(bed.folder, {HandRecord().name("Alap").level(3).score(20), own});
    TfrmResults& win = bed.open();
    const QList<QSpinBox*> fields = scoringFields(win);
    // Joins the texts of the twelve fields in their fixed order, eight points and then four
    // penalties, so one comparison covers values and order.
    const auto shown = [&] {
        QStringList texts;
        for (QSpinBox* f : fields)
            texts << f->text();
        return texts.join(' ');
    };
    QCOMPARE(shown(), QStringLiteral("5 10 20 40 80 160 320 640 -5 -10 -50 -100"));
    // With 20 and 10 points the default game stays in row 0 and the other one appears as row 1,
    // which is then selected.
    child<QCheckBox>(win, "cbCsak")->setChecked(false);
    child<ResultsGrid>(win, "gJatek")->selectRow(1);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().siblingAtColumn(0).data().toString(),
             QStringLiteral("Sajat"));
    QCOMPARE(shown(), QStringLiteral("1 2 3 4 5 6 7 1000 -1 -2 -3 -1000"));
    child<ResultsGrid>(win, "gJatek")->selectRow(0);
    QCOMPARE(shown(), QStringLiteral("5 10 20 40 80 160 320 640 -5 -10 -50 -100"));
    // An empty list empties them.
    child<QButtonGroup>(win, "rgListaItems")->button(4)->setChecked(true);
    for (QSpinBox* f : fields)
        QVERIFY(f->text().isEmpty());
}

// The list sorted under it twice, the current record stays current.
void TestResultsWindow::currentRecordStaysThroughTwoSorts()
{
    // The records are set to level 0 as the bed is, and the scores put C in the middle at the
    // opening, so it can move both up and down.
    Bed bed(0);
    HandRecord a = HandRecord().name("A").score(9).time("  0:05:07").level(0);
    HandRecord b = HandRecord().name("B").score(10000).time(" 10:00:00").level(0);
    HandRecord c = HandRecord().name("C").score(500).time("  9:59:59").level(0);
    writeResultsFile(bed.folder, {a, b, c});
    TfrmResults& win = bed.open();
    QCOMPARE(names(win), (QStringList{"B", "C", "A"}));
    child<ResultsGrid>(win, "gJatek")->selectRow(1);
    const auto current = [&win] {
        return child<ResultsGrid>(win, "gJatek")->currentIndex().siblingAtColumn(0).data().toString();
    };
    QCOMPARE(current(), QStringLiteral("C"));

    // Sorts through the proxy and not by a title click, so it is the view's own handling of the
    // changed order that is tested. C goes from row 1 to row 0 here and back to row 1 with the
    // next sort, while the current index has to follow it.
    child<ResultsProxy>(win, "dsJatek")->sort(ResultsModel::ColNev, Qt::DescendingOrder);
    QCOMPARE(names(win), (QStringList{"C", "B", "A"}));
    QCOMPARE(current(), QStringLiteral("C"));
    child<ResultsProxy>(win, "dsJatek")->sort(ResultsModel::ColIdo, Qt::AscendingOrder);
    QCOMPARE(names(win), (QStringList{"A", "C", "B"}));
    QCOMPARE(current(), QStringLiteral("C"));
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().row(), 1);
}

// Changes level, box and sort, closes, and opens the same window again. The choices must come from
// the live game anew and not from the last opening, unlike the column layout, which is kept.
void TestResultsWindow::reopeningResetsNarrowing()
{
    Bed bed(3);
    writeResultsFile(bed.folder, mixedLevels());
    TfrmResults& win = bed.open();
    child<QButtonGroup>(win, "rgListaItems")->button(6)->setChecked(true);
    child<QCheckBox>(win, "cbCsak")->setChecked(false);
    clickTitle(win, ResultsModel::ColNev);
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 6);
    bed.close();
    // Closing drops the rows.
    QVERIFY(!child<ResultsModel>(win, "mJatek")->isOpen());
    QCOMPARE(child<ResultsModel>(win, "mJatek")->rowCount(), 0);
    // -1 means no title is marked. With the rows gone there is no sorted column to show.
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->titleHeader()->markedSection(), -1);

    // The level is changed between the openings, so button 2 can be the checked one just if the
    // window reads the header again. One game of the set has that level.
    bed.flow.flow.header().Szint = 2;
    bed.open();
    QVERIFY(child<QButtonGroup>(win, "rgListaItems")->button(2)->isChecked());
    QVERIFY(child<QCheckBox>(win, "cbCsak")->isChecked());
    QCOMPARE(win.sortField(), QStringLiteral("Pont"));
    QCOMPARE(names(win), QStringList{"Halado"});
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->titleHeader()->markedSection(), int(ResultsModel::ColPont));
}

// Every opening reads the file as it is then, a shorter or a longer one
// alike; a list that fits the memory the last opening left is read into it.
void TestResultsWindow::reopeningReadsTheFileAgainInTheKeptMemory()
{
    Bed bed(3);
    writeResultsFile(bed.folder, mixedLevels());
    TfrmResults& win = bed.open();
    auto* const model = child<ResultsModel>(win, "mJatek");
    QCOMPARE(model->records().size(), 6);
    // Keeps the address of the stored records, to be compared after the next opening. constData()
    // is used because data() on a shared list could make a copy and change the address by itself.
    const ResultRecord* const kept = model->records().constData();
    bed.close();

    writeResultsFile(bed.folder, {HandRecord().name("Uj profi").level(3).score(42)});
    bed.open();
    QCOMPARE(names(win), QStringList{"Uj profi"});
    QCOMPARE(model->records().size(), 1);
    // One record fits in the space of six, so the same address must come back. The count above it
    // shows that the five old records are not still there behind the new one.
    QCOMPARE(model->records().constData(), kept);
    bed.close();

    // Six and six and one make 13, more than the first opening held, so no claim about the address
    // is made here. The last one appended has 9000 points, the highest among the default-scoring
    // games, and must head the list.
    QList<HandRecord> more = mixedLevels() + mixedLevels();
    more.append(HandRecord().name("Profi uj").level(3).score(9000));
    writeResultsFile(bed.folder, more);
    bed.open();
    QCOMPARE(model->records().size(), 13);
    QCOMPARE(names(win).first(), QStringLiteral("Profi uj"));
    bed.close();

    // No file: an empty list, and the next file read whole again.
    QVERIFY(QFile::remove(bed.folder + QLatin1String(kResultsFileName)));
    bed.open();
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 0);
    bed.close();
    writeResultsFile(bed.folder, mixedLevels());
    bed.open();
    QCOMPARE(model->records().size(), 6);
}

// An absent file leaves the list closed, not open and empty. In that state the buttons and the box
// still record their conditions, while sorting is ignored. The second half shows what remains when
// a file was there at an earlier opening.
void TestResultsWindow::noFileShowsEmptyListAndFiltersDoNothing()
{
    Bed bed(3);
    TfrmResults& win = bed.open();
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 0);
    QVERIFY(!child<ResultsModel>(win, "mJatek")->isOpen());
    // -1 means no button is checked. The opening choices are made just when a file is found, so
    // the live level 3 does not show here.
    QCOMPARE(child<QButtonGroup>(win, "rgListaItems")->checkedId(), -1);
    QVERIFY(!child<QCheckBox>(win, "cbCsak")->isChecked());
    QCOMPARE(win.sortField(), QString());
    QCOMPARE(win.filterText(), QStringLiteral("(1=1) and (1=1)"));

    // The choices only record their conditions; a title click changes nothing.
    QTest::mouseClick(child<QButtonGroup>(win, "rgListaItems")->button(4), Qt::LeftButton);
    QCOMPARE(win.levelCondition(), QStringLiteral("(Level=4)"));
    QTest::mouseClick(child<QCheckBox>(win, "cbCsak"), Qt::LeftButton);
    QCOMPARE(win.scoringCondition(), QStringLiteral("(AlapPontok)"));
    clickTitle(win, ResultsModel::ColIdo);
    // The field stays empty and no title is marked, as there is nothing to sort.
    QCOMPARE(win.sortField(), QString());
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->titleHeader()->markedSection(), -1);
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 0);
    QVERIFY(child<NumberField>(win, "eSugoHiba")->text().isEmpty());
    bed.close();

    // A file that appears later is read at the next opening; once it is gone
    // again, the conditions of that opening stay.
    writeResultsFile(bed.folder, {HandRecord().level(3)});
    bed.open();
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 1);
    bed.close();
    QVERIFY(QFile::remove(bed.folder + QStringLiteral("Mirelda.dat")));
    // The third opening finds no file. The conditions shown are those set by the second one, not
    // the (Level=4) clicked during the first.
    bed.open();
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 0);
    QCOMPARE(win.filterText(), QStringLiteral("(Level=3) and (AlapPontok)"));
    QCOMPARE(win.sortField(), QStringLiteral("Pont"));
    QVERIFY(child<QButtonGroup>(win, "rgListaItems")->button(3)->isChecked());
}

// Tells a file that cannot be read from one that is absent: the player gets a message, and the
// list counts as open with no rows.
void TestResultsWindow::unreadableFileReported()
{
    Bed bed(3);
    // A folder in the file's place exists but cannot be read as a file.
    QVERIFY(QDir(bed.folder).mkdir(QStringLiteral("Mirelda.dat")));
    // The expected message is fetched from the same reading function, so the test does not depend
    // on the wording.
    const QString expected = readResults(bed.folder).result.message;
    QVERIFY(!expected.isEmpty());
    QString caption;
    QString text;
    // Has to be set up before the window is opened. A message box runs its own event loop until it
    // is closed, so code placed after open() might not be reached while it stands.
    whenModal<QMessageBox>([&](QMessageBox* box) {
        caption = box->windowTitle();
        text = box->text();
        box->accept();
    });
    TfrmResults& win = bed.open();
    QTRY_VERIFY(!caption.isEmpty());
    QCOMPARE(caption, QStringLiteral("Hiba"));
    // The message comes with carriage returns as line breaks, and the box shows line feeds in
    // their place, so the expected text is converted before the comparison.
    QCOMPARE(text, QString(expected).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QVERIFY(child<ResultsModel>(win, "mJatek")->isOpen());
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 0);
}

// Uses exec(), as a modal call does, which returns when the window is closed. The key press must
// therefore be prepared beforehand and runs from within exec().
void TestResultsWindow::escClosesAsOk()
{
    Bed bed(2);
    writeResultsFile(bed.folder, {HandRecord()});
    TfrmResults win(bed.flow.flow);
    // -1 cannot be a row count, so the later comparison with 1 also fails if the prepared step did
    // not run.
    int rowsWhileOpen = -1;
    whenModal<TfrmResults>([&](TfrmResults* shown) {
        rowsWhileOpen = child<ResultsProxy>(shown, "dsJatek")->rowCount();
        QTest::keyClick(child<ResultsGrid>(shown, "gJatek"), Qt::Key_Escape);
    });
    // A QDialog normally answers Esc with Rejected. Here it has to count as OK, with the rows
    // dropped and the column layout stored as after a press of the button.
    QCOMPARE(win.exec(), int(QDialog::Accepted));
    QCOMPARE(rowsWhileOpen, 1);
    QVERIFY(!win.isVisible());
    QVERIFY(!child<ResultsModel>(win, "mJatek")->isOpen());
    QVERIFY(QFile::exists(TfrmResults::layoutStorePath()));
}

void TestResultsWindow::f1OpensHelp()
{
    Bed bed(2);
    TfrmResults& win = bed.open();
    // Waits until the window is active, since the key should arrive as it does for a player with
    // the window in front.
    QVERIFY(QTest::qWaitForWindowActive(&win));
    QTest::keyClick(child<ResultsGrid>(win, "gJatek"), Qt::Key_F1);
    QWidget* help = nullptr;
    // The help window is not a child reached from this one, so it is looked for by object name
    // among the visible top-level windows. It is closed again at the end so that it does not
    // remain for the next test.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("mireldaHelpWindow") && w->isVisible())
            help = w;
    }
    QVERIFY(help);
    help->close();
    QVERIFY(win.isVisible());
}

// Reads the help text from the source tree and looks for the sentences the window's behaviour
// depends on, so that a change in the controls or the saved file's format has a reminder in the
// help.
void TestResultsWindow::helpTopicTellsMovesAndSpreadsheetImport()
{
    QFile file(QFINDTESTDATA("../../../ui/help/Mirelda.hlp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The window's own topic: from its anchor to the next topic's heading.
    const qsizetype start = html.indexOf(QLatin1String("<a name=\"70\">"));
    QVERIFY(start >= 0);
    const qsizetype end = html.indexOf(QLatin1String("<h2>"), start);
    QTextDocument document;
    // When no further heading follows, the search gives -1 and the topic runs to the end of the
    // text, which is what a length of -1 means to mid().
    document.setHtml(html.mid(start, end < 0 ? -1 : end - start));
    // Going through a document drops the tags, and simplified() turns line breaks and runs of
    // blanks into one blank. A phrase is thus found even if the source breaks it over two lines or
    // marks part of it.
    const QString text = document.toPlainText().simplified();
    // Columns move with the right mouse button, not the left one that sorts.
    QVERIFY2(text.contains(QStringLiteral("jobb egérgomb")), qPrintable(text));
    // What a spreadsheet must be told to import the file.
    QVERIFY(text.contains(QStringLiteral("Elválasztó: pontosvessző (;)")));
    QVERIFY(text.contains(QStringLiteral("Karakterkészlet: közép-európai (Windows-1250)")));
}

// Supplies main(), which makes the application object and runs the test class. The generated file
// included after it holds the meta-object code, needed here because the class is declared in a
// source file and not in a header.
QTEST_MAIN(TestResultsWindow)
#include "test_fresults.moc"
