// SPDX-License-Identifier: GPL-3.0-or-later
// Screen-reader names of the results window, the help window and the message box buttons.
#include "ui/common/dialog_buttons.h"
#include "tests/support/form_controls.h"
#include "ui/dialogs/number_field.h"
#include "ui/results/fResults.h"
#include "ui/common/help_window.h"
#include "ui/common/message_box.h"
#include "tests/support/results_fixture.h"
#include "ui/results/results_grid.h"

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
#include <QTest>

#include <memory>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

QString accessibleText(QWidget* widget, QAccessible::Text which)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(which) : QString();
}

bool isWalked(QWidget* widget)
{
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
           qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QComboBox*>(widget);
}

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
    widgets.prepend(root);
    QStringList unnamed;
    for (QWidget* w : widgets) {
        if (isWalked(w) && accessibleText(w, QAccessible::Name).trimmed().isEmpty())
            unnamed << describeWidget(w);
    }
    return unnamed;
}

int walkedCount(QWidget* root)
{
    int count = 0;
    for (QWidget* w : root->findChildren<QWidget*>())
        count += isWalked(w) ? 1 : 0;
    return count;
}

QWidget* helpWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("mireldaHelpWindow"))
            return w;
    }
    return nullptr;
}

} // namespace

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
};

void TestResultsAccessibility::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QFile::remove(TfrmResults::layoutStorePath());
}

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
                            "van jelölve."));
    QVERIFY(!accessibleText(child<ResultsGrid>(win, "gJatek")->frozenView(), QAccessible::Name).isEmpty());
}

void TestResultsAccessibility::detailFieldsNamedByTheirLabels()
{
    QTemporaryDir dir;
    FlowBed bed(dir.path() + QLatin1Char('/'));
    TfrmResults win(bed.flow);
    const QList<QSpinBox*> fields = scoringFields(win);
    QStringList labelled;
    for (QLabel* label : child<QFrame>(win, "pDetail")->findChildren<QLabel*>()) {
        auto* field = qobject_cast<QSpinBox*>(label->buddy());
        if (!field)
            continue;
        labelled << label->text();
        QCOMPARE(accessibleText(field, QAccessible::Name), label->text());
        QCOMPARE(accessibleText(field, QAccessible::Description), field->toolTip());
        // The text box inside the field is what takes the focus.
        for (QLineEdit* text : field->findChildren<QLineEdit*>())
            QCOMPARE(accessibleText(text, QAccessible::Name), label->text());
    }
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
    showHelpTopic(&win, folder, kHelpResults);
    QWidget* help = helpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(walkedCount(help) >= 3);
    const QStringList unnamed = unnamedControls(help);
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + unnamed.join(QStringLiteral("; "))));
    QStringList buttons;
    for (QAbstractButton* b : help->findChildren<QAbstractButton*>())
        buttons << accessibleText(b, QAccessible::Name);
    for (const QString& caption : {QStringLiteral("Vissza"), QStringLiteral("Előre"), QStringLiteral("Tartalom")})
        QVERIFY2(buttons.contains(caption), qPrintable(caption));
    help->close();
    win.accept();
}

void TestResultsAccessibility::messageBoxButtonsNamed_data()
{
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
    QStringList unnamed{QStringLiteral("box never shown")};
    whenModal<QMessageBox>([&](QMessageBox* box) {
        unnamed = unnamedControls(box);
        for (QAbstractButton* b : box->buttons())
            seen << accessibleText(b, QAccessible::Name);
        box->buttons().first()->click();
    });
    showMessage(nullptr, MessageKind::Warning, QStringLiteral("A fájl létezik! Felülírható?"),
                static_cast<MessageButtons>(buttons));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    seen.sort();
    names.sort();
    QCOMPARE(seen, names);
}

void TestResultsAccessibility::dialogButtonsNamed()
{
    QDialog dialog;
    QPushButton* ok = makeOkButton(&dialog);
    QPushButton* cancel = makeCancelButton(&dialog, &dialog);
    QCOMPARE(accessibleText(ok, QAccessible::Name), QStringLiteral("OK"));
    QCOMPARE(accessibleText(cancel, QAccessible::Name), QStringLiteral("Mégsem"));
}

QTEST_MAIN(TestResultsAccessibility)
#include "test_results_accessibility.moc"
