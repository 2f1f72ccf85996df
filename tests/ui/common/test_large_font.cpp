// SPDX-License-Identifier: GPL-3.0-or-later
// A larger system font (12 points, as a desktop or qt6ct may set) cuts no text of any window: every
// label, button, box and list shows its whole text, the windows grown where their drawn sizes are
// too small for it; the type dialog keeps its drawn sizes at the ordinary 8-point font.
#include "tests/support/fmain_fixture.h"
#include "tests/support/modal.h"
#include "tests/support/results_fixture.h"
#include "tests/support/window_walk.h"
#include "ui/common/help_window.h"
#include "ui/common/message_box.h"
#include "ui/common/named_font.h"
#include "ui/dialogs/fSetup.h"
#include "ui/dialogs/fType.h"
#include "ui/results/fResults.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// Measures the room each widget needs for its text in its own font and compares it with the room
// it has. cut() judges one widget and answers with a description of the shortage or an empty
// string; checkWhole() runs it over the descendants of a window and adds tests of their position.
// The test slots open the windows and hand them to these helpers, for modal windows through
// answers queued before the call that opens them. They share one state, the application font: 12
// points from initTestCase() on, lowered to 8 only for the start of the type dialog's first test.
QString named(const QWidget& w)
{
    return w.window()->objectName() + QLatin1Char('/') +
           (w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName());
}

// What of w's text does not fit in it, or "" when all of it does.
QString cut(const QWidget& w)
{
    const QSize size = w.size();
    // A width or height of 0 in needed switches that direction off, since no widget is smaller
    // than 0; the branches below use this where only one direction matters.
    const auto tooSmall = [&](QSize needed) {
        return needed.width() > size.width() || needed.height() > size.height()
                   ? QStringLiteral("needs %1 x %2, has %3 x %4")
                         .arg(needed.width())
                         .arg(needed.height())
                         .arg(size.width())
                         .arg(size.height())
                   : QString();
    };
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        // A label without text, or one that shows a picture, has no text to cut.
        if (label->text().isEmpty() || label->pixmap().isNull() == false)
            return {};
        // Wrapped text takes the width it is given and grows downwards, so only the height for the
        // present width is compared.
        if (label->wordWrap())
            return tooSmall(QSize(0, label->heightForWidth(size.width())));
        return tooSmall(label->sizeHint());
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&w)) {
        // The glyph, the gap and the text within the frame's inside.
        QStyleOptionButton option;
        // The style works out the contents rectangle from the option, so the button's rectangle
        // and state must be copied into it first.
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics metrics = button->fontMetrics();
        // The 4 is the gap between icon and text: a 16 pixel wide icon beside 50 pixels of text
        // needs 16 + 4 + 50 = 70. Without an icon both drop out.
        const int glyph = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const QSize needed(glyph + metrics.horizontalAdvance(button->text()),
                           std::max(metrics.height(), button->icon().isNull() ? 0 : button->iconSize().height()));
        return needed.width() > inside.width() || needed.height() > inside.height()
                   ? QStringLiteral("\"%1\" needs %2 x %3 inside, has %4 x %5")
                         .arg(button->text())
                         .arg(needed.width())
                         .arg(needed.height())
                         .arg(inside.width())
                         .arg(inside.height())
                   : QString();
    }
    if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w)) {
        // The results window's check box wraps its caption over two lines.
        if (w.objectName() == QStringLiteral("cbCsak"))
            return tooSmall(QSize(0, 2 * w.fontMetrics().lineSpacing()));
        // The size hint covers the indicator and its gap as well as the caption.
        return tooSmall(w.sizeHint());
    }
    if (const auto* box = qobject_cast<const QComboBox*>(&w)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        const QRect field =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        // The widest of all items counts, not just the current one, so that whichever is picked
        // can be read. Blanks around an item are left out, and an empty list leaves 0, where only
        // the height can fail.
        int widest = 0;
        for (int i = 0; i < box->count(); ++i)
            widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i).trimmed()));
        if (widest > field.width() || box->fontMetrics().height() > field.height())
            return QStringLiteral("items need %1 x %2, field has %3 x %4")
                .arg(widest)
                .arg(box->fontMetrics().height())
                .arg(field.width())
                .arg(field.height());
        return {};
    }
    // Only the title's width plus a margin of 8 is compared; the height of the frame depends on
    // its contents, which are measured as widgets of their own.
    if (const auto* group = qobject_cast<const QGroupBox*>(&w))
        return tooSmall(QSize(group->fontMetrics().horizontalAdvance(group->title()) + 8, 0));
    // Only the height is judged: one line of text and 4 pixels for the frame.
    if (qobject_cast<const QAbstractSpinBox*>(&w))
        return tooSmall(QSize(0, w.fontMetrics().height() + 4));
    return {};
}

// Every shown control of window shows its whole text, also cut by its
// parent: a control standing partly outside its panel is cut too.
void checkWhole(QWidget& window)
{
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Asks whether w would show if window did, so controls hidden on their own or with their
        // panel are passed over.
        if (!w->isVisibleTo(&window))
            continue;
        const QString problem = cut(*w);
        // A failed QVERIFY2 returns from this function only, not from the test that called it;
        // hence callers ask QTest::currentTestFailed() before going on.
        QVERIFY2(problem.isEmpty(), qPrintable(named(*w) + QLatin1Char(' ') + problem));
        const QWidget* parent = w->parentWidget();
        const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                          qobject_cast<QComboBox*>(w) || qobject_cast<QGroupBox*>(w);
        // Direct children of the window are left to the second loop. A widget placed straight on a
        // scroll area's viewport may reach beyond it, because scrolling brings the rest into view.
        if (text && parent != nullptr && parent != &window && parent->isVisibleTo(&window) &&
            !qobject_cast<const QAbstractScrollArea*>(parent->parentWidget())) {
            const QRect inParent = w->geometry();
            QVERIFY2(parent->rect().contains(inParent), qPrintable(named(*w) + QStringLiteral(" outside its panel")));
        }
    }
    const QRect inWindow = window.rect();
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->parentWidget() != &window)
            continue;
        QVERIFY2(inWindow.contains(w->geometry()), qPrintable(named(*w) + QStringLiteral(" outside the window")));
    }
}

QFont dialogFont(int points)
{
    QFont font = namedFont(QStringLiteral("MS Sans Serif"));
    font.setPointSize(points);
    return font;
}

} // namespace

class TestLargeFont : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Leads the standard paths to test directories, so that a run leaves the user's own files
        // there alone.
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setFont(dialogFont(12));
    }

    void typeDialogAtItsDrawnSizeWithTheOrdinaryFont()
    {
        QApplication::setFont(dialogFont(8));
        QWidget owner;
        TfrmType dialog(&owner);
        // These are copies taken at 8 points; the dialog's own values change once the larger font
        // arrives.
        const QSize size = dialog.size();
        const QRect hint = dialog.findChild<QWidget*>(QStringLiteral("lMagyarazat"))->geometry();
        const QRect ok = dialog.findChild<QWidget*>(QStringLiteral("BitBtn1"))->geometry();
        const QRect cancel = dialog.findChild<QWidget*>(QStringLiteral("BitBtn2"))->geometry();
        const QRect panel = dialog.findChild<QWidget*>(QStringLiteral("Panel1"))->geometry();
        // The desktop's larger font, set after the dialog was made, as
        // qt6ct sets it: the dialog grows to it.
        QApplication::setFont(dialogFont(12));
        // The 12 points are back before the first comparison, since a failed QCOMPARE leaves the
        // test at once and the later tests rely on that font.
        QCoreApplication::processEvents();
        QCOMPARE(size, QSize(241, 127));
        QCOMPARE(hint, QRect(24, 44, 193, 37));
        QCOMPARE(ok, QRect(67, 8, 75, 25));
        QCOMPARE(cancel, QRect(155, 8, 75, 25));
        // The panel closes the dialog's lower edge: 86 + 41 = 127, the height compared above, at
        // the full width of 241.
        QCOMPARE(panel, QRect(0, 86, 241, 41));
        QVERIFY(dialog.width() > size.width() && dialog.height() > size.height());
        QCOMPARE(cut(*dialog.findChild<QWidget*>(QStringLiteral("BitBtn2"))), QString());
    }

    void everyWindowShowsItsWholeText()
    {
        StartedApp app;
        QVERIFY(app.ok());
        writeResultsFile(app.folder(), {HandRecord(), HandRecord().name("Masik").score(12).ownScoring()});
        checkWhole(app.main());
        QVERIFY(!QTest::currentTestFailed());
        checkShown(*app.main().typeDialog(), checkWhole);
        QVERIFY(!QTest::currentTestFailed());
        checkShown(*app.main().setupDialog(), checkWhole);
        QVERIFY(!QTest::currentTestFailed());
        checkShown(*app.main().resultsDialog(), checkWhole);
        QVERIFY(!QTest::currentTestFailed());

        // The chart over the listed games, opened from the results window.
        TfrmResults& results = *app.main().resultsDialog();
        results.show();
        QVERIFY(QTest::qWaitForWindowExposed(&results));
        bool chartSeen = false;
        // Queued before the click below, because click() returns only after the chart has been
        // closed.
        whenModal<QDialog>([&chartSeen](QDialog* chart) {
            chartSeen = chart->objectName() == QStringLiteral("frmChart");
            if (QTest::qWaitForWindowExposed(chart))
                checkWhole(*chart);
            // Stands outside the condition, so the chart closes even when it was never exposed;
            // otherwise click() would not come back.
            chart->reject();
        });
        results.findChild<QPushButton*>(QStringLiteral("btGrafikon"))->click();
        QVERIFY(chartSeen);
        results.hide();
        QVERIFY(!QTest::currentTestFailed());

        showHelpTopic(&app.main(), app.folder(), 10);
        // topLevelWidgets() returns its own list, so closing a window within the loop does not
        // disturb the walk.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QStringLiteral("mireldaHelpWindow") || !w->isVisible())
                continue;
            QVERIFY(QTest::qWaitForWindowExposed(w));
            checkWhole(*w);
            w->close();
        }
    }

    // The boxes the program asks and tells in, and the name box of a new game.
    void boxesShowTheirWholeText()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QStringList shown;
        ModalScript script;
        // Notes the name before measuring, so the count at the end tells how many boxes came by,
        // whatever the measuring finds.
        const auto check = [&shown](QWidget* box) {
            shown << box->objectName();
            if (QTest::qWaitForWindowExposed(box))
                checkWhole(*box);
        };
        // Steps answer modal windows in the order they are added: first the message box, then the
        // type dialog and the name box. Each must be in place before its window opens, as
        // showMessage() waits for the answer.
        script.then([&check](QWidget* box) {
            check(box);
            rejectWindow(box);
        });
        showMessage(&app.main(), MessageKind::Confirmation,
                    QStringLiteral("Szuper! Sikerült kiürítened a táblát!\rLátni szeretnéd az eddig lejátszott "
                                   "menetek listáját?"),
                    MessageButtons::YesNo);
        // A new game: its type taken as it is, then the name asked.
        script.then([](QWidget* type) { static_cast<QDialog*>(type)->accept(); }).then([&check](QWidget* name) {
            check(name);
            rejectWindow(name);
        });
        app.main().action(ToolButton::New)->trigger();
        // Keeps the event loop running until the last step has been taken, in case a window opens
        // after trigger() has returned.
        QTRY_VERIFY(script.done());
        QVERIFY(script.unexpected().isEmpty());
        // The message box and the name box; the type dialog is accepted without passing through
        // check.
        QCOMPARE(shown.size(), 2);
    }

    void typeDialogFollowsEveryTypesHint()
    {
        QWidget owner;
        TfrmType dialog(&owner);
        QString problem;
        // The answer carries its finding out in problem instead of using QVERIFY, which would
        // return before reject() and leave the dialog open.
        whenModal<TfrmType>([&problem](TfrmType* shown) {
            auto* list = shown->findChild<QComboBox*>(QStringLiteral("cbTipus"));
            for (int i = 0; list != nullptr && i < list->count(); ++i) {
                list->setCurrentIndex(i);
                // Lets the dialog lay itself out for the newly chosen type before its hint is
                // measured.
                QCoreApplication::processEvents();
                const QString found = cut(*shown->findChild<QLabel*>(QStringLiteral("lMagyarazat")));
                // Keeps the first misfit only, with the type's name in front.
                if (problem.isEmpty() && !found.isEmpty())
                    problem = list->itemText(i) + QLatin1Char(' ') + found;
            }
            shown->reject();
        });
        // The rejected dialog gives back no value; this also shows that the answer ran to its end.
        QVERIFY(!dialog.open(6).has_value());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

// Supplies main() with the QApplication that fonts and widgets need, and runs initTestCase()
// before the other slots, which follow in the order of their declaration.
QTEST_MAIN(TestLargeFont)
#include "test_large_font.moc"
