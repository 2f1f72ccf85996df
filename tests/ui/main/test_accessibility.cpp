// SPDX-License-Identifier: GPL-3.0-or-later
// Every control a screen reader reaches in the main window and its dialogs has a Hungarian name.
#include "tests/support/fmain_fixture.h"
#include "tests/support/form_controls.h"

#include "ui/dialogs/fSetup.h"
#include "ui/dialogs/fType.h"
#include "ui/common/message_box.h"
#include "ui/dialogs/number_field.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

// What the platform's accessibility layer tells a screen reader.
QString spoken(QWidget* widget, QAccessible::Text text = QAccessible::Name)
{
    // Falls back on the widget's own accessible properties when the layer has no interface for it;
    // any text kind but Name then yields the description.
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget))
        return iface->text(text);
    return text == QAccessible::Name ? widget->accessibleName() : widget->accessibleDescription();
}

// The controls whose label names them for a screen reader.
QList<QObject*> labelsOf(QWidget* widget)
{
    // An empty list means either no interface or no label relation, so callers test for the label
    // they expect with contains().
    QList<QObject*> labels;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return labels;
    // Each relation is a pair of an interface and the relation's kind; only the interface at the
    // other end, here the label, is of use.
    for (const auto& relation : iface->relations(QAccessible::Label))
        if (relation.first)
            labels << relation.first->object();
    return labels;
}

// A name is missing when empty; it is ill-formed when it still carries a
// mnemonic mark or the dots of a caption.
bool wellNamed(const QString& name)
{
    // The dots count only at the end: "&Nem" fails for its mark and a name of blanks fails as
    // empty, while "Játék folytatása... (P)" passes because it ends in the bracket.
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('&')) && !name.endsWith(QLatin1String("..."));
}

// Gives the path from the outermost parent down to object, each step as class and object name, so
// a failure message locates a control even when its own object name is empty.
QString describe(const QObject* object)
{
    QStringList path;
    // Both values go into one arg() call, so a percent sign in the first is not taken for a place
    // marker when the second is filled in.
    for (const QObject* o = object; o; o = o->parent())
        path.prepend(QStringLiteral("%1'%2'").arg(QString::fromLatin1(o->metaObject()->className()), o->objectName()));
    return path.join(QLatin1String(" / "));
}

// The widgets of one window, the popups it owns (a combo box's list)
// included, other windows left out: each is walked on its own.
void collect(QWidget* widget, QList<QWidget*>& out)
{
    // The widget itself comes first, then its children depth first; hidden widgets are collected
    // too, since visibility is not asked.
    out << widget;
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Children that are not widgets, such as layouts and actions, drop out here. A popup is
        // also a window, so it needs the exception; skipping any other window skips its whole
        // subtree.
        if (!w || (w->isWindow() && w->windowType() != Qt::Popup))
            continue;
        collect(w, out);
    }
}

// Decides by base class, so push buttons, tool buttons, check boxes and radio buttons all count as
// buttons. An inner line edit of a spin box or an editable combo box is a widget of its own and
// must pass as well.
bool mustBeNamed(QWidget* w)
{
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
}

// Every control of window that a screen reader would read out without a name.
QStringList unnamedIn(QWidget* window)
{
    // An empty result means success. Each widget gets two separate checks: its own name if it is a
    // control, and its pages' names if it is a tab bar.
    QStringList missing;
    QList<QWidget*> widgets;
    collect(window, widgets);
    for (QWidget* w : widgets) {
        if (mustBeNamed(w)) {
            // On Linux the layer reports a combo box's current entry as its
            // name and names it through its label; an empty list says nothing
            // then, and the name set on the control is what counts.
            QString name = spoken(w);
            // A control is reported only if both the spoken name and the name set on it fail; the
            // message then quotes the second one.
            if (!wellNamed(name))
                name = w->accessibleName();
            if (!wellNamed(name))
                missing << describe(w) + QStringLiteral(": \"") + name + QLatin1Char('"');
        }
        // Tabs are not widgets, so collect() cannot reach them; they exist only as accessible
        // children of their bar.
        auto* bar = qobject_cast<QTabBar*>(w);
        QAccessibleInterface* iface = bar ? QAccessible::queryAccessibleInterface(bar) : nullptr;
        if (!iface)
            continue;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* tab = iface->child(i);
            // The bar's accessible children include its scroll buttons besides the pages. Those
            // are tool buttons, which the widget walk covers.
            if (!tab || tab->role() != QAccessible::PageTab)
                continue;
            const QString name = tab->text(QAccessible::Name);
            if (!wellNamed(name))
                missing << describe(bar) + QStringLiteral(" tab %1: \"").arg(i) + name + QLatin1Char('"');
        }
    }
    return missing;
}

// How many controls the walk looked at, so a walk that found nothing fails.
int namedControls(QWidget* window)
{
    // Counts the controls that need a name, whether or not they have one. Tabs are left out, so
    // the minimums in the tests must not include them.
    QList<QWidget*> widgets;
    collect(window, widgets);
    return static_cast<int>(std::count_if(widgets.begin(), widgets.end(), mustBeNamed));
}

// Runs inspect on the modal window the trigger opens, then closes it.
bool onModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& inspect,
             ModalScript::Step answer = rejectModal())
{
    // The script has to be in place before trigger() runs, because the trigger does not come back
    // until the modal window has been answered.
    ModalScript script;
    script.then(inspectThen(inspect, std::move(answer)));
    trigger();
    // False if the window never came up or if another one that no step was waiting for appeared.
    return script.done() && script.unexpected().isEmpty();
}

} // namespace

// Each test starts its own application, so none depends on the state another leaves behind. Tests
// of modal windows copy texts out while the window is up and compare them after it has closed.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Points the standard locations at test folders, so a run does not touch the user's own
        // files.
        QStandardPaths::setTestModeEnabled(true);
        // Fixes the locale, so the expected texts do not depend on the settings of the machine
        // that runs the test.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }

    void mainWindowControlsNamed()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(5, 5, 10, 3)); // the info fields and the talon shown
        const QStringList missing = unnamedIn(&app.main());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        // The eleven buttons listed in toolbarButtons_data() and the three info fields make 14. It
        // is a lower bound, so adding a control does not break it.
        QVERIFY(namedControls(&app.main()) >= 14);
        // unnamedIn() only asks that a name be well formed; these comparisons pin the exact words.
        QCOMPARE(spoken(child<BoardPanel>(app.main(), "pTabla")), QStringLiteral("Tábla"));
        QCOMPARE(spoken(child<TalonPanel>(app.main(), "pTalon")), QStringLiteral("Talon"));
        QCOMPARE(spoken(child<QLineEdit>(app.main(), "eIdo")), QStringLiteral("Eltelt idő"));
        QCOMPARE(spoken(child<QLineEdit>(app.main(), "eNev")), QStringLiteral("Játékos neve"));
        QCOMPARE(spoken(child<QLineEdit>(app.main(), "ePontok")), QStringLiteral("Pontszám"));
    }

    // A screen reader reads a field's line as the runs of its text's look:
    // each info field's text is one run, so the line read is the whole
    // text, and the reader's caret and selection are the field's own.
    void infoFieldsReadWhole()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(5, 5, 10, 3, QStringLiteral("Kovács Éva")));
        for (const char* name : {"eIdo", "eNev", "ePontok"}) {
            auto* field = child<QLineEdit>(app.main(), name);
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
            QVERIFY2(iface && iface->textInterface(), name);
            QAccessibleTextInterface* text = iface->textInterface();
            const int count = static_cast<int>(field->text().size());
            // With an empty text the loop below would check nothing and the last character would
            // have index -1.
            QVERIFY2(count > 0, name);
            QCOMPARE(text->characterCount(), count);
            QCOMPARE(text->text(0, count), field->text());
            QCOMPARE(iface->text(QAccessible::Value), field->text());
            QVERIFY(iface->state().readOnly);
            for (int offset = 0; offset < count; ++offset) {
                // Starting at -2, a value no valid run can have, shows up a call that leaves the
                // outputs untouched.
                int start = -2;
                int end = -2;
                // For a text of ten characters each offset from 0 to 9 must report the run 0 to
                // 10; a break in the look would give shorter runs.
                text->attributes(offset, &start, &end);
                QVERIFY2(
                    start == 0 && end == count,
                    qPrintable(
                        QStringLiteral("%1 at %2: %3-%4").arg(QLatin1String(name)).arg(offset).arg(start).arg(end)));
            }
            // Left to right inside the field, where the reader shows them.
            const QRect fieldOnScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
            // Character rectangles are in screen coordinates, which is why the field's rectangle
            // was mapped to the screen first.
            const QRect first = text->characterRect(0);
            const QRect last = text->characterRect(count - 1);
            QVERIFY2(fieldOnScreen.contains(first) && fieldOnScreen.contains(last), name);
            QVERIFY2(first.left() < last.left(), name);
            // The index just past the last character is out of range and must give a null
            // rectangle.
            QVERIFY(text->characterRect(count).isNull());
            // The end is exclusive: 1 to 3 selects the characters at 1 and 2, which is mid(1, 2).
            // The text therefore needs at least three characters for the checks below to hold.
            text->setSelection(0, 1, 3);
            int start = 0;
            int end = 0;
            text->selection(0, &start, &end);
            QCOMPARE(field->selectedText(), field->text().mid(1, 2));
            QCOMPARE(QPair(start, end), QPair(1, 3));
            QCOMPARE(text->selectionCount(), 1);
            // Clears the selection through the interface, so the caret step that follows starts
            // without one.
            text->removeSelection(0);
            QCOMPARE(text->selectionCount(), 0);
            text->setCursorPosition(2);
            // The caret is read back from both sides, to show that the reader and the field share
            // one position.
            QCOMPARE(text->cursorPosition(), 2);
            QCOMPARE(field->cursorPosition(), 2);
        }
    }

    // Each command speaks its hint as its name, without the dots, and offers
    // the whole hint as its description; the two long sentences get a short name.
    void toolbarButtons_data()
    {
        // The enum travels through the table as an int, and toolbarButtons() casts it back.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("name");
        // QTest turns a plain literal into the QString column by reading it as UTF-8, so this
        // source has to stay in that encoding.
        QTest::newRow("tbNew") << int(ToolButton::New) << "Új játék kezdése";
        QTest::newRow("tbPause") << int(ToolButton::Pause) << "Játék szüneteltetése";
        QTest::newRow("tbStop") << int(ToolButton::Stop) << "Játék leállítása";
        QTest::newRow("tbHint") << int(ToolButton::Hint) << "Lehetséges helyek megmutatása";
        QTest::newRow("tbResize") << int(ToolButton::Resize) << "Tábla átméretezése";
        QTest::newRow("tbOpen") << int(ToolButton::Open) << "Elmentett játék betöltése";
        QTest::newRow("tbSave") << int(ToolButton::Save) << "A játék állásának elmentése";
        QTest::newRow("tbHighScore") << int(ToolButton::HighScore) << "Az eddigi játékok eredményei";
        QTest::newRow("tbSetup") << int(ToolButton::Setup) << "Beállítások";
        QTest::newRow("tbExit") << int(ToolButton::Exit) << "Kilépés a játékból";
        QTest::newRow("tbHelp") << int(ToolButton::Help) << "A program súgójának megnyitása";
    }

    void toolbarButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, name);
        StartedApp app;
        QVERIFY(app.ok());
        const auto which = static_cast<ToolButton>(button);
        QToolButton* tool = app.main().toolButton(which);
        QVERIFY(tool);
        QCOMPARE(spoken(tool), name);
        // Compared with the action's present tooltip and not a fixed text, so a reworded hint
        // needs a change only where the name changes too.
        QCOMPARE(spoken(tool, QAccessible::Description), app.main().action(which)->toolTip());
    }

    // The pause button names what it will do now.
    void pauseButtonNameFollowsTheGame()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(5, 5, 10, 1));
        // The same button is kept through both triggers: its texts must change in place.
        QToolButton* pause = app.main().toolButton(ToolButton::Pause);
        app.main().action(ToolButton::Pause)->trigger();
        QCOMPARE(spoken(pause), QStringLiteral("Játék folytatása"));
        // The name is the hint cut at its dots, while the description keeps the dots and the
        // shortcut.
        QCOMPARE(spoken(pause, QAccessible::Description), QStringLiteral("Játék folytatása... (P)"));
        // The second trigger resumes the game, and both texts must return to the pausing form.
        app.main().action(ToolButton::Pause)->trigger();
        QCOMPARE(spoken(pause), QStringLiteral("Játék szüneteltetése"));
        QCOMPARE(spoken(pause, QAccessible::Description), QStringLiteral("Játék szüneteltetése... (P)"));
    }

    void typeDialogControlsNamed()
    {
        StartedApp app;
        QVERIFY(app.ok());
        // These are filled in while the dialog is open and checked once it is gone.
        QStringList missing;
        int count = 0;
        QString typeName, typeDescription, hint;
        bool labelled = false;
        QVERIFY(onModal([&] { app.main().action(ToolButton::New)->trigger(); },
                        [&](QWidget* modal) {
                            auto* type = qobject_cast<TfrmType*>(modal);
                            // A failed QVERIFY leaves only this lambda, not the test. The failure
                            // is still recorded, and count stays 0, so the check on it fails too.
                            QVERIFY(type);
                            missing = unnamedIn(type);
                            count = namedControls(type);
                            // Read from the property, not through spoken(), because on Linux the
                            // layer may give the current entry as a combo box's name.
                            typeName = child<QComboBox>(type, "cbTipus")->accessibleName();
                            labelled =
                                labelsOf(child<QComboBox>(type, "cbTipus")).contains(child<QLabel>(type, "Label1"));
                            typeDescription = spoken(child<QComboBox>(type, "cbTipus"), QAccessible::Description);
                            hint = child<QLabel>(type, "lMagyarazat")->text();
                        }));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        QVERIFY(count >= 4); // the list, its popup, OK, Mégsem
        QCOMPARE(typeName, QStringLiteral("Típus"));
        QVERIFY(labelled);
        QCOMPARE(typeDescription, hint);
        // Two empty texts would satisfy the comparison above, so the hint must also hold
        // something.
        QVERIFY(!hint.isEmpty());
    }

    void nameBoxControlsNamed()
    {
        // Uses a script of its own because onModal() handles a single window, and the name box
        // comes only after the type dialog.
        StartedApp app;
        QVERIFY(app.ok());
        QStringList missing;
        QString field;
        QStringList buttons;
        ModalScript script;
        script
            .then([](QWidget* modal) {
                // Accepting the type dialog unchanged is what brings up the name box for the next
                // step.
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->accept();
            })
            .then(inspectThen(
                [&](QWidget* modal) {
                    auto* box = qobject_cast<QInputDialog*>(modal);
                    QVERIFY(box);
                    missing = unnamedIn(box);
                    // Without a line edit, field stays empty and the comparison with "Név" fails.
                    if (auto* input = box->findChild<QLineEdit*>())
                        field = spoken(input);
                    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                        buttons << spoken(b);
                },
                rejectModal()));
        app.main().action(ToolButton::New)->trigger();
        QVERIFY(script.done());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        QCOMPARE(field, QStringLiteral("Név"));
        // Sorted because the order of the children is not what is tested; the expected list is
        // already in sorted order.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("Mégsem"), QStringLiteral("OK")}));
    }

    // All three pages: fields named after their labels and described by their
    // hints, the level choices, the buttons, the tile-set list and the tabs.
    void setupDialogControlsNamed()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QStringList missing;
        int count = 0;
        QStringList tabs;
        QString columns, columnsHint, penaltyHint, skin, defaults;
        bool skinLabelled = false, fieldLabelled = false;
        QVERIFY(onModal([&] { app.main().action(ToolButton::Setup)->trigger(); },
                        [&](QWidget* modal) {
                            auto* setup = qobject_cast<TfrmSetup*>(modal);
                            QVERIFY(setup);
                            missing = unnamedIn(setup);
                            count = namedControls(setup);
                            // unnamedIn() has checked that the tabs have proper names; here the
                            // bar is asked again to get their exact captions in page order.
                            QAccessibleInterface* bar =
                                QAccessible::queryAccessibleInterface(child<QTabWidget>(setup, "pcSetup")->tabBar());
                            QVERIFY(bar);
                            for (int i = 0; i < bar->childCount(); ++i)
                                if (bar->child(i)->role() == QAccessible::PageTab)
                                    tabs << bar->child(i)->text(QAccessible::Name);
                            columns = spoken(child<NumberField>(setup, "eMaxOszlop"));
                            columnsHint = spoken(child<NumberField>(setup, "eMaxOszlop"), QAccessible::Description);
                            penaltyHint = spoken(child<NumberField>(setup, "ePontKirak"), QAccessible::Description);
                            // The property again, for the same reason as with cbTipus: the spoken
                            // name may be the chosen entry.
                            skin = child<QComboBox>(setup, "cbSkin")->accessibleName();
                            skinLabelled =
                                labelsOf(child<QComboBox>(setup, "cbSkin")).contains(child<QLabel>(setup, "Label18"));
                            fieldLabelled = labelsOf(child<NumberField>(setup, "eSugoHiba"))
                                                .contains(setup->findChild<QLabel*>(QStringLiteral("Label17")));
                            defaults = spoken(child<QPushButton>(setup, "btDefPoints"), QAccessible::Description);
                        }));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        // 17 fields, 6 levels, 4 buttons, the list and its popup at least.
        QVERIFY(count >= 29);
        QCOMPARE(tabs,
                 (QStringList{QStringLiteral("Játékmenet"), QStringLiteral("Pontozás"), QStringLiteral("Egyéb")}));
        // The permitted range is part of the spoken name, so changing the limits changes this text
        // and the hint below.
        QCOMPARE(columns, QStringLiteral("Oszlopok (5 - 25)"));
        QCOMPARE(columnsHint, QStringLiteral("A játékterületen lévő oszlopok száma (5 - 25)"));
        // Only the opening of this long hint is pinned.
        QVERIFY(penaltyHint.startsWith(QStringLiteral("Ha a talonból úgy kerül a táblára számjegy")));
        QCOMPARE(skin, QStringLiteral("Stílus"));
        QVERIFY(skinLabelled);
        QVERIFY(fieldLabelled);
        QCOMPARE(defaults, QStringLiteral("Alapértelmezett pontok betöltése."));
    }

    // The message boxes' buttons are named by their captions.
    void messageBoxButtonsNamed_data()
    {
        QTest::addColumn<bool>("yesNo");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("Igen / Nem") << true << QStringList{QStringLiteral("Igen"), QStringLiteral("Nem")};
        QTest::newRow("OK") << false << QStringList{QStringLiteral("OK")};
    }

    void messageBoxButtonsNamed()
    {
        QFETCH(bool, yesNo);
        QFETCH(QStringList, names);
        StartedApp app;
        QVERIFY(app.ok());
        QStringList missing, seen;
        // The box is answered with the last name of the row, "Nem" or "OK". That choice is made
        // before names is sorted further down.
        QVERIFY(onModal(
            [&] {
                showMessage(&app.main(), yesNo ? MessageKind::Confirmation : MessageKind::Information,
                            QStringLiteral("Biztos be akarod fejezni?"),
                            yesNo ? MessageButtons::YesNo : MessageButtons::Ok);
            },
            [&](QWidget* modal) {
                missing = unnamedIn(modal);
                for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
                    seen << spoken(b);
            },
            clickButton(names.last())));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        seen.sort();
        // Both lists are sorted, so the order in which the box holds its buttons does not matter.
        names.sort();
        QCOMPARE(seen, names);
    }
};

// Supplies a main() with a QApplication, which widgets need. The generated moc source is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
