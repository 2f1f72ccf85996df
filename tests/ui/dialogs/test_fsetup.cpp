// SPDX-License-Identifier: GPL-3.0-or-later
// The setup dialog driven by clicks and keys: levels, fields, points, tile sets, Apply/OK/Cancel.
#include "engine/MrdConst.h"
#include "tests/support/form_controls.h"
#include "ui/dialogs/fSetup.h"
#include "control/gameflow.h"
#include "ui/dialogs/number_field.h"
#include "tests/support/recording_ui.h"
#include "tests/support/recording_view.h"
#include "tests/support/rule_random.h"
#include "engine/random_source.h"
#include "files/settings_file.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using mirelda::test::child;

using namespace mirelda;

namespace {

// Live settings at a level, with the default scoring and a custom board that
// the level's preset replaces.
GameHeader headerAt(int level)
{
    // The custom board is filled in first and the level applied last, so a preset can overwrite
    // it. At level 0 the board stays as written here, with a talon of 5; at level 2 the talon
    // becomes 3, as levelChoices() expects.
    GameHeader h;
    h.Oszlop = 10;
    h.Sor = 10;
    h.Szamjegy = 10;
    h.Talon = 5;
    h.IdoEgyseg = 20;
    setDefaultScoring(h);
    applyLevel(h, level);
    return h;
}

// The working-copy or live field a numeric field stands for, by its key name.
std::int32_t fieldOf(const GameHeader& h, const QString& key)
{
    // "PontEl" has six letters, so the rest of the key is the number of fields: "PontEl5" asks for
    // pontEl(5). The accessor counts from 1, while the PontEl array used further down counts from
    // 0.
    if (key.startsWith(QLatin1String("PontEl")))
        return h.pontEl(key.mid(6).toInt());
    if (key == QLatin1String("Oszlop"))
        return h.Oszlop;
    if (key == QLatin1String("Sor"))
        return h.Sor;
    if (key == QLatin1String("Szamjegy"))
        return h.Szamjegy;
    if (key == QLatin1String("Talon"))
        return h.Talon;
    if (key == QLatin1String("IdoEgyseg"))
        return h.IdoEgyseg;
    if (key == QLatin1String("PontIdo"))
        return h.PontIdo;
    if (key == QLatin1String("PontKirak"))
        return h.PontKirak;
    if (key == QLatin1String("PontNemKell"))
        return h.PontNemKell;
    if (key == QLatin1String("SugoHiba"))
        return h.SugoHiba;
    // qFatal() ends the program, so a mistyped key in a test table cannot pass as a value, and no
    // return is needed after it.
    qFatal("unknown key");
}

// A program folder, the flow that owns the live settings, and the dialog.
struct Bed {
    // The order of the members matters because they are destroyed from last to first. The dialog
    // goes before the flow it refers to, the flow before the ui, view and random source it was
    // built with, and the folder is removed at the very end.
    QTemporaryDir dir;
    test::RecordingUi ui;
    test::RecordingView view;
    test::RuleRandom random;
    std::unique_ptr<GameFlow> flow;
    QStringList loads; // every tile set the dialog asked the window to load
    std::unique_ptr<TfrmSetup> dialog;

    explicit Bed(const GameHeader& live = headerAt(1), const QString& skin = QStringLiteral("Default"))
    {
        ui.defaultAnswer = true;
        flow = std::make_unique<GameFlow>(ui, view, random, folder());
        // The live values are put into the flow directly, without a settings file, so a new Bed
        // has no Mirelda.ini until something stores the settings.
        flow->header() = live;
        flow->settings().tileSet = skin;
        // The callback only notes the name in place of loading pictures. It holds the address of
        // this Bed, which therefore must stay where it was made.
        dialog = std::make_unique<TfrmSetup>(*flow, [this](const QString& name) { loads << name; });
    }

    // The closing slash belongs to the value: iniPath() appends the file name directly, and the
    // flow and readSettings() are given the same form.
    QString folder() const { return QDir(dir.path()).absolutePath() + QLatin1Char('/'); }
    QString iniPath() const { return folder() + QLatin1String("Mirelda.ini"); }

    NumberField* field(const char* name) const
    {
        // A wrong name is a mistake in the test itself, so the run stops here with the name rather
        // than on a null pointer later.
        auto* f = dialog->findChild<NumberField*>(QLatin1String(name));
        if (f == nullptr)
            qFatal("no field %s", name);
        return f;
    }

    // What the settings file now holds, read as the program reads it at start-up.
    GameHeader fileHeader(QString* skin = nullptr) const
    {
        // A fresh Settings is filled from the folder, independent of the flow's copy, so a
        // comparison shows what really reached the disk.
        Settings read;
        readSettings(folder(), read);
        if (skin != nullptr)
            *skin = read.tileSet;
        return read.header;
    }

    // The folder alone, with no pictures in it, is enough for the set to appear in the dialog's
    // list.
    void makeTileSet(const QString& name) const { QVERIFY(QDir(folder()).mkpath(QStringLiteral("TileSet/") + name)); }
};

// Runs the dialog modally; act works on the dialog found as the active modal
// widget and should close it. A dialog left open is cancelled afterwards, so a
// failing check never leaves the test waiting.
int runModal(TfrmSetup& dialog, const std::function<void(TfrmSetup&)>& act)
{
    bool found = false;
    // exec() blocks until the dialog closes, so the work is queued first and runs inside the
    // dialog's own event loop. The references captured stay valid because this function is still
    // waiting in exec() at that time.
    QTimer::singleShot(0, &dialog, [&] {
        auto* shown = qobject_cast<TfrmSetup*>(QApplication::activeModalWidget());
        // If another modal window is on top, act is not run, since its clicks and keys would be
        // meant for a dialog that cannot receive them.
        found = shown == &dialog;
        // Focus and key handling need the window active, as a player has it.
        if (found && QTest::qWaitForWindowActive(&dialog))
            act(dialog);
        else
            found = false;
        // Reached also when a check inside act has failed and returned early, which skips the
        // click that was to close the dialog.
        if (dialog.isVisible())
            dialog.reject();
    });
    const int result = dialog.exec();
    if (!found)
        qWarning("the setup dialog did not become the active modal window");
    // -1 is neither QDialog::Accepted nor QDialog::Rejected, so a test that compares the result
    // fails when the dialog never became active.
    return found ? result : -1;
}

void click(QAbstractButton* button)
{
    // A button on a page that is not in front is not visible, so the caller has to turn to the
    // page first. On failure only this helper returns, and the button is not clicked.
    QVERIFY(button->isVisible());
    // Near the left edge: a radio button only takes clicks on its indicator and text.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Replaces the field's text by typed, key by key, as the player does.
void typeInto(NumberField* field, const QString& typed)
{
    // With the whole text selected, the first accepted key replaces it. An empty string has no
    // such key, so Backspace clears the selection instead.
    field->setFocus();
    field->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, typed);
}

std::array<int, 5> boardValues(const Bed& bed)
{
    // The order is columns, rows, number base, talon size and time unit; the expected arrays in
    // levelChoices() are written in the same order.
    return {child<NumberField>(bed.dialog, "eMaxOszlop")->value(), child<NumberField>(bed.dialog, "eMaxSor")->value(),
            child<NumberField>(bed.dialog, "eMaxSzamjegy")->value(),
            child<NumberField>(bed.dialog, "eMaxTalon")->value(), child<NumberField>(bed.dialog, "eLepesIdo")->value()};
}

// True only if all five board fields are in the asked state. A mixed set gives false for either
// argument, so "not all enabled" and "all disabled" are different questions, and the tests choose
// between them.
bool boardEnabled(const Bed& bed, bool enabled)
{
    for (NumberField* f : {child<NumberField>(bed.dialog, "eMaxOszlop"), child<NumberField>(bed.dialog, "eMaxSor"),
                           child<NumberField>(bed.dialog, "eMaxSzamjegy"), child<NumberField>(bed.dialog, "eMaxTalon"),
                           child<NumberField>(bed.dialog, "eLepesIdo")})
        if (f->isEnabled() != enabled)
            return false;
    return true;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that is missing or cannot be opened reads as empty. A test that compares two readings
    // must therefore first make sure that the earlier one holds something.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Most tests build a Bed, run the dialog through runModal() and copy what they see into locals,
// which are compared after exec() has returned. A failed check inside the lambda leaves only the
// lambda, and runModal() then closes the dialog. Values are looked for in three places: the
// dialog's working copy, the flow's live settings and the settings file.
class TestFSetup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Widgets take the default locale when they are made, so it is fixed before the first
        // dialog; conversions that follow the locale then do not vary with the machine.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }

    void windowLayout()
    {
        Bed bed;
        TfrmSetup& d = *bed.dialog;
        QCOMPARE(d.windowTitle(), QStringLiteral("Beállítások"));
        // Equal minimum and maximum sizes make the window one that cannot be resized, so the exact
        // positions below hold.
        QCOMPARE(d.minimumSize(), QSize(402, 303));
        QCOMPARE(d.maximumSize(), QSize(402, 303));
        const Qt::WindowFlags flags = d.windowFlags();
        // The title bar offers no button and no menu, which leaves the dialog's own buttons and
        // the keys as its controls.
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
        QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));
        QVERIFY(!(flags & Qt::WindowSystemMenuHint));

        QCOMPARE(child<QTabWidget>(d, "pcSetup")->geometry(), QRect(0, 0, 402, 262));
        QCOMPARE(child<QTabWidget>(d, "pcSetup")->count(), 3);
        QCOMPARE(child<QTabWidget>(d, "pcSetup")->tabText(0), QStringLiteral("Játékmenet"));
        QCOMPARE(child<QTabWidget>(d, "pcSetup")->tabText(1), QStringLiteral("Pontozás"));
        QCOMPARE(child<QTabWidget>(d, "pcSetup")->tabText(2), QStringLiteral("Egyéb"));
        QCOMPARE(child<QTabWidget>(d, "pcSetup")->widget(0), child<QWidget>(d, "tcMain"));
        QCOMPARE(child<QTabWidget>(d, "pcSetup")->widget(1), child<QWidget>(d, "tcPoints"));
        QCOMPARE(child<QTabWidget>(d, "pcSetup")->widget(2), child<QWidget>(d, "tcOther"));

        // The button strip begins where the pages end, and 262 + 41 = 303 is the height of the
        // dialog.
        QCOMPARE(child<QFrame>(d, "pGombok")->geometry(), QRect(0, 262, 402, 41));
        QCOMPARE(child<QFrame>(d, "pGombok")->frameShadow(), QFrame::Raised);
        // The expected captions are kept as UTF-8 bytes because of their accented letters, and are
        // decoded when compared.
        const struct {
            QPushButton* button;
            QRect geometry;
            const char* text;
        } buttons[] = {{child<QPushButton>(d, "btOK"), {142, 8, 75, 25}, "OK"},
                       {child<QPushButton>(d, "btCancel"), {230, 8, 75, 25}, "Mégsem"},
                       {child<QPushButton>(d, "btApply"), {318, 8, 75, 25}, "Alkalmaz"}};
        for (const auto& b : buttons) {
            QCOMPARE(b.button->parentWidget(), child<QFrame>(d, "pGombok"));
            QCOMPARE(b.button->geometry(), b.geometry);
            QCOMPARE(b.button->text(), QString::fromUtf8(b.text));
            QVERIFY(!b.button->icon().isNull());
        }
        // Being the default button, OK also takes an Enter pressed in a number field;
        // okWithoutChangesRewrites() relies on that.
        QVERIFY(child<QPushButton>(d, "btOK")->isDefault());
        QVERIFY(!child<QPushButton>(d, "btApply")->isEnabled());

        QCOMPARE(child<QGroupBox>(d, "rgLevel")->parentWidget(), child<QWidget>(d, "tcMain"));
        QCOMPARE(child<QGroupBox>(d, "rgLevel")->geometry(), QRect(16, 32, 169, 145));
        QCOMPARE(child<QGroupBox>(d, "rgLevel")->title(), QStringLiteral("Játék erőssége"));
        // The position in this list is the level number stored in Szint, so "Egyéni" is 0 and
        // "Profi" is 3. Reordering the entries would change what a stored level means.
        const QStringList levels{"Egyéni", "Kezdő", "Haladó", "Profi", "Mester (2)", "Mester (16)"};
        for (int i = 0; i < levels.size(); ++i) {
            QVERIFY(d.rgLevelItem(i) != nullptr);
            QCOMPARE(d.rgLevelItem(i)->text(), levels[i]);
            QCOMPARE(d.rgLevelItem(i)->parentWidget(), child<QGroupBox>(d, "rgLevel"));
        }
        // An index past the last entry gives null, so callers can ask without knowing the count.
        QCOMPARE(d.rgLevelItem(6), nullptr);
        // The live level of this Bed is 1, yet 0 is selected: the constructor does not load the
        // live settings. That happens when the dialog is opened, as levelChoices() shows.
        QCOMPARE(d.rgLevelIndex(), 0); // a run starts at "Egyéni"

        QCOMPARE(child<QFrame>(d, "Shape3")->parentWidget(), child<QWidget>(d, "tcMain"));
        QCOMPARE(child<QFrame>(d, "Shape3")->geometry(), QRect(200, 81, 169, 1));
        QCOMPARE(child<QFrame>(d, "Shape3")->frameShape(), QFrame::HLine);
        QCOMPARE(child<QFrame>(d, "Shape4")->geometry(), QRect(200, 137, 169, 1));
        QCOMPARE(child<QFrame>(d, "Shape4")->frameShape(), QFrame::HLine);

        QCOMPARE(child<QGroupBox>(d, "gbPontok")->parentWidget(), child<QWidget>(d, "tcPoints"));
        QCOMPARE(child<QGroupBox>(d, "gbPontok")->geometry(), QRect(8, 8, 185, 217));
        QCOMPARE(child<QGroupBox>(d, "gbPontok")->title(), QStringLiteral("Pontok mezőeltüntetésért"));
        QCOMPARE(child<QGroupBox>(d, "gbPenalty")->parentWidget(), child<QWidget>(d, "tcPoints"));
        QCOMPARE(child<QGroupBox>(d, "gbPenalty")->geometry(), QRect(200, 8, 185, 121));
        QCOMPARE(child<QGroupBox>(d, "gbPenalty")->title(), QStringLiteral("Büntetőpontok"));
        QCOMPARE(child<QPushButton>(d, "btDefPoints")->parentWidget(), child<QWidget>(d, "tcPoints"));
        QCOMPARE(child<QPushButton>(d, "btDefPoints")->geometry(), QRect(310, 200, 75, 25));
        QCOMPARE(child<QPushButton>(d, "btDefPoints")->text(), QStringLiteral("Alap pontok"));
        QCOMPARE(child<QPushButton>(d, "btDefPoints")->toolTip(), QStringLiteral("Alapértelmezett pontok betöltése."));

        QCOMPARE(child<QLabel>(d, "Label18")->parentWidget(), child<QWidget>(d, "tcOther"));
        QCOMPARE(child<QLabel>(d, "Label18")->text(), QStringLiteral("Stílus:"));
        QCOMPARE(child<QLabel>(d, "Label18")->pos(), QPoint(24, 36));
        // The size of a caption depends on the font in use, so only a lower limit is checked,
        // unlike the fixed geometry of the other controls.
        QVERIFY(child<QLabel>(d, "Label18")->width() >= 29 && child<QLabel>(d, "Label18")->height() >= 13);
        QCOMPARE(child<QComboBox>(d, "cbSkin")->parentWidget(), child<QWidget>(d, "tcOther"));
        QCOMPARE(child<QComboBox>(d, "cbSkin")->geometry(), QRect(64, 32, 305, 21));
        QVERIFY(!child<QComboBox>(d, "cbSkin")->isEditable());
    }

    // With the faces the set-up installs, no caption runs into the field it
    // names: every label before its field ends short of it.
    void labelsKeepClearOfTheirFields()
    {
        Bed bed;
        const auto labels = bed.dialog->findChildren<QLabel*>();
        int checked = 0;
        for (QLabel* label : labels) {
            // The buddy link tells which field a caption names. Pairs with different parents are
            // skipped, since their positions are counted from different corners, and so are fields
            // that do not stand to the right of their caption.
            QWidget* field = label->buddy();
            if (field == nullptr || field->parentWidget() != label->parentWidget() || field->x() <= label->x())
                continue;
            // The dialog has not been shown yet. Polishing applies the style and font now, so the
            // text is measured with the face it will be drawn in.
            label->ensurePolished();
            const int textRight = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(textRight < field->x(), qPrintable(label->text()));
            ++checked;
        }
        // Without a lower limit the test would also pass if no caption had a buddy and nothing had
        // been measured.
        QVERIFY(checked > 10);
    }

    void numericFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("labelPos");
        QTest::addColumn<QPoint>("fieldPos");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("green");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("hint");

        const QString points = QStringLiteral(
            "Az eltüntetett mezők számának megfelelő pontszámok. (0 - 1000) A mezőszámok mellett zárójelben az "
            "alapértelmezett pontértékek találhatóak.");
        // One call makes one table row, named after the field. Captions go through UTF-8 for their
        // accented letters; the other names are plain Latin-1.
        auto row = [](const char* field, const char* host, const char* label, const char* caption, QPoint lp, QPoint fp,
                      int lo, int hi, bool green, const char* key, const QString& hint) {
            QTest::newRow(field) << QString::fromLatin1(field) << QString::fromLatin1(host)
                                 << QString::fromLatin1(label) << QString::fromUtf8(caption) << lp << fp << lo << hi
                                 << green << QString::fromLatin1(key) << hint;
        };
        row("eMaxOszlop", "tcMain", "Label1", "Oszlopok (5 - 25):", {200, 36}, {312, 32}, 5, 25, true, "Oszlop",
            QStringLiteral("A játékterületen lévő oszlopok száma (5 - 25)"));
        // The empty string is an expectation as well: neither this field nor its caption has a
        // hint.
        row("eMaxSor", "tcMain", "Label2", "Sorok (5 - 25):", {200, 60}, {312, 56}, 5, 25, false, "Sor", QString());
        row("eMaxSzamjegy", "tcMain", "Label3", "Számrendszer (2 - 16):", {200, 92}, {312, 88}, 2, 16, true, "Szamjegy",
            QStringLiteral("A használni kívánt számrendszer (2 - 16)"));
        row("eMaxTalon", "tcMain", "Label4", "Talon mérete (1 - 5):", {200, 116}, {312, 112}, 1, 5, false, "Talon",
            QStringLiteral("A talonban lévő számjegyek száma (1 - 5)"));
        row("eLepesIdo", "tcMain", "Label5", "Időegység:", {200, 148}, {312, 144}, 0, 120, true, "IdoEgyseg",
            QStringLiteral("Ennyi másodpercenként lesz a büntetőpont levonva. Ha 0, akkor nincs időmérés. (0 - 120)"));
        // The number in brackets in the caption is the default score, doubling from 5 for one
        // field to 640 for eight. defaultPointsButton() expects the 20 of three fields back after
        // a change.
        row("ePontEl1", "gbPontok", "Label6", "1 mező (5 p):", {16, 28}, {112, 24}, 0, 1000, true, "PontEl1", points);
        row("ePontEl2", "gbPontok", "Label7", "2 mező (10 p):", {16, 52}, {112, 48}, 0, 1000, false, "PontEl2", points);
        row("ePontEl3", "gbPontok", "Label8", "3 mező (20 p):", {16, 76}, {112, 72}, 0, 1000, true, "PontEl3", points);
        row("ePontEl4", "gbPontok", "Label9", "4 mező (40 p):", {16, 100}, {112, 96}, 0, 1000, false, "PontEl4",
            points);
        row("ePontEl5", "gbPontok", "Label10", "5 mező (80 p):", {16, 124}, {112, 120}, 0, 1000, true, "PontEl5",
            points);
        row("ePontEl6", "gbPontok", "Label11", "6 mező (160 p):", {16, 148}, {112, 144}, 0, 1000, false, "PontEl6",
            points);
        row("ePontEl7", "gbPontok", "Label12", "7 mező (320 p):", {16, 172}, {112, 168}, 0, 1000, true, "PontEl7",
            points);
        row("ePontEl8", "gbPontok", "Label13", "8 mező (640 p):", {16, 196}, {112, 192}, 0, 1000, false, "PontEl8",
            points);
        // The penalties run from -1000 up to 0, so their upper bound is 0 and a step up brings
        // them closer to no penalty.
        row("ePontIdo", "gbPenalty", "Label14", "Időegységenként:", {16, 28}, {112, 24}, -1000, 0, true, "PontIdo",
            QStringLiteral("Időegységenként ennyi büntetőpont kerül levonásra. (-1000 - 0)"));
        row("ePontKirak", "gbPenalty", "Label15", "Eltüntetés nélkül:", {16, 52}, {112, 48}, -1000, 0, false,
            "PontKirak",
            QStringLiteral("Ha a talonból úgy kerül a táblára számjegy, hogy nem lehet eltüntetni, akkor ennyi "
                           "büntetőpontot kapsz."));
        row("ePontNemKell", "gbPenalty", "Label16", "Elem kihagyása:", {16, 76}, {112, 72}, -1000, 0, true,
            "PontNemKell",
            QStringLiteral("Ha a talon soronkövetkező elemére jobb egérgombbal kattintasz, akkor a táblára "
                           "helyezés nélkül eltávolíthatod. Ebben az esetben az itt megedott pontszám kerül "
                           "levonásra."));
        row("eSugoHiba", "gbPenalty", "Label17", "Súgó használata:", {16, 100}, {112, 96}, -1000, 0, false, "SugoHiba",
            QStringLiteral("A súgó használatakor az összes megtalált lehetséges pozicíóért ennyit fog levonni. Ha "
                           "pl. 5 helyre lehetett volna a talonból a számjegyet elhelyezni, akkor ötször ennyit."));
    }

    // Layout, range, colour and hint of every field, and that the player's
    // step lands in its own working-copy field and enables Apply.
    void numericFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, host);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        QFETCH(QPoint, labelPos);
        QFETCH(QPoint, fieldPos);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(bool, green);
        QFETCH(QString, key);
        QFETCH(QString, hint);

        // Level 0 is needed because a preset disables the board fields, and a disabled field could
        // not be stepped by the player.
        Bed bed(headerAt(0));
        NumberField* f = bed.field(field.toLatin1().constData());
        auto* l = bed.dialog->findChild<QLabel*>(label);
        QVERIFY(l != nullptr);
        QCOMPARE(f->parentWidget()->objectName(), host);
        QCOMPARE(l->parentWidget(), f->parentWidget());
        QCOMPARE(l->text(), caption);
        QCOMPARE(l->pos(), labelPos);
        QCOMPARE(f->geometry(), QRect(fieldPos, QSize(57, 21)));
        QCOMPARE(f->alignment(), Qt::AlignCenter);
        QCOMPARE(f->minimum(), minimum);
        QCOMPARE(f->maximum(), maximum);
        QCOMPARE(f->singleStep(), 1);
        QCOMPARE(f->isGreen(), green);
        // A green field must have exactly this colour, while the others must keep the base colour
        // the application gives to such a widget.
        const QColor base = f->palette().color(QPalette::Active, QPalette::Base);
        if (green)
            QCOMPARE(base, QColor(192, 220, 192));
        else
            QCOMPARE(base, QApplication::palette(f).color(QPalette::Active, QPalette::Base));
        QCOMPARE(f->toolTip(), hint);
        QCOMPARE(l->toolTip(), hint);
        // The scoring fields carry their number of fields in the tag: "PontEl3" must have 3.
        if (key.startsWith(QLatin1String("PontEl")))
            QCOMPARE(f->tag(), key.mid(6).toInt());

        std::int32_t stepped = 0;
        std::int32_t stored = 0;
        bool applyOn = false;
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            // The group boxes gbPontok and gbPenalty both stand on the second page, so a host
            // other than tcMain means page 1.
            child<QTabWidget>(d, "pcSetup")->setCurrentIndex(host == QLatin1String("tcMain") ? 0 : 1);
            f->setFocus();
            // A field already at its maximum cannot go up, so it is stepped down. The columns go
            // from 10 to 11, but the talon, at 5 of at most 5, goes to 4.
            QTest::keyClick(f, f->value() < f->maximum() ? Qt::Key_Up : Qt::Key_Down);
            stepped = f->value();
            stored = fieldOf(d.workingCopy(), key);
            applyOn = child<QPushButton>(d, "btApply")->isEnabled();
            click(child<QPushButton>(d, "btCancel"));
        });
        QCOMPARE(stored, stepped);
        // If the key had done nothing, the field and the working copy would still agree. This
        // makes sure that the value really moved.
        QVERIFY(stepped != fieldOf(headerAt(0), key));
        QVERIFY(applyOn);
        // The dialog was cancelled, so the step must have stayed in the working copy and left the
        // live settings as they were.
        QCOMPARE(fieldOf(bed.flow->header(), key), fieldOf(headerAt(0), key));
    }

    void typedTextIsHeldToRange_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        // The value column is what the field stands for once the player has left it, and the shown
        // column is its text just before that. They differ while an unfinished text is allowed to
        // stand.
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");

        // More digits could only lead further away from the range, so the text is corrected to the
        // bound at once, before the field is left.
        QTest::newRow("points above") << "ePontEl1"
                                      << "PontEl1"
                                      << "5000" << 1000 << "1000";
        QTest::newRow("points within") << "ePontEl3"
                                       << "PontEl3"
                                       << "25" << 25 << "25";
        // An empty text may stand during the edit and counts as the field's minimum: 0 here, 5 for
        // the rows and -1000 for a penalty.
        QTest::newRow("points empty") << "ePontEl2"
                                      << "PontEl2"
                                      << "" << 0 << "";
        // The refused key does not even replace the selected text, so the old 10 stays. A minus is
        // refused in the same way where the range has no negative numbers.
        QTest::newRow("points letter ignored") << "ePontEl2"
                                               << "PontEl2"
                                               << "x" << 10 << "10";
        QTest::newRow("points minus ignored") << "ePontEl4"
                                              << "PontEl4"
                                              << "-" << 40 << "40";
        // A number that more digits could still bring into range waits for the
        // end of the edit, so "12" can be typed into a 5 - 25 field.
        QTest::newRow("columns below") << "eMaxOszlop"
                                       << "Oszlop"
                                       << "3" << 5 << "3";
        // The 1 on its own lies below 5 but has to be accepted for the 12 to follow.
        QTest::newRow("columns typed digit by digit") << "eMaxOszlop"
                                                      << "Oszlop"
                                                      << "12" << 12 << "12";
        QTest::newRow("columns above") << "eMaxOszlop"
                                       << "Oszlop"
                                       << "99" << 25 << "25";
        QTest::newRow("base above") << "eMaxSzamjegy"
                                    << "Szamjegy"
                                    << "17" << 16 << "16";
        // The 0 stays visible while the player is in the field and turns into 1 when the field is
        // left.
        QTest::newRow("talon zero") << "eMaxTalon"
                                    << "Talon"
                                    << "0" << 1 << "0";
        QTest::newRow("rows empty") << "eMaxSor"
                                    << "Sor"
                                    << "" << 5 << "";
        QTest::newRow("time unit above") << "eLepesIdo"
                                         << "IdoEgyseg"
                                         << "121" << 120 << "120";
        // A positive number is above the range of a penalty, so it is held to the upper bound, 0.
        QTest::newRow("penalty above") << "ePontIdo"
                                       << "PontIdo"
                                       << "5" << 0 << "0";
        QTest::newRow("penalty below") << "ePontKirak"
                                       << "PontKirak"
                                       << "-2000" << -1000 << "-1000";
        QTest::newRow("penalty within") << "eSugoHiba"
                                        << "SugoHiba"
                                        << "-20" << -20 << "-20";
        QTest::newRow("penalty empty") << "ePontNemKell"
                                       << "PontNemKell"
                                       << "" << -1000 << "";
        // Twenty digits do not fit even a 64-bit integer. The text must still count as a number
        // below the range and give -1000, not fail or wrap around.
        QTest::newRow("penalty huge") << "ePontNemKell"
                                      << "PontNemKell"
                                      << "-99999999999999999999" << -1000 << "-1000";
    }

    void typedTextIsHeldToRange()
    {
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);

        Bed bed(headerAt(0));
        NumberField* f = bed.field(field.toLatin1().constData());
        int seen = 0;
        QString text;
        std::int32_t stored = 0;
        QString fixedText;
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            // The field is typed into on its own page; one that does not sit directly on tcMain
            // belongs to the second page.
            child<QTabWidget>(d, "pcSetup")->setCurrentIndex(f->parentWidget() == child<QWidget>(d, "tcMain") ? 0 : 1);
            typeInto(f, typed);
            // Read before the Tab key, because leaving the field rewrites the text: the columns
            // show "3" here and "5" afterwards.
            text = f->text();
            // Leaving the field settles the edit and shows the value it stands for.
            QTest::keyClick(f, Qt::Key_Tab);
            QVERIFY(!f->hasFocus());
            seen = f->value();
            stored = fieldOf(d.workingCopy(), key);
            fixedText = f->text();
            click(child<QPushButton>(d, "btCancel"));
        });
        QCOMPARE(seen, value);
        QCOMPARE(text, shown);
        QCOMPARE(stored, value);
        // After the edit has ended, the text and the value say the same, whatever was typed.
        QCOMPARE(fixedText, QString::number(value));
    }

    // Opening at "Haladó", then "Egyéni", then "Profi" and Apply.
    void levelChoices()
    {
        Bed bed(headerAt(2));
        std::array<int, 5> opened{}, custom{}, profi{};
        bool openedEnabled = true, customEnabled = false, profiEnabled = true;
        bool applyAtOpen = true, applyAfterCustom = false, applyAfterApply = true;
        GameHeader live;
        QStringList loadsAtApply;
        const int result = runModal(*bed.dialog, [&](TfrmSetup& d) {
            QCOMPARE(d.rgLevelIndex(), 2);
            opened = boardValues(bed);
            openedEnabled = boardEnabled(bed, true);
            applyAtOpen = child<QPushButton>(d, "btApply")->isEnabled();

            // Choosing "Egyéni" unlocks the board fields but keeps the numbers of the preset that
            // was chosen before, so the player starts from 10, 10, 10, 3 and 20.
            click(d.rgLevelItem(0));
            QCOMPARE(d.rgLevelIndex(), 0);
            custom = boardValues(bed);
            customEnabled = boardEnabled(bed, true);
            applyAfterCustom = child<QPushButton>(d, "btApply")->isEnabled();
            QCOMPARE(d.workingCopy().Szint, 0);

            // A preset overwrites all five values and locks the fields again.
            click(d.rgLevelItem(3));
            profi = boardValues(bed);
            profiEnabled = boardEnabled(bed, true);
            QCOMPARE(d.workingCopy().Szint, 3);

            click(child<QPushButton>(d, "btApply"));
            // Taken between Apply and Cancel, so the comparison after the dialog has closed can
            // show that Cancel does not undo what was applied.
            live = bed.flow->header();
            loadsAtApply = bed.loads;
            applyAfterApply = child<QPushButton>(d, "btApply")->isEnabled();
            click(child<QPushButton>(d, "btCancel"));
        });
        // The result tells only which way the dialog was closed. It is Rejected here although the
        // settings were changed by Apply.
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(opened, (std::array<int, 5>{10, 10, 10, 3, 20}));
        QVERIFY(!openedEnabled);
        QVERIFY(!applyAtOpen);
        QCOMPARE(custom, opened);
        QVERIFY(customEnabled);
        QVERIFY(applyAfterCustom);
        QCOMPARE(profi, (std::array<int, 5>{15, 15, 10, 1, 15}));
        QVERIFY(!profiEnabled);
        QVERIFY(!applyAfterApply);

        QCOMPARE(live.Szint, 3);
        QCOMPARE(live.Oszlop, 15);
        QCOMPARE(live.Sor, 15);
        QCOMPARE(live.Szamjegy, 10);
        QCOMPARE(live.Talon, 1);
        QCOMPARE(live.IdoEgyseg, 15);
        QCOMPARE(bed.flow->header(), live); // the Cancel after Apply keeps it
        // Apply has the tile set loaded once, even though only the level was changed.
        QCOMPARE(loadsAtApply, QStringList{"Default"});
        QCOMPARE(bed.fileHeader(), live);
        QVERIFY(bed.ui.messages.isEmpty());
    }

    // rgLevelClick runs only when an opening really changes the selection.
    void levelSelectionRunsHandlerOnlyOnChange()
    {
        // A header that contradicts itself on purpose: level 2 with 12 columns, while the preset
        // has 10. The number of columns shown tells whether the level's handler has run.
        GameHeader odd = headerAt(2);
        odd.Oszlop = 12; // not the preset's: only a run of rgLevelClick replaces it
        // The dialog starts with entry 0 selected and level 0 is live, so this opening does not
        // change the selection. The fields must be enabled without the handler's help.
        Bed bed(headerAt(0));

        bool firstEnabled = false;
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            firstEnabled = boardEnabled(bed, true); // "Egyéni" was already chosen
            click(child<QPushButton>(d, "btCancel"));
        });
        QVERIFY(firstEnabled);

        // The selection still stands at 0 from the last opening. Loading level 2 moves it, the
        // handler runs, and the preset's 10 replaces the 12 in both the field and the working
        // copy.
        bed.flow->header() = odd;
        int columns = 0;
        std::int32_t stored = 0;
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            columns = child<NumberField>(d, "eMaxOszlop")->value();
            stored = d.workingCopy().Oszlop;
            click(child<QPushButton>(d, "btCancel"));
        });
        QCOMPARE(columns, 10);
        QCOMPARE(stored, 10);

        bool disabled = false;
        bool applyAfterReclick = true;
        // The same live header, left untouched by the Cancel, is opened again. The selection is
        // already at 2, so no handler runs and the 12 survives, but the board fields must be
        // disabled all the same.
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            columns = child<NumberField>(d, "eMaxOszlop")->value();
            stored = d.workingCopy().Oszlop;
            disabled = boardEnabled(bed, false);
            // A click on the entry already chosen is no change and must leave Apply off.
            click(d.rgLevelItem(2)); // already chosen: no handler
            applyAfterReclick = child<QPushButton>(d, "btApply")->isEnabled();
            click(child<QPushButton>(d, "btCancel"));
        });
        QCOMPARE(columns, 12);
        QCOMPARE(stored, 12);
        QVERIFY(disabled);
        QVERIFY(!applyAfterReclick);
        QCOMPARE(bed.flow->header(), odd);
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Mégsem clicked") << 0;
        QTest::newRow("Esc") << 1;
        // A focused button takes Enter, not the default OK.
        QTest::newRow("Enter on Mégsem") << 2;
    }

    void cancelChangesNothing()
    {
        QFETCH(int, how);
        Bed bed(headerAt(0));
        // With this set the list has a second entry, so the Down key has somewhere to go.
        bed.makeTileSet(QStringLiteral("Retro"));
        // A new Bed has no settings file. One is stored now so that its bytes can be compared
        // after the Cancel, and the check on the next lines rules out a comparison of two empty
        // readings.
        bed.flow->storeSettings();
        const QByteArray before = fileBytes(bed.iniPath());
        QVERIFY(!before.isEmpty());
        const GameHeader live = bed.flow->header();

        const int result = runModal(*bed.dialog, [&](TfrmSetup& d) {
            // Something is changed on each of the three pages, so a value that slipped through to
            // the live settings or the file from any of them would be noticed.
            typeInto(child<NumberField>(d, "eMaxOszlop"), QStringLiteral("17"));
            click(d.rgLevelItem(4));
            child<QTabWidget>(d, "pcSetup")->setCurrentWidget(child<QWidget>(d, "tcPoints"));
            typeInto(child<NumberField>(d, "ePontEl5"), QStringLiteral("99"));
            child<QTabWidget>(d, "pcSetup")->setCurrentWidget(child<QWidget>(d, "tcOther"));
            child<QComboBox>(d, "cbSkin")->setFocus();
            QTest::keyClick(child<QComboBox>(d, "cbSkin"), Qt::Key_Down);
            QCOMPARE(d.workingSkinName(), QStringLiteral("Retro"));
            if (how == 1) {
                QTest::keyClick(child<QComboBox>(d, "cbSkin"), Qt::Key_Escape);
            } else if (how == 2) {
                // The focus is moved first, because Enter goes to the default button, OK, unless
                // another button has the focus.
                child<QPushButton>(d, "btCancel")->setFocus(Qt::TabFocusReason);
                QTest::keyClick(child<QPushButton>(d, "btCancel"), Qt::Key_Return);
            } else {
                click(child<QPushButton>(d, "btCancel"));
            }
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(bed.flow->header(), live);
        QCOMPARE(bed.flow->settings().tileSet, QStringLiteral("Default"));
        QCOMPARE(fileBytes(bed.iniPath()), before);
        // Not even the tile set may be loaded again, since nothing was accepted.
        QVERIFY(bed.loads.isEmpty());
    }

    // Ctrl+PgUp/PgDown and Ctrl+Tab turn the pages from inside a number
    // field, which keeps its value.
    void pageKeysFromAnyField()
    {
        Bed bed(headerAt(0));
        QList<QWidget*> pages;
        int points = 0;
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            child<QTabWidget>(d, "pcSetup")->setCurrentWidget(child<QWidget>(d, "tcPoints"));
            child<NumberField>(d, "ePontEl3")->setFocus();
            points = child<NumberField>(d, "ePontEl3")->value();
            // Starting from the points page, the keys lead to the other page, back to points, to
            // the main page, to points and to the main page again. Ctrl+Shift+Tab arrives as
            // Backtab, which is how Qt reports Tab with Shift.
            const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
                {Qt::Key_PageDown, Qt::ControlModifier},
                {Qt::Key_PageUp, Qt::ControlModifier},
                {Qt::Key_PageUp, Qt::ControlModifier},
                {Qt::Key_Tab, Qt::ControlModifier},
                {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}};
            for (const auto& [key, modifiers] : keys) {
                // Turning a page can move the focus, so each key is sent to the widget that has it
                // at that moment, as the keyboard would do.
                QTest::keyClick(QApplication::focusWidget(), key, modifiers);
                pages << child<QTabWidget>(d, "pcSetup")->currentWidget();
            }
            QCOMPARE(child<NumberField>(d, "ePontEl3")->value(), points);
            click(child<QPushButton>(d, "btCancel"));
        });
        QCOMPARE(pages, (QList<QWidget*>{child<QWidget>(bed.dialog, "tcOther"), child<QWidget>(bed.dialog, "tcPoints"),
                                         child<QWidget>(bed.dialog, "tcMain"), child<QWidget>(bed.dialog, "tcPoints"),
                                         child<QWidget>(bed.dialog, "tcMain")}));
    }

    void okWithoutChangesRewrites_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("OK") << false;
        QTest::newRow("Enter") << true;
    }

    void okWithoutChangesRewrites()
    {
        QFETCH(bool, enter);
        // The values are set apart from those headerAt() gives, for instance 13 columns for 10 and
        // 333 for the 320 of seven fields. A file written from defaults would not match them.
        GameHeader live = headerAt(0);
        live.Oszlop = 13;
        live.PontEl[6] = 333;
        live.PontKirak = -7;
        Bed bed(live, QStringLiteral("Retro"));
        bed.makeTileSet(QStringLiteral("Retro"));
        QVERIFY(!QFile::exists(bed.iniPath()));

        bool applyWasOff = false;
        const int result = runModal(*bed.dialog, [&](TfrmSetup& d) {
            applyWasOff = !child<QPushButton>(d, "btApply")->isEnabled();
            // Enter is pressed inside a number field, which must pass it on to the default button
            // and not use it up.
            if (enter)
                QTest::keyClick(child<NumberField>(d, "eMaxSor"), Qt::Key_Return);
            else
                click(child<QPushButton>(d, "btOK"));
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(applyWasOff);
        // OK stores the settings and has the tile set loaded even if nothing was changed and Apply
        // was off.
        QCOMPARE(bed.loads, QStringList{"Retro"});
        QCOMPARE(bed.flow->header(), live);
        QString skin;
        QCOMPARE(bed.fileHeader(&skin), live);
        QCOMPARE(skin, QStringLiteral("Retro"));
    }

    void applyThenCancelKeepsApplied()
    {
        Bed bed(headerAt(1));
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            child<QTabWidget>(d, "pcSetup")->setCurrentWidget(child<QWidget>(d, "tcPoints"));
            // The 7 is applied and must survive, while the 8 typed after it exists only in the
            // working copy and goes with the Cancel. The second score therefore stays 10, both
            // live and in the file.
            typeInto(child<NumberField>(d, "ePontEl1"), QStringLiteral("7"));
            click(child<QPushButton>(d, "btApply"));
            typeInto(child<NumberField>(d, "ePontEl2"), QStringLiteral("8")); // not applied
            click(child<QPushButton>(d, "btCancel"));
        });
        QCOMPARE(bed.flow->header().pontEl(1), 7);
        QCOMPARE(bed.flow->header().pontEl(2), 10);
        QCOMPARE(bed.fileHeader().pontEl(1), 7);
        QCOMPARE(bed.fileHeader().pontEl(2), 10);
        QCOMPARE(bed.loads.size(), 1);
    }

    void defaultPointsButton()
    {
        Bed bed(headerAt(2));
        int third = 0, hint = 0;
        bool applyAfterDefaults = false, applyAfterSecondPress = true, applyBeforeDefaults = true;
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            child<QTabWidget>(d, "pcSetup")->setCurrentWidget(child<QWidget>(d, "tcPoints"));
            // One value from each group box is moved off its default, so the button has to restore
            // the scores as well as the penalties.
            typeInto(child<NumberField>(d, "ePontEl3"), QStringLiteral("25"));
            typeInto(child<NumberField>(d, "eSugoHiba"), QStringLiteral("-20"));
            QCOMPARE(d.workingCopy().pontEl(3), 25);
            QCOMPARE(d.workingCopy().SugoHiba, -20);
            // Applying first turns Apply off, so if it is on after the next button it was the
            // return to the defaults that enabled it.
            click(child<QPushButton>(d, "btApply"));
            QCOMPARE(bed.flow->header().pontEl(3), 25);
            applyBeforeDefaults = child<QPushButton>(d, "btApply")->isEnabled();

            click(child<QPushButton>(d, "btDefPoints"));
            third = child<NumberField>(d, "ePontEl3")->value();
            hint = child<NumberField>(d, "eSugoHiba")->value();
            applyAfterDefaults = child<QPushButton>(d, "btApply")->isEnabled();
            QVERIFY(isDefaultScoring(d.workingCopy()));
            click(child<QPushButton>(d, "btApply"));

            // Pressed again when the working copy already has the default scores, the button
            // changes nothing and must not enable Apply.
            click(child<QPushButton>(d, "btDefPoints")); // everything is the default already
            applyAfterSecondPress = child<QPushButton>(d, "btApply")->isEnabled();
            click(child<QPushButton>(d, "btOK"));
        });
        QVERIFY(!applyBeforeDefaults);
        QCOMPARE(third, 20);
        QCOMPARE(hint, -100);
        QVERIFY(applyAfterDefaults);
        QVERIFY(!applyAfterSecondPress);
        QVERIFY(isDefaultScoring(bed.flow->header()));
        // The button concerns the scoring only; the level chosen before stays.
        QCOMPARE(bed.flow->header().Szint, 2);
        QVERIFY(isDefaultScoring(bed.fileHeader()));
    }

    // A settings file with values the fields cannot show opens held to the bounds.
    void outOfRangeSettingsAreHeld()
    {
        Bed bed(headerAt(1));
        {
            // The inner block closes the file before loadSettings() reads it, so the text written
            // is on the disk by then.
            QFile ini(bed.iniPath());
            QVERIFY(ini.open(QIODevice::WriteOnly));
            // Szint=0 makes the time unit the player's own; a preset brings its own unit, such as
            // 15 at level 3.
            ini.write("[Jatek]\r\nSzint=0\r\n[Pontok]\r\nPontEl1=5000\r\nSugoHiba=-5000\r\nPontKirak=3\r\n"
                      "[Egyeb]\r\nIdoEgyseg=500\r\n");
        }
        bed.flow->loadSettings();
        // Reading the file does not hold the values to their ranges, so the dialog meets the 5000
        // and the 500 as they were written.
        QCOMPARE(bed.flow->header().pontEl(1), 5000);
        QCOMPARE(bed.flow->header().IdoEgyseg, 500);

        // Twice: the second opening finds the fields already showing the bounds.
        for (int opening = 0; opening < 2; ++opening) {
            // The OK of the first round stored the bounds in the live settings, so the values
            // beyond them are put back for each round. In the second, the field already shows 1000
            // and being given 5000 does not change it; the working copy must be held to 1000 even
            // so.
            bed.flow->header().PontEl[0] = 5000;
            bed.flow->header().IdoEgyseg = 500;
            bed.flow->header().SugoHiba = -5000;
            bed.flow->header().PontKirak = 3;
            int points = 0, unit = 0, hint = 0, kirak = 0;
            GameHeader working;
            bool applyOff = false;
            runModal(*bed.dialog, [&](TfrmSetup& d) {
                points = child<NumberField>(d, "ePontEl1")->value();
                unit = child<NumberField>(d, "eLepesIdo")->value();
                hint = child<NumberField>(d, "eSugoHiba")->value();
                kirak = child<NumberField>(d, "ePontKirak")->value();
                working = d.workingCopy();
                // Holding a loaded value to its range is not a change by the player, so Apply
                // stays off.
                applyOff = !child<QPushButton>(d, "btApply")->isEnabled();
                // OK carries the held values on, which brings the live settings and the file back
                // into range without any edit.
                click(child<QPushButton>(d, "btOK"));
            });
            QCOMPARE(points, 1000);
            QCOMPARE(unit, 120);
            QCOMPARE(hint, -1000);
            QCOMPARE(kirak, 0);
            QCOMPARE(working.pontEl(1), 1000);
            QCOMPARE(working.IdoEgyseg, 120);
            QVERIFY(applyOff);
            QCOMPARE(bed.flow->header().pontEl(1), 1000);
            QCOMPARE(bed.flow->header().IdoEgyseg, 120);
            QCOMPARE(bed.flow->header().SugoHiba, -1000);
            QCOMPARE(bed.flow->header().PontKirak, 0);
            const GameHeader file = bed.fileHeader();
            QCOMPARE(file.pontEl(1), 1000);
            QCOMPARE(file.IdoEgyseg, 120);
        }
    }

    void skinSelection_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("index");
        QTest::newRow("Default") << "Default" << 0;
        // Letter case is ignored when the stored name is looked up in the list, so "retro" selects
        // the folder "Retro".
        QTest::newRow("case differs") << "retro" << 2;
        QTest::newRow("exact") << "alpha" << 1;
        // A name without a folder selects the first entry, for want of its own, but the working
        // copy keeps the name, as the test checks for all the rows.
        QTest::newRow("missing folder") << "Gone" << 0;
    }

    void skinSelection()
    {
        QFETCH(QString, skin);
        QFETCH(int, index);
        Bed bed(headerAt(1), skin);
        // The folders are made after the dialog was constructed, and still they are listed: the
        // entries are collected when the dialog is opened.
        bed.makeTileSet(QStringLiteral("Retro"));
        bed.makeTileSet(QStringLiteral("alpha"));
        bed.makeTileSet(QStringLiteral("Default"));
        QStringList entries;
        int selected = -1;
        QString working;
        bool applyOff = false;
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            for (int i = 0; i < child<QComboBox>(d, "cbSkin")->count(); ++i)
                entries << child<QComboBox>(d, "cbSkin")->itemText(i);
            selected = child<QComboBox>(d, "cbSkin")->currentIndex();
            working = d.workingSkinName();
            applyOff = !child<QPushButton>(d, "btApply")->isEnabled();
            click(child<QPushButton>(d, "btCancel"));
        });
        // The built-in set comes first under its own caption, and the folder named Default adds no
        // second entry. The rest are ordered without regard to case; by character code "Retro"
        // would stand before "alpha".
        QCOMPARE(entries, (QStringList{".Default.", "alpha", "Retro"}));
        QCOMPARE(selected, index);
        QCOMPARE(working, skin);
        QVERIFY(applyOff);
    }

    // A vanished set stays chosen until the player picks an entry; the first
    // entry stands for "Default"; a selection from code chooses nothing.
    void skinChoice()
    {
        Bed bed(headerAt(1), QStringLiteral("Gone"));
        bed.makeTileSet(QStringLiteral("Retro"));
        bed.makeTileSet(QStringLiteral("alpha"));
        int firstSelected = -1;
        QString firstWorking;
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            firstSelected = child<QComboBox>(d, "cbSkin")->currentIndex();
            firstWorking = d.workingSkinName();
            // OK without a choice keeps "Gone" in the live settings and passes it on for loading,
            // although the list shows the first entry.
            click(child<QPushButton>(d, "btOK"));
        });
        QCOMPARE(firstSelected, 0);
        QCOMPARE(firstWorking, QStringLiteral("Gone"));
        QCOMPARE(bed.flow->settings().tileSet, QStringLiteral("Gone"));
        QCOMPARE(bed.loads, QStringList{"Gone"});

        QString afterCode, afterDown, afterUp;
        bool applyAfterCode = true, applyAfterDown = false;
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            child<QTabWidget>(d, "pcSetup")->setCurrentWidget(child<QWidget>(d, "tcOther"));
            // Moving the selection from code must leave the name and Apply alone. Otherwise
            // filling the list at an opening would count as the player's choice and replace the
            // vanished set.
            child<QComboBox>(d, "cbSkin")->setCurrentIndex(2);
            afterCode = d.workingSkinName();
            applyAfterCode = child<QPushButton>(d, "btApply")->isEnabled();

            child<QComboBox>(d, "cbSkin")->setFocus();
            // The keys start from entry 2, where the code left the selection. The first press
            // therefore reaches "alpha" and the second the built-in set.
            QTest::keyClick(child<QComboBox>(d, "cbSkin"), Qt::Key_Up); // Retro -> alpha
            afterDown = d.workingSkinName();
            applyAfterDown = child<QPushButton>(d, "btApply")->isEnabled();
            QTest::keyClick(child<QComboBox>(d, "cbSkin"), Qt::Key_Up); // alpha -> .Default.
            afterUp = d.workingSkinName();
            click(child<QPushButton>(d, "btOK"));
        });
        QCOMPARE(afterCode, QStringLiteral("Gone"));
        QVERIFY(!applyAfterCode);
        QCOMPARE(afterDown, QStringLiteral("alpha"));
        QVERIFY(applyAfterDown);
        // The caption ".Default." is for display only; the name that is kept and saved is
        // "Default".
        QCOMPARE(afterUp, QStringLiteral("Default"));
        QCOMPARE(bed.flow->settings().tileSet, QStringLiteral("Default"));
        // Each OK loads once, with the name that held at the end; "alpha", passed on the way, was
        // not loaded.
        QCOMPARE(bed.loads, (QStringList{"Gone", "Default"}));
        QString fileSkin;
        bed.fileHeader(&fileSkin);
        QCOMPARE(fileSkin, QStringLiteral("Default"));
    }

    // Every opening shows the first page, the live values, Apply off and the
    // focus on the level group, whatever the last opening left.
    void openingReloads()
    {
        Bed bed(headerAt(0));
        // The first run leaves traces on purpose: another page in front, a talon of 2 in the
        // field, and Apply on.
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            child<QTabWidget>(d, "pcSetup")->setCurrentWidget(child<QWidget>(d, "tcOther"));
            typeInto(child<NumberField>(d, "eMaxTalon"), QStringLiteral("2"));
            QVERIFY(child<QPushButton>(d, "btApply")->isEnabled());
            click(child<QPushButton>(d, "btCancel"));
        });
        bed.flow->header().Szint = 0;
        // Changed behind the closed dialog, so 21 can show up only if the next opening reads the
        // live settings again.
        bed.flow->header().Oszlop = 21;
        int page = -1, talon = 0, columns = 0;
        bool applyOff = false;
        QWidget* focused = nullptr;
        bool centred = false;
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            page = child<QTabWidget>(d, "pcSetup")->currentIndex();
            talon = child<NumberField>(d, "eMaxTalon")->value();
            columns = child<NumberField>(d, "eMaxOszlop")->value();
            applyOff = !child<QPushButton>(d, "btApply")->isEnabled();
            focused = d.focusWidget();
            centred = d.frameGeometry().center() == d.screen()->availableGeometry().center();
            click(child<QPushButton>(d, "btCancel"));
        });
        QCOMPARE(page, 0);
        // The live talon is still 5 because the 2 was cancelled; a 2 here would mean that the old
        // working copy had been kept.
        QCOMPARE(talon, 5);
        QCOMPARE(columns, 21);
        QVERIFY(applyOff);
        // The focus lands on the chosen entry of the level group, which is entry 0 at this level.
        QCOMPARE(focused, static_cast<QWidget*>(bed.dialog->rgLevelItem(0)));
        QVERIFY(centred);
    }

    void f1ShowsTheSetupTopic()
    {
        Bed bed(headerAt(1));
        QString fragment;
        bool helpShown = false;
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            // The key is sent to the widget with the focus, so it must find its way from there up
            // to the dialog.
            QTest::keyClick(d.focusWidget(), Qt::Key_F1);
            QWidget* help = nullptr;
            // The help opens as a top-level window of its own, so it is searched for by object
            // name among the application's windows and not among the dialog's children.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("mireldaHelpWindow"))
                    help = w;
            helpShown = help != nullptr && help->isVisible();
            // Leaving early is allowed here, because runModal() cancels the dialog and the check
            // of helpShown afterwards reports the failure.
            if (help == nullptr)
                return;
            // The topic is the part after the `#` in the address that the browser shows, so the
            // setup dialog's topic is 80.
            if (auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("helpBrowser")))
                fragment = browser->source().fragment();
            help->close();
            click(child<QPushButton>(d, "btCancel"));
        });
        QVERIFY(helpShown);
        QCOMPARE(fragment, QStringLiteral("80"));
    }

    // Every integer setting the dialog edits has a field on one of its pages,
    // whose range is the setting's own.
    void everySettingHasAFieldOnAPage()
    {
        // Checked in both directions: first that each numeric setting appears in the dialog's
        // list, then that each entry of the list has a real control. A setting added to
        // kSettingKeys without a field fails in the first loop.
        const QList<TfrmSetup::FieldKey> fields = TfrmSetup::numericFields();
        for (const SettingKey& key : kSettingKeys) {
            // The text is the tile-set list's; the type and level have choices of their own.
            if (key.number == nullptr || key.rule == KeyRule::Level || QLatin1String(key.key) == "Tipus")
                continue;
            // Keys are compared by address, so an entry must point into kSettingKeys itself; a
            // copy with the same contents would not count.
            const bool found =
                std::any_of(fields.begin(), fields.end(), [&](const TfrmSetup::FieldKey& f) { return f.key == &key; });
            QVERIFY2(found, key.key);
        }
        Bed bed(headerAt(0));
        const auto* pages = child<QTabWidget>(bed.dialog, "pcSetup");
        for (const TfrmSetup::FieldKey& entry : fields) {
            // Held in a variable because the failure messages take a plain pointer into these
            // bytes.
            const QByteArray name = entry.name.toUtf8();
            auto* field = bed.dialog->findChild<NumberField*>(entry.name);
            QVERIFY2(field != nullptr, name.constData());
            QVERIFY2(entry.key->number != nullptr, name.constData());
            // A field may sit in a group box inside its page, so any page that is an ancestor of
            // it will do, not only the direct parent.
            bool onPage = false;
            for (int i = 0; i < pages->count(); ++i)
                onPage = onPage || pages->widget(i)->isAncestorOf(field);
            QVERIFY2(onPage, name.constData());
            // The range must be the setting's own, or the dialog would alter a valid setting or
            // let through one that is not.
            QVERIFY2(field->minimum() == entry.key->lowest && field->maximum() == entry.key->highest, name.constData());
        }
    }

    // Each field shows its own setting at the opening, and what it is set to
    // reaches the live settings and the file.
    void everyFieldIsLoadedAndSaved()
    {
        const QList<TfrmSetup::FieldKey> fields = TfrmSetup::numericFields();
        Settings live;
        live.header = headerAt(0);
        std::vector<std::int32_t> opened, changed;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const SettingKey& key = *fields[i].key;
            // The index is taken off so that settings with equal ranges start from different
            // values where the range is wide enough, and a field tied to its neighbour's setting
            // shows up. With 0 to 1000 at index 6 the value is 1000 - 1 - 6 = 993. With 1 to 5,
            // index 3 gives 1 and later ones are clamped to 1.
            opened.push_back(std::clamp(key.highest - 1 - static_cast<std::int32_t>(i), key.lowest, key.highest));
            // The second value must differ from the first and stay in range: 993 becomes 992,
            // while a value at its lowest, such as 1 of 1 to 5, goes up to 2.
            changed.push_back(opened.back() == key.lowest ? key.lowest + 1 : opened.back() - 1);
            // The key gives access to its setting inside the given Settings, so the same call
            // writes here and reads in the checks at the end.
            key.number(live) = opened.back();
        }
        Bed bed(live.header);
        // A setting outside the header travels in the settings themselves.
        bed.flow->settings() = live;
        QStringList notLoaded;
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            for (qsizetype i = 0; i < fields.size(); ++i) {
                auto* field = d.findChild<NumberField*>(fields[i].name);
                // The names are collected instead of stopping at the first mismatch, so a failure
                // lists all the fields concerned.
                if (field->value() != opened[static_cast<std::size_t>(i)])
                    notLoaded << fields[i].name;
                // For a number field a value set from code does reach the working copy, unlike a
                // selection set from code in the tile-set list.
                field->setValue(changed[static_cast<std::size_t>(i)]);
            }
            click(child<QPushButton>(d, "btOK"));
        });
        QCOMPARE(notLoaded, QStringList());
        Settings stored;
        // The live settings and the file are checked apart, because a value could reach one of
        // them and be lost on the way to the other.
        readSettings(bed.folder(), stored);
        Settings shown = bed.flow->settings();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QByteArray name = fields[i].name.toUtf8();
            QVERIFY2(fields[i].key->number(shown) == changed[static_cast<std::size_t>(i)], name.constData());
            QVERIFY2(fields[i].key->number(stored) == changed[static_cast<std::size_t>(i)], name.constData());
        }
    }

    void tabOrder()
    {
        Bed bed(headerAt(0));
        QList<QWidget*> mainChain, pointsChain, otherChain;
        // Starts at OK and notes each widget that Tab reaches until OK comes round again. The
        // limit of 20 ends the walk if the chain never returns; the longest one expected, on the
        // points page, has 16 stops before OK.
        auto walk = [](TfrmSetup& d, QList<QWidget*>& chain) {
            child<QPushButton>(d, "btOK")->setFocus();
            for (int i = 0; i < 20; ++i) {
                QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
                QWidget* now = d.focusWidget();
                if (now == child<QPushButton>(d, "btOK"))
                    break;
                chain << now;
            }
        };
        runModal(*bed.dialog, [&](TfrmSetup& d) {
            // A disabled Apply takes no focus; a level choice enables it.
            click(d.rgLevelItem(1));
            // Level 0 was already chosen at the opening, so a click on it alone would change
            // nothing. Going by way of level 1 enables Apply, and ending at 0 keeps the board
            // fields enabled, which the walk over the main page needs.
            click(d.rgLevelItem(0));
            QVERIFY(child<QPushButton>(d, "btApply")->isEnabled());
            walk(d, mainChain);
            child<QTabWidget>(d, "pcSetup")->setCurrentWidget(child<QWidget>(d, "tcPoints"));
            walk(d, pointsChain);
            child<QTabWidget>(d, "pcSetup")->setCurrentWidget(child<QWidget>(d, "tcOther"));
            walk(d, otherChain);
            click(child<QPushButton>(d, "btCancel"));
        });
        // The dialog is closed by now, but the Bed still owns it, so the widgets noted during the
        // walks can be compared by address.
        TfrmSetup& d = *bed.dialog;
        // These three stops come first on each page; what follows them is the page's own part.
        const QList<QWidget*> head{child<QPushButton>(d, "btCancel"), child<QPushButton>(d, "btApply"),
                                   child<QTabWidget>(d, "pcSetup")->tabBar()};
        // The level group is a single stop: Tab goes to the chosen entry only, and the others are
        // not part of the chain.
        const QList<QWidget*> mainTail{d.rgLevelItem(0),
                                       child<NumberField>(d, "eMaxOszlop"),
                                       child<NumberField>(d, "eMaxSor"),
                                       child<NumberField>(d, "eMaxSzamjegy"),
                                       child<NumberField>(d, "eMaxTalon"),
                                       child<NumberField>(d, "eLepesIdo")};
        const QList<QWidget*> pointsTail{child<NumberField>(d, "ePontEl1"),     child<NumberField>(d, "ePontEl2"),
                                         child<NumberField>(d, "ePontEl3"),     child<NumberField>(d, "ePontEl4"),
                                         child<NumberField>(d, "ePontEl5"),     child<NumberField>(d, "ePontEl6"),
                                         child<NumberField>(d, "ePontEl7"),     child<NumberField>(d, "ePontEl8"),
                                         child<NumberField>(d, "ePontIdo"),     child<NumberField>(d, "ePontKirak"),
                                         child<NumberField>(d, "ePontNemKell"), child<NumberField>(d, "eSugoHiba"),
                                         child<QPushButton>(d, "btDefPoints")};
        const QList<QWidget*> otherTail{child<QComboBox>(d, "cbSkin")};
        QCOMPARE(mainChain, head + mainTail);
        QCOMPARE(pointsChain, head + pointsTail);
        QCOMPARE(otherChain, head + otherTail);
    }
};

QTEST_MAIN(TestFSetup)
#include "test_fsetup.moc"
