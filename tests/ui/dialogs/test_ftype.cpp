// SPDX-License-Identifier: GPL-3.0-or-later
// The game-type dialog: its window, the list filled at every opening, OK, Cancel, Enter, Esc and the focus.
#include "ui/dialogs/fType.h"
#include "tests/support/form_controls.h"

#include "engine/MrdConst.h"
#include "tests/support/modal.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

// The next control Tab reaches from w.
QWidget* nextTabStop(QWidget* w)
{
    // The focus chain is a ring through the whole window, so the walk ends at w at the latest;
    // getting w back means no other widget in it takes Tab. Disabled or hidden widgets are not
    // filtered out.
    QWidget* next = w->nextInFocusChain();
    while (next != w && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

QString utf8(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null byte; this also
    // keeps trailing blanks, which the list test relies on.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the test of the same name. Each test builds its own dialog, so no selection or focus
// leaks from one to the next.
class TestFType : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests and points QStandardPaths at test locations, keeping the user's
    // own settings and data folders out of play.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void window();
    void opensWithTipus_data();
    void opensWithTipus();
    void userChangeShowsHint();
    void answers_data();
    void answers();
    void cancelledChoiceDoesNotCarryOver();
    void focusFirstOnOkThenWhereItWas();
    void f1OpensNewGameTopic();
    void opensCentredOnTheDesktop();
};

void TestFType::window()
{
    // The dialog is never opened here, so everything checked below must already be in place after
    // construction.
    TfrmType dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Típusválasztó"));
    QCOMPARE(dialog.size(), QSize(241, 127));
    // Equal minimum and maximum sizes mean the player cannot resize the window.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));

    QCOMPARE(child<QLabel>(dialog, "Label1")->text(), QStringLiteral("Típus:"));
    QCOMPARE(child<QLabel>(dialog, "Label1")->pos(), QPoint(16, 20));
    QCOMPARE(child<QComboBox>(dialog, "cbTipus")->pos(), QPoint(64, 16));
    QCOMPARE(child<QComboBox>(dialog, "cbTipus")->width(), 161);
    QVERIFY(!child<QComboBox>(dialog, "cbTipus")->isEditable());
    QCOMPARE(child<QLabel>(dialog, "lMagyarazat")->geometry(), QRect(24, 44, 193, 37));
    QVERIFY(child<QLabel>(dialog, "lMagyarazat")->wordWrap());
    // The panel takes the full width, and 86 + 41 = 127 puts its lower edge at the bottom of the
    // dialog.
    QCOMPARE(child<QWidget>(dialog, "Panel1")->geometry(), QRect(0, 86, 241, 41));
    QCOMPARE(child<QPushButton>(dialog, "BitBtn1")->geometry(), QRect(67, 8, 75, 25));
    QCOMPARE(child<QPushButton>(dialog, "BitBtn2")->geometry(), QRect(155, 8, 75, 25));
    QCOMPARE(child<QPushButton>(dialog, "BitBtn1")->text(), QStringLiteral("OK"));
    QCOMPARE(child<QPushButton>(dialog, "BitBtn2")->text(), QStringLiteral("Mégsem"));
    QVERIFY(child<QPushButton>(dialog, "BitBtn1")->isDefault());
    // The three checks close a ring, OK to Mégsem to the list and back to OK, which also shows
    // that no further control takes Tab.
    QCOMPARE(nextTabStop(child<QPushButton>(dialog, "BitBtn1")), child<QPushButton>(dialog, "BitBtn2"));
    QCOMPARE(nextTabStop(child<QPushButton>(dialog, "BitBtn2")), child<QComboBox>(dialog, "cbTipus"));
    QCOMPARE(nextTabStop(child<QComboBox>(dialog, "cbTipus")), child<QPushButton>(dialog, "BitBtn1"));
}

void TestFType::opensWithTipus_data()
{
    QTest::addColumn<int>("tipus");
    // Both ends of the range are included, giving one named row per type.
    for (int t = kMinTipus; t <= kMaxTipus; ++t)
        QTest::addRow("Tipus %d", t) << t;
}

void TestFType::opensWithTipus()
{
    QFETCH(int, tipus);
    TfrmType dialog;
    QStringList names;
    int selected = -1;
    QString hint;
    // open() does not return until the dialog is closed, so the script has to exist beforehand and
    // its step runs while open() waits. The step just stores what it sees: a failing QCOMPARE
    // inside the lambda would return from the lambda, not from the test.
    ModalScript script;
    script.then(inspectThen(
        [&](QWidget*) {
            for (int i = 0; i < child<QComboBox>(dialog, "cbTipus")->count(); ++i)
                names << child<QComboBox>(dialog, "cbTipus")->itemText(i);
            selected = child<QComboBox>(dialog, "cbTipus")->currentIndex();
            hint = child<QLabel>(dialog, "lMagyarazat")->text();
        },
        clickButton(QStringLiteral("OK"))));
    QCOMPARE(dialog.open(tipus), std::optional<int>(tipus));
    // Without this, a step that never ran would show up merely as odd values in the comparisons
    // below.
    QVERIFY(script.done());
    QStringList expected;
    for (const std::string_view name : GameTypeNames)
        expected << utf8(name);
    // Trailing blanks kept: "Keret" and "Szimpla" are 14 characters long.
    QCOMPARE(names, expected);
    // A failed comparison above leaves the test, so first() is reached with the complete list.
    QCOMPARE(names.first().size(), 14);
    QCOMPARE(selected, tipus);
    QCOMPARE(hint, utf8(GameTypeHints[static_cast<std::size_t>(tipus)]));
}

void TestFType::userChangeShowsHint()
{
    TfrmType dialog;
    QString shownFirst;
    QString hintAfterChange;
    ModalScript script;
    script.then([&](QWidget* modal) {
        shownFirst = child<QComboBox>(dialog, "cbTipus")->currentText();
        // Home in the closed list picks the first entry, as the player would.
        QTest::keyClick(child<QComboBox>(dialog, "cbTipus"), Qt::Key_Home);
        // Read straight after the key, so the hint has to follow the selection at once, while the
        // dialog is still open.
        hintAfterChange = child<QLabel>(dialog, "lMagyarazat")->text();
        rejectWindow(modal);
    });
    // Starting at 6 gives Home a real move to make, from index 6 to 0. If the step never ran,
    // shownFirst would stay empty and the next comparison would fail.
    QCOMPARE(dialog.open(6), std::nullopt);
    QCOMPARE(shownFirst, QStringLiteral("Véletlen - 90%"));
    QCOMPARE(hintAfterChange, utf8(GameTypeHints[0]));
}

void TestFType::answers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected"); // -1 for no choice
    // The test opens with type 2 and the step picks 5, so 5 proves the new choice is returned,
    // while 2 for Enter proves the preselected type is.
    QTest::newRow("OK after choosing") << "ok" << 5;
    QTest::newRow("Enter right away") << "enter" << 2;
    QTest::newRow("Mégsem after choosing") << "cancel" << -1;
    QTest::newRow("Esc after choosing") << "esc" << -1;
}

void TestFType::answers()
{
    QFETCH(QString, how);
    QFETCH(int, expected);
    TfrmType dialog;
    ModalScript script;
    script.then([&](QWidget* modal) {
        // Enter must confirm the untouched selection, so the list is left at 2 for that row.
        if (how != QLatin1String("enter"))
            child<QComboBox>(dialog, "cbTipus")->setCurrentIndex(5);
        if (how == QLatin1String("ok"))
            child<QPushButton>(dialog, "BitBtn1")->click();
        else if (how == QLatin1String("cancel"))
            child<QPushButton>(dialog, "BitBtn2")->click();
        else if (how == QLatin1String("esc"))
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            QTest::keyClick(modal, Qt::Key_Return);
    });
    const std::optional<int> answer = dialog.open(2);
    QVERIFY(script.done());
    // The -1 of the data rows becomes an empty optional: the Esc row expects nullopt, the OK row
    // an optional holding 5.
    QCOMPARE(answer, expected < 0 ? std::nullopt : std::optional<int>(expected));
    QVERIFY(!dialog.isVisible());
}

void TestFType::cancelledChoiceDoesNotCarryOver()
{
    TfrmType dialog;
    int selectedSecond = -1;
    QString hintSecond;
    ModalScript script;
    // One step serves one opening, in order: the first leaves the list at 0 and cancels, the
    // second looks at what the next opening shows.
    script
        .then([&](QWidget* modal) {
            child<QComboBox>(dialog, "cbTipus")->setCurrentIndex(0);
            rejectWindow(modal);
        })
        .then(inspectThen(
            [&](QWidget*) {
                selectedSecond = child<QComboBox>(dialog, "cbTipus")->currentIndex();
                hintSecond = child<QLabel>(dialog, "lMagyarazat")->text();
            },
            rejectModal()));
    QCOMPARE(dialog.open(3), std::nullopt);
    QCOMPARE(dialog.open(3), std::nullopt);
    QVERIFY(script.done());
    QCOMPARE(selectedSecond, 3);
    QCOMPARE(hintSecond, utf8(GameTypeHints[3]));
    // After two openings the count still equals the number of types; a list filled again without
    // being cleared would hold twice as many.
    QCOMPARE(child<QComboBox>(dialog, "cbTipus")->count(), static_cast<int>(GameTypes.size()));
}

void TestFType::focusFirstOnOkThenWhereItWas()
{
    TfrmType dialog;
    QWidget* focusFirst = nullptr;
    QWidget* focusSecond = nullptr;
    ModalScript script;
    script
        .then([&](QWidget* modal) {
            // focusWidget() names the control that holds the focus within this window, even if the
            // window itself is not the active one.
            focusFirst = dialog.focusWidget();
            // Moves the focus off OK before closing, so the second opening can tell a restored
            // focus from the initial one.
            child<QComboBox>(dialog, "cbTipus")->setFocus(Qt::TabFocusReason);
            rejectWindow(modal);
        })
        .then(inspectThen([&](QWidget*) { focusSecond = dialog.focusWidget(); }, rejectModal()));
    dialog.open(1);
    dialog.open(1);
    QVERIFY(script.done());
    QCOMPARE(focusFirst, static_cast<QWidget*>(child<QPushButton>(dialog, "BitBtn1")));
    QCOMPARE(focusSecond, static_cast<QWidget*>(child<QComboBox>(dialog, "cbTipus")));
}

void TestFType::f1OpensNewGameTopic()
{
    QTemporaryDir dir;
    const QString help = QFINDTESTDATA("../../../ui/help/Mirelda.hlp");
    QVERIFY(!help.isEmpty());
    QVERIFY(QFile::copy(help, dir.filePath(QStringLiteral("Mirelda.hlp"))));
    TfrmType dialog;
    // QTemporaryDir::path() has no trailing separator, so one is added.
    dialog.setProgramFolder(dir.path() + QLatin1Char('/'));
    QString fragment;
    bool stillOpen = false;
    ModalScript script;
    script.then([&](QWidget* modal) {
        QTest::keyClick(modal, Qt::Key_F1);
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            // Closed windows can remain among the top-level widgets, hence the check for
            // visibility as well as the name.
            if (w->objectName() == QLatin1String("mireldaHelpWindow") && w->isVisible()) {
                if (auto* browser = w->findChild<QTextBrowser*>(QStringLiteral("helpBrowser")))
                    fragment = browser->source().fragment();
                w->close();
            }
        }
        // Taken after the help is closed and before the dialog is rejected, to show that neither
        // F1 nor closing the help ended the dialog.
        stillOpen = dialog.isVisible();
        rejectWindow(modal);
    });
    QCOMPARE(dialog.open(0), std::nullopt);
    QVERIFY(script.done());
    // fragment stays empty if no visible help window was found, so this also proves that the help
    // opened.
    QCOMPARE(fragment, QStringLiteral("40"));
    QVERIFY(stillOpen);
}

void TestFType::opensCentredOnTheDesktop()
{
    // An owner far from the middle: the dialog must not follow it.
    QWidget owner;
    // The owner's centre is at (149, 99), so a dialog centred on it would sit near the top left
    // corner.
    owner.setGeometry(0, 0, 300, 200);
    owner.show();
    TfrmType dialog(&owner);
    QPoint centre;
    QPoint desktopCentre;
    ModalScript script;
    script.then(inspectThen(
        [&](QWidget* modal) {
            // Measured while the dialog is shown. The frame includes the title bar, and the
            // available area leaves out space reserved by the desktop, such as a task bar.
            centre = modal->frameGeometry().center();
            desktopCentre = modal->screen()->availableGeometry().center();
        },
        rejectModal()));
    dialog.open(0);
    QVERIFY(script.done());
    QCOMPARE(centre, desktopCentre);
}

QTEST_MAIN(TestFType)
#include "test_ftype.moc"
