// SPDX-License-Identifier: GPL-3.0-or-later
// Screen-reader names of the results window, the help window and the message box buttons.
#include "ui/common/dialog_buttons.h"
#include "tests/support/form_controls.h"
#include "ui/dialogs/number_field.h"
#include "ui/results/fResults.h"
#include "ui/common/help_window.h"
#include "ui/common/message_box.h"
#include "tests/support/results_fixture.h"
#include "ui/common/announcer.h"
#include "ui/results/results_grid.h"
#include "ui/results/results_model.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

// Asks Qt for the interface a screen reader would query. A widget without an interface gives an
// empty string, so unnamedControls reports it just like one whose name is empty.
QString accessibleText(QWidget* widget, QAccessible::Text which)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(which) : QString();
}

// Shared by unnamedControls and walkedCount, so that the count describes the same kinds of widget
// as the name check. The casts accept subclasses: a check box passes as a button and a header view
// as an item view. A spin box does not match itself, but the line edit inside it does.
bool isWalked(QWidget* widget)
{
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
           qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QComboBox*>(widget);
}

// Follows the parents up to the window, as in "QLineEdit(a) < QSpinBox(b) < ...", because a widget
// inside a compound control often has no telling object name of its own.
QString describeWidget(const QWidget* widget)
{
    QStringList chain;
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        chain << QStringLiteral("%1(%2)").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    return chain.join(QStringLiteral(" < "));
}

// Every button, text box, item view and combo box under root, hidden ones
// included, that a screen reader would announce without a name.
QStringList unnamedControls(QWidget* root)
{
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren leaves out the widget it is called on, so root is added by hand and judged too.
    widgets.prepend(root);
    QStringList unnamed;
    for (QWidget* w : widgets) {
        // A name made only of spaces counts as missing, since nothing would be spoken for it.
        if (isWalked(w) && accessibleText(w, QAccessible::Name).trimmed().isEmpty())
            unnamed << describeWidget(w);
    }
    return unnamed;
}

// Lets a test prove that its walk reached something: an empty list from unnamedControls would also
// come from a window with no controls at all. Unlike that walk, root itself is not counted here.
int walkedCount(QWidget* root)
{
    int count = 0;
    for (QWidget* w : root->findChildren<QWidget*>())
        count += isWalked(w) ? 1 : 0;
    return count;
}

// Looks through the application's top-level widgets by object name. Hidden windows are in that
// list as well, so a caller that needs the window on screen must check isVisible itself. Gives
// null when no such window exists.
QWidget* helpWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("mireldaHelpWindow"))
            return w;
    }
    return nullptr;
}

} // namespace

// Qt Test runs initTestCase first and calls each _data slot before the slot it is named after. The
// tests that open the results window each make their own temporary folder and FlowBed, so no
// results file passes from one to the next.
class TestResultsAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void resultsWindowEveryControlNamed_data();
    void resultsWindowEveryControlNamed();
    void resultsWindowNamesAreCaptionsAndHints();
    void detailFieldsNamedByTheirLabels();
    void helpWindowEveryControlNamed();
    void messageBoxButtonsNamed_data();
    void messageBoxButtonsNamed();
    void dialogButtonsNamed();
    void sortByKeyAndColourInText();
    void emptyFieldsReadEmpty();
};

// With no game listed the detail fields read as empty, not as the lowest
// number they hold underneath; with one listed they read its values.
void TestResultsAccessibility::emptyFieldsReadEmpty()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    FlowBed bed(folder);
    // The window is built from this flow, so the level has to be in the header before the
    // constructor runs. The record written further down has the same level, 2.
    bed.flow.header().Szint = 2;
    {
        // The inner scope destroys this window before the results file is written, so the second
        // window is built afresh with the file in place.
        TfrmResults win(bed.flow);
        win.show();
        QCoreApplication::processEvents();
        for (QSpinBox* field : {child<QSpinBox>(win, "eP1"), child<QSpinBox>(win, "eSugoHiba")}) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field);
            // An empty field must still be announced as a spin box; only its value goes silent.
            QCOMPARE(read->role(), QAccessible::SpinBox);
            QCOMPARE(read->text(QAccessible::Value), QString());
            // Readers may take the value as text or as a number. An empty text with a valid number
            // behind it would still let the hidden minimum be spoken, so both routes are checked.
            QVERIFY(!read->valueInterface()->currentValue().isValid());
        }
        win.accept();
    }
    writeResultsFile(folder, {HandRecord().level(2)});
    TfrmResults win(bed.flow);
    win.show();
    QCoreApplication::processEvents();
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(child<QSpinBox>(win, "eSugoHiba"));
    // The same two routes again, now with a record listed: text and number must agree on -100,
    // sign included.
    QCOMPARE(read->text(QAccessible::Value), QStringLiteral("-100"));
    QCOMPARE(read->valueInterface()->currentValue().toInt(), -100);
    win.accept();
}

// Ctrl+R sorts by the current cell's column as a click on its title does;
// the red score cell and the sorted title say in text what colour shows.
void TestResultsAccessibility::sortByKeyAndColourInText()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // The three records come out in a different order for each key used below: by score falling
    // Zoli, anna, Bela; by name anna, Bela, Zoli; by date newest first anna, Zoli, Bela. A sort
    // that did nothing, or took the wrong column, therefore shows. The small letter in anna also
    // matters, as a plain comparison of character codes would put her last.
    writeResultsFile(folder,
                     {HandRecord().name("Zoli").score(300).at(QDateTime(QDate(2004, 1, 1), QTime(9, 0))),
                      HandRecord().name("anna").score(200).ownScoring().at(QDateTime(QDate(2005, 1, 1), QTime(9, 0))),
                      HandRecord().name("Bela").score(100).at(QDateTime(QDate(2003, 1, 1), QTime(9, 0)))});
    FlowBed bed(folder);
    bed.flow.header().Szint = 2;
    TfrmResults win(bed.flow);
    win.show();
    QCoreApplication::processEvents();
    // Cleared so that anna's record with its own scoring is listed beside the other two. The row
    // count is checked before the row numbers below are relied on.
    child<QCheckBox>(win, "cbCsak")->setChecked(false);
    ResultsProxy* rows = child<ResultsProxy>(win, "dsJatek");
    QCOMPARE(rows->rowCount(), 3);

    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(child<ResultsGrid>(win, "gJatek"))->tableInterface();
    QVERIFY(table);
    // Fetches the cell anew on each call, by its row in the order shown at that moment.
    const auto scoreDescription = [&](int row) {
        return table->cellAt(row, ResultsModel::ColPont)->text(QAccessible::Description);
    };
    // The list starts sorted by score, highest first: Zoli with 300 is row 0 and anna with 200 is
    // row 1. Only anna's scoring differs from the basic one, so row 0 must have no description.
    QCOMPARE(scoreDescription(1), QStringLiteral("nem alap pontozás"));
    QCOMPARE(scoreDescription(0), QString());
    // Gives one entry per column, empty where the title has no sort mark, so a column number can
    // be used as the index into the list.
    const auto sortedTitles = [&] {
        QStringList said;
        for (int c = 0; c < rows->columnCount(); ++c)
            said << rows->headerData(c, Qt::Horizontal, Qt::AccessibleDescriptionRole).toString();
        return said;
    };
    QCOMPARE(sortedTitles().value(ResultsModel::ColPont), QStringLiteral("rendezett oszlop, csökkenő sorrend"));
    // All entries but one must be empty: a mark left behind on the previously sorted column would
    // be announced as a second sorted column.
    QCOMPARE(sortedTitles().count(QString()), rows->columnCount() - 1);

    const auto names = [&] {
        QStringList listed;
        for (int r = 0; r < rows->rowCount(); ++r)
            listed << rows->index(r, ResultsModel::ColNev).data().toString();
        return listed;
    };
    child<ResultsGrid>(win, "gJatek")->setFocus();
    // Ctrl+R takes its column from the current cell, so the cell has to be set before the key is
    // pressed. Row 2 is Bela's while the list is still in score order.
    child<ResultsGrid>(win, "gJatek")->setCurrentIndex(rows->index(2, ResultsModel::ColNev));
    ResultsGrid* grid = child<ResultsGrid>(win, "gJatek");
    // Attached after the focus and the current cell are set, so that only what is said from the
    // key presses on is counted.
    QSignalSpy said(grid->findChild<Announcer*>(), &Announcer::said);
    QTest::keyClick(grid, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(names(), (QStringList{"anna", "Bela", "Zoli"}));
    QCOMPARE(grid->titleHeader()->markedSection(), int(ResultsModel::ColNev));
    QCOMPARE(sortedTitles().value(ResultsModel::ColNev), QStringLiteral("rendezett oszlop, növekvő sorrend"));
    // The player stays in the sorted column, and hears the new order.
    QCOMPARE(grid->currentIndex().column(), int(ResultsModel::ColNev));
    QCOMPARE(said.count(), 1);
    QCOMPARE(said.last().first().toString(), QStringLiteral("Név szerint növekvő"));
    // What a reader says for the column's title carries the mark as well.
    // Qt hands the title cells over unregistered: the caller frees them,
    // through the registry, as their destructor is not public.
    const auto titleOf = [&](int column) {
        const QList<QAccessibleInterface*> titles = table->cellAt(0, column)->tableCellInterface()->columnHeaderCells();
        // Unless there is exactly one title cell the name stays empty, which makes the comparisons
        // below fail instead of reading a wrong or absent title.
        const QString name = titles.size() == 1 ? titles.first()->text(QAccessible::Name) : QString();
        for (QAccessibleInterface* title : titles)
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(title));
        return name;
    };
    // The spoken title joins the caption and the sort mark, while an unsorted column gives its
    // bare caption.
    QCOMPARE(titleOf(ResultsModel::ColNev), QStringLiteral("Név, rendezett oszlop, növekvő sorrend"));
    QCOMPARE(titleOf(ResultsModel::ColPont), QStringLiteral("Pontszám"));
    // A second Ctrl+R sorts the same column again.
    QTest::keyClick(grid, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(grid->titleHeader()->markedSection(), int(ResultsModel::ColNev));
    // The direction does not flip on the second press: names are still announced as ascending.
    QCOMPARE(said.last().first().toString(), QStringLiteral("Név szerint növekvő"));
    // Position 1 (Dátum) sorts newest first, as its click does.
    grid->setCurrentIndex(rows->index(0, ResultsModel::ColDatum));
    QTest::keyClick(grid, Qt::Key_R, Qt::ControlModifier);
    // Newest first means 2005, 2004, 2003, which is anna, Zoli, Bela.
    QCOMPARE(names(), (QStringList{"anna", "Zoli", "Bela"}));
    QCOMPARE(sortedTitles().value(ResultsModel::ColDatum), QStringLiteral("rendezett oszlop, csökkenő sorrend"));
    QCOMPARE(said.last().first().toString(), QStringLiteral("Dátum szerint csökkenő"));
    QCOMPARE(grid->currentIndex().column(), int(ResultsModel::ColDatum));
    QTest::keyClick(grid, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(grid->titleHeader()->markedSection(), int(ResultsModel::ColDatum));
    // Four presses, two on the name and two on the date, give four announcements: a press that
    // leaves the order as it was is still answered aloud.
    QCOMPARE(said.count(), 4);
    win.accept();
}

void TestResultsAccessibility::initTestCase()
{
    // Switched on before the layout path is asked for, so that locations taken from QStandardPaths
    // are the test ones and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // A layout left by an earlier run must not shape the windows opened here. The result is
    // ignored, as there may be no file to remove.
    QFile::remove(TfrmResults::layoutStorePath());
}

// Runs the check with and without a results file, because the controls need their names even when
// there is nothing to list.
void TestResultsAccessibility::resultsWindowEveryControlNamed_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::newRow("with a results file") << true;
    QTest::newRow("without a results file") << false;
}

void TestResultsAccessibility::resultsWindowEveryControlNamed()
{
    QFETCH(bool, withFile);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    if (withFile)
        writeResultsFile(folder, {HandRecord().level(2), HandRecord().level(2).name("Masik").ownScoring()});
    FlowBed bed(folder);
    bed.flow.header().Szint = 2;
    TfrmResults win(bed.flow);
    win.show();
    QCoreApplication::processEvents();
    // The walk must reach the seven choices, the check box, the two buttons,
    // the grid and its overlay, and the text boxes of the twelve fields.
    QVERIFY(walkedCount(&win) >= 7 + 1 + 2 + 2 + 12);
    const QStringList unnamed = unnamedControls(&win);
    // The message lists each unnamed control with its parents, so one run shows all that is left
    // to name.
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + unnamed.join(QStringLiteral("; "))));
    win.accept();
}

void TestResultsAccessibility::resultsWindowNamesAreCaptionsAndHints()
{
    QTemporaryDir dir;
    FlowBed bed(dir.path() + QLatin1Char('/'));
    TfrmResults win(bed.flow);
    const QStringList choices{"Egyéni", "Kezdő", "Haladó", "Profi", "Mester (2)", "Mester (16)", "Teljes lista"};
    const QString listaHint = QStringLiteral("Válaszd ki, hogy melyik\ncsoportot szeretnéd látni!");
    // The button's id in the group is its position in the choices list, so the captions above must
    // stay in id order. The seven buttons share one hint.
    for (int i = 0; i < choices.size(); ++i) {
        QAbstractButton* choice = child<QButtonGroup>(win, "rgListaItems")->button(i);
        QCOMPARE(accessibleText(choice, QAccessible::Name), choices[i]);
        QCOMPARE(accessibleText(choice, QAccessible::Description), listaHint);
    }
    QCOMPARE(accessibleText(child<QCheckBox>(win, "cbCsak"), QAccessible::Name),
             QStringLiteral("Csak alap pontozással"));
    QVERIFY(accessibleText(child<QCheckBox>(win, "cbCsak"), QAccessible::Description)
                .startsWith(QStringLiteral("Ha ez ki van választva")));
    QCOMPARE(accessibleText(child<QPushButton>(win, "btSave"), QAccessible::Name), QStringLiteral("Mentés"));
    QCOMPARE(accessibleText(child<QPushButton>(win, "btSave"), QAccessible::Description),
             QStringLiteral("A lista mentése CSV formátumú\nszöveges fájlba."));
    QCOMPARE(accessibleText(child<QPushButton>(win, "btOK"), QAccessible::Name), QStringLiteral("OK"));
    QVERIFY(!accessibleText(child<ResultsGrid>(win, "gJatek"), QAccessible::Name).isEmpty());
    QCOMPARE(accessibleText(child<ResultsGrid>(win, "gJatek"), QAccessible::Description),
             QStringLiteral("Az oszlopok fejlécére kattintva lehet rendezni.\nA rendezett oszlop világoszölddel "
                            "van jelölve.\nBillentyűzettel a kijelölt cella oszlopa szerint a Ctrl+R rendez."));
    // The frozen view is an item view of its own that a reader can meet separately from the grid,
    // so it needs a name too.
    QVERIFY(!accessibleText(child<ResultsGrid>(win, "gJatek")->frozenView(), QAccessible::Name).isEmpty());
}

// Starts from the labels and follows each buddy link to its field, so the link itself is tested
// along with the name.
void TestResultsAccessibility::detailFieldsNamedByTheirLabels()
{
    QTemporaryDir dir;
    FlowBed bed(dir.path() + QLatin1Char('/'));
    TfrmResults win(bed.flow);
    const QList<QSpinBox*> fields = scoringFields(win);
    QStringList labelled;
    for (QLabel* label : child<QFrame>(win, "pDetail")->findChildren<QLabel*>()) {
        auto* field = qobject_cast<QSpinBox*>(label->buddy());
        // Labels without a buddy, or with one that is not a spin box, are passed over here; the
        // size check after the loop catches a field that lost its label this way.
        if (!field)
            continue;
        labelled << label->text();
        QCOMPARE(accessibleText(field, QAccessible::Name), label->text());
        QCOMPARE(accessibleText(field, QAccessible::Description), field->toolTip());
        // The text box inside the field is what takes the focus.
        for (QLineEdit* text : field->findChildren<QLineEdit*>())
            QCOMPARE(accessibleText(text, QAccessible::Name), label->text());
    }
    // Without this comparison a panel whose labels had no buddies would pass, since the loop would
    // have checked nothing.
    QCOMPARE(labelled.size(), fields.size());
    QVERIFY(labelled.contains(QStringLiteral("8 mező (640 p):")));
    QVERIFY(labelled.contains(QStringLiteral("Súgó használata:")));
}

void TestResultsAccessibility::helpWindowEveryControlNamed()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    FlowBed bed(folder);
    TfrmResults win(bed.flow);
    win.show();
    // The call returns with the help window open, so the window can be looked up and examined
    // straight away.
    showHelpTopic(&win, folder, kHelpResults);
    QWidget* help = helpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    // At least the three buttons looked for below must be reached, so that an empty list of
    // unnamed controls means something.
    QVERIFY(walkedCount(help) >= 3);
    const QStringList unnamed = unnamedControls(help);
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + unnamed.join(QStringLiteral("; "))));
    QStringList buttons;
    for (QAbstractButton* b : help->findChildren<QAbstractButton*>())
        buttons << accessibleText(b, QAccessible::Name);
    // Checks that each caption is present, not that the list is equal, so further buttons in the
    // window do not break the test.
    for (const QString& caption : {QStringLiteral("Vissza"), QStringLiteral("Előre"), QStringLiteral("Tartalom")})
        QVERIFY2(buttons.contains(caption), qPrintable(caption));
    help->close();
    win.accept();
}

void TestResultsAccessibility::messageBoxButtonsNamed_data()
{
    // The button set travels as an int and is cast back to MessageButtons just before showMessage.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("question") << int(MessageButtons::YesNo) << QStringList{"Igen", "Nem"};
    QTest::newRow("message") << int(MessageButtons::Ok) << QStringList{"OK"};
}

void TestResultsAccessibility::messageBoxButtonsNamed()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, names);
    QStringList seen;
    // Starts with an entry so that the test fails if the lambda never runs; the lambda overwrites
    // it with the real result.
    QStringList unnamed{QStringLiteral("box never shown")};
    // Set up before showMessage, because the box is examined while that call is still running. The
    // names are copied out, and the click on the first button then closes the box so that the call
    // can return.
    whenModal<QMessageBox>([&](QMessageBox* box) {
        unnamed = unnamedControls(box);
        for (QAbstractButton* b : box->buttons())
            seen << accessibleText(b, QAccessible::Name);
        box->buttons().first()->click();
    });
    showMessage(nullptr, MessageKind::Warning, QStringLiteral("A fájl létezik! Felülírható?"),
                static_cast<MessageButtons>(buttons));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    // The order of buttons in a message box depends on the platform's style, so both lists are
    // sorted and only their contents are compared.
    seen.sort();
    names.sort();
    QCOMPARE(seen, names);
}

// The buttons must have their names as soon as they are made: the dialog here is never shown.
void TestResultsAccessibility::dialogButtonsNamed()
{
    QDialog dialog;
    QPushButton* ok = makeOkButton(&dialog);
    QPushButton* cancel = makeCancelButton(&dialog, &dialog);
    QCOMPARE(accessibleText(ok, QAccessible::Name), QStringLiteral("OK"));
    QCOMPARE(accessibleText(cancel, QAccessible::Name), QStringLiteral("Mégsem"));
}

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestResultsAccessibility)
#include "test_results_accessibility.moc"
