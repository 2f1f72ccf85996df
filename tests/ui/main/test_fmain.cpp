// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the player meets it: start-up, toolbar, info bar, moves, pause, the end of a game, leaving.
#include "tests/support/fmain_fixture.h"
#include "tests/support/form_controls.h"
#include "tests/support/results_fixture.h"

#include "ui/dialogs/fType.h"
#include "ui/results/fResults.h"
#include "ui/results/results_grid.h"
#include "ui/results/results_model.h"
#include "files/results_file.h"
#include "files/settings_file.h"
#include "files/tile_set.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QCompleter>
#include <QDateTime>
#include <QFontMetrics>
#include <QIcon>
#include <QInputDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

// A plain read-only field with the font, colours, alignment, text and size of field.
void lookAlike(const QLineEdit& field, QLineEdit& plain)
{
    // Takes over everything that can change how a QLineEdit paints. It must be called again after
    // each change to field, since nothing ties the two together.
    plain.setFont(field.font());
    plain.setPalette(field.palette());
    plain.setReadOnly(true);
    // The plain field is never shown or tabbed to; without focus it paints no cursor, which would
    // spoil a pixel comparison.
    plain.setFocusPolicy(Qt::NoFocus);
    plain.setAlignment(field.alignment());
    plain.setText(field.text());
    plain.resize(field.size());
}

// Renders the widget as it would paint now, shown or not. Both sides of a comparison are brought
// to one format because two QImages of different formats are unequal even when they look the same.
QImage picture(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The box of the blue text's pixels in a picture of an info field.
QRect inkBox(const QImage& image)
{
    // The box starts null, and uniting a null rectangle with another gives the other. The first
    // matching pixel therefore becomes the box; a picture without any such pixel gives back a null
    // rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Pure blue (0, 0, 255) counts as ink. White (255, 255, 255) fails on its red and
            // green, and so does a half-blended edge pixel such as (128, 128, 255), since 128 is
            // not below 128. Faint anti-aliased edges thus stay out of the box.
            if (qBlue(p) > 128 && qRed(p) < 128 && qGreen(p) < 128)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data fills the
// rows for its namesake, which then runs once per row and reads its values with QFETCH. Tests that
// need a window build their own, so the only state they share is what initTestCase sets for the
// whole process.
class TestFMain : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once, before the other slots, so both settings hold before the first
    // window or data row is made.
    void initTestCase()
    {
        // Sends the writable standard locations to test folders, so a run leaves the user's own
        // settings and data alone.
        QStandardPaths::setTestModeEnabled(true);
        // scoreText_data takes its digit separator from the default locale. Fixing that locale
        // keeps the expected texts the same on every machine.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }

    void startUpToolbar_data();
    void startUpToolbar();
    void startUpWindow();
    void infoFieldsShownInTheirFace();
    void longNameElidedAtItsEnd_data();
    void longNameElidedAtItsEnd();
    void startUpWritesDefaultTileSet();
    void startUpLoadsChosenTileSet_data();
    void startUpLoadsChosenTileSet();
    void scoreText_data();
    void scoreText();
    void newGameThroughDialogs();
    void nameBoxFitsAndOffersEarlierNames();
    void newGameCancelledName();
    void matchAndMissByClicks();
    void talonSkipOnlyOnHead();
    void pauseCoversBoard();
    void winAppendsRecord();
    void resultsAfterAWinPointAtIt_data();
    void resultsAfterAWinPointAtIt();
    void lossAnnounced();
    void escape_data();
    void escape();
    void closeWithGameOffersSave();
    void pressOnInfoFieldFocusesBoard();
    void infoFieldsTakeTabWithoutSelecting();
    void fileDialogs();
    void f1OpensMainTopic_data();
    void f1OpensMainTopic();
    void f1OnFocusedToolButton_data();
    void f1OnFocusedToolButton();
};

// One row per toolbar button as it stands with no game running. A button that acts on a game is
// expected disabled: pause, stop, hint and save. The hand column is false for stop and help, which
// keep the arrow cursor.
void TestFMain::startUpToolbar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hand");
    QTest::addColumn<int>("helpContext");

    QTest::newRow("tbNew") << "tbNew"
                           << "Új játék kezdése" << true << true << 40;
    // The hint is only the beginning of the tooltip: pauseCoversBoard sees the full text with "
    // (P)" after it, so the test compares with startsWith.
    QTest::newRow("tbPause") << "tbPause"
                             << "Játék szüneteltetése..." << false << true << 50;
    QTest::newRow("tbStop") << "tbStop"
                            << "Játék leállítása" << false << false << 50;
    // A context of 0 means the button has no topic of its own. f1OnFocusedToolButton expects the
    // main topic, 10, for this button and for help.
    QTest::newRow("tbHint") << "tbHint"
                            << "Megmutatja, hogy hová rakhatod a soron következő számot, de büntetőpontot kapsz érte."
                            << false << true << 0;
    QTest::newRow("tbOpen") << "tbOpen"
                            << "Elmentett játék betöltése" << true << true << 60;
    QTest::newRow("tbSave") << "tbSave"
                            << "A játék állásának elmentése" << false << true << 60;
    QTest::newRow("tbHighScore") << "tbHighScore"
                                 << "Az eddigi játékok eredményei" << true << true << 70;
    QTest::newRow("tbSetup") << "tbSetup"
                             << "Beállítások" << true << true << 80;
    QTest::newRow("tbExit") << "tbExit"
                            << "Kilépés a játékból" << true << true << 90;
    QTest::newRow("tbHelp") << "tbHelp"
                            << "A program súgójának megnyitása" << true << false << 0;
}

void TestFMain::startUpToolbar()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QFETCH(bool, enabled);
    QFETCH(bool, hand);
    QFETCH(int, helpContext);

    // A window just built, before its start-up, shows the buttons of no game already.
    {
        // The folder is declared before the window, so the window is destroyed first and the
        // folder is removed only when nothing uses it any more. Both are gone before StartedApp
        // builds its own.
        QTemporaryDir dir;
        TfrmMain fresh(dir.path());
        auto* act = fresh.findChild<QAction*>(name);
        QVERIFY(act);
        QCOMPARE(act->isEnabled(), enabled);
    }
    StartedApp app;
    QVERIFY(app.ok());
    auto* act = app.main().findChild<QAction*>(name);
    QVERIFY(act);
    // The context is a dynamic property of the action. A missing property also reads as 0, so the
    // rows with 0 accept an action that has none.
    QCOMPARE(act->property("helpContext").toInt(), helpContext);
    // The hint leads the tooltip; a key of the button follows it.
    QVERIFY2(act->toolTip().startsWith(hint), qPrintable(act->toolTip()));
    QCOMPARE(act->isEnabled(), enabled);
    QVERIFY(act->isVisible());
    // Size, icon size and cursor belong to the button the toolbar makes for the action, not to the
    // action, so the button is fetched through widgetForAction.
    auto* button = qobject_cast<QToolButton*>(child<MainToolBar>(app.main(), "JvToolBar1")->widgetForAction(act));
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QCOMPARE(button->size(), QSize(39, 38));
    QCOMPARE(button->iconSize(), QSize(32, 32));
    QCOMPARE(button->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TestFMain::startUpWindow()
{
    StartedApp app;
    QVERIFY(app.ok());
    TfrmMain& w = app.main();
    QCOMPARE(w.windowTitle(), QStringLiteral("Mirelda - v1.01"));
    QCOMPARE(child<MainToolBar>(w, "JvToolBar1")->height(), 42);
    QCOMPARE(child<BoardPanel>(w, "pTabla")->size(), QSize(604, 366));
    QCOMPARE(child<TalonPanel>(w, "pTalon")->width(), 84);
    QCOMPARE(child<InfoBar>(w, "pInfo")->height(), 38);

    // The resize button takes no room: the buttons stand one after another.
    QVERIFY(!w.action(ToolButton::Resize)->isVisible());
    QToolButton* hint = w.toolButton(ToolButton::Hint);
    QToolButton* open = w.toolButton(ToolButton::Open);
    QVERIFY(!w.toolButton(ToolButton::Resize)->isVisible());
    // Measures from the right edge of hint to the left edge of open. Buttons are 39 wide, so a
    // place still kept for the resize button between them would make the distance at least 39
    // instead of 8.
    QCOMPARE(open->x() - (hint->x() + hint->width()), 8);

    // A child of a hidden parent is never visible. Checking the bar itself first makes the
    // following checks speak of the fields and not of the bar.
    QVERIFY(child<InfoBar>(w, "pInfo")->isVisible());
    QVERIFY(!child<QLineEdit>(w, "eIdo")->isVisible());
    QVERIFY(!child<QLineEdit>(w, "eNev")->isVisible());
    QVERIFY(!child<QLineEdit>(w, "ePontok")->isVisible());
    QVERIFY(!child<QProgressBar>(w, "gMuvelet")->isVisible());
    QVERIFY(!child<QLabel>(w, "lSzunet")->isVisible());
    // Neighbouring fields overlap by one pixel column. The time covers x 0 to 216 and the name
    // starts at 216; the name is 265 wide, covers 216 to 480, and the score starts at 480.
    // Changing one width or position means moving the fields after it.
    QCOMPARE(child<QLineEdit>(w, "eIdo")->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(child<QLineEdit>(w, "eIdo")->width(), 217);
    QCOMPARE(child<QLineEdit>(w, "eNev")->geometry().topLeft(), QPoint(216, 0));
    QCOMPARE(child<QLineEdit>(w, "eNev")->width(), 265);
    QCOMPARE(child<QLineEdit>(w, "ePontok")->geometry(), QRect(480, 0, 201, 33));
    // The progress bar lies over the time field: x 8 to 208 is inside the time field's 0 to 216.
    QCOMPARE(child<QProgressBar>(w, "gMuvelet")->geometry(), QRect(8, 8, 201, 20));
    for (QLineEdit* field :
         {child<QLineEdit>(w, "eIdo"), child<QLineEdit>(w, "eNev"), child<QLineEdit>(w, "ePontok")}) {
        QVERIFY(field->isReadOnly());
        // Reached by Tab for the keyboard and the screen reader, never by a click.
        QCOMPARE(field->focusPolicy(), Qt::TabFocus);
        // Only the horizontal flag is compared, so a vertical alignment set beside it does not
        // matter.
        QCOMPARE(field->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QVERIFY(field->font().bold());
        // pixelSize gives -1 for a font whose size was set in points, so this also holds the
        // fields to a size in pixels that does not change with the screen's resolution.
        QCOMPARE(field->font().pixelSize(), 21);
    }
    QCOMPARE(child<QLabel>(w, "lSzunet")->text(), QStringLiteral("Szünet..."));
    QCOMPARE(child<QLabel>(w, "lSzunet")->font().pixelSize(), 35);

    QVERIFY(!child<BoardPanel>(w, "pTabla")->hasCells());
    QCOMPARE(child<TalonPanel>(w, "pTalon")->tileCount(), 0);
    QCOMPARE(app.flow().state(), GameState::NoGame);
}

void TestFMain::infoFieldsShownInTheirFace()
{
    StartedApp app;
    QVERIFY(app.ok());
    TfrmMain& w = app.main();
    // Only the name gets a text here; the other two fields are compared with whatever text
    // start-up left in them.
    child<QLineEdit>(w, "eNev")->setText(QStringLiteral("Kovács Éva"));
    for (QLineEdit* field :
         {child<QLineEdit>(w, "eIdo"), child<QLineEdit>(w, "eNev"), child<QLineEdit>(w, "ePontok")}) {
        // The fields stay hidden until a game starts, so each is shown by hand; no game is needed
        // to check how it paints.
        field->show();
        // Drawn as a plain field of the same font, text and size draws.
        QLineEdit plain;
        // A fresh plain field is made for each info field, so nothing is carried over from the one
        // before.
        lookAlike(*field, plain);
        QCOMPARE(picture(*field), picture(plain));
        // Painted again with another text and another size, over
        // what the first paint left, still as the plain field is.
        field->setText(field->text() + QStringLiteral("1"));
        // Both the text and the width change between the two pictures; the time field, for one,
        // goes from 217 to 208 pixels. A paint that kept anything from the first picture would
        // differ from the plain field.
        field->resize(field->width() - 9, field->height());
        lookAlike(*field, plain);
        QCOMPARE(picture(*field), picture(plain));
    }
    // The time and the name stand as high as their face asks; the score
    // field keeps its fixed height.
    QCOMPARE(child<QLineEdit>(w, "eIdo")->height(), child<QLineEdit>(w, "eIdo")->sizeHint().height());
    QCOMPARE(child<QLineEdit>(w, "eNev")->height(), child<QLineEdit>(w, "eNev")->sizeHint().height());
    QCOMPARE(child<QLineEdit>(w, "ePontok")->height(), 33);
    // The loop above changed widths only, so the top left corners must still be those of start-up.
    QCOMPARE(child<QLineEdit>(w, "eIdo")->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(child<QLineEdit>(w, "eNev")->geometry().topLeft(), QPoint(216, 0));
}

void TestFMain::longNameElidedAtItsEnd_data()
{
    // The cut column tells whether the name is too wide for the field at its start-up width of
    // 265. The last row repeats one wide letter, so it overflows with hardly any variation in the
    // glyphs.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cut");
    QTest::newRow("fits") << QStringLiteral("Kovács Éva") << false;
    QTest::newRow("too long") << QStringLiteral("Árvíztűrő Tükörfúrógép Ödönke") << true;
    QTest::newRow("thirty characters") << QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW") << true;
}

void TestFMain::longNameElidedAtItsEnd()
{
    QFETCH(QString, name);
    QFETCH(bool, cut);
    StartedApp app;
    QVERIFY(app.ok());
    TfrmMain& w = app.main();
    QLineEdit* eNev = child<QLineEdit>(w, "eNev");
    eNev->show();
    eNev->setText(name);
    // The name itself stays whole; only its picture is cut.
    QCOMPARE(eNev->text(), name);
    // Tooltip and accessible name carry the whole name only when the picture cannot. For a name
    // that fits, the tooltip is empty and the accessible name is just the label, since the field's
    // own text already says the rest.
    QCOMPARE(eNev->toolTip(), cut ? name : QString());
    QCOMPARE(eNev->accessibleName(), cut ? QStringLiteral("Játékos neve: ") + name : QStringLiteral("Játékos neve"));
    if (!cut)
        return;
    // Drawn as a plain field showing the name cut at its end with an
    // ellipsis, its beginning in view.
    QLineEdit plain;
    // The field's text() is the whole name, so the plain field now shows it uncut. The first ink
    // box is taken in this state.
    lookAlike(*eNev, plain);
    // The option carries the plain field's size, state and frame width, so the style itself
    // reports how much room is left inside the frame. The expected cut then holds for whichever
    // style the test runs under, instead of resting on a fixed number.
    QStyleOptionFrame panel;
    panel.initFrom(&plain);
    panel.lineWidth = plain.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &plain);
    // The line keeps two pixels free on each side of its text.
    const int room = plain.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &plain).width() - 4;
    // The expected text is computed from the same font and room, not written out, because where
    // the cut falls depends on the font in use.
    const QString elided = QFontMetrics(plain.font()).elidedText(name, Qt::ElideRight, room);
    QVERIFY(elided.endsWith(QChar(0x2026)));
    // The ellipsis is a single character, so dropping one leaves the kept part, which must be an
    // unchanged beginning of the name.
    QVERIFY(name.startsWith(elided.chopped(1)));
    // The whole name in a plain field is cut at both ends; the field shows
    // the name's beginning and the ellipsis, inked as a plain field showing
    // that text inks it.
    const QRect wholeInk = inkBox(picture(plain));
    // This must come after wholeInk is taken: from here on the plain field holds the cut text, and
    // the whole name's ink can no longer be measured from it.
    plain.setText(elided);
    const QRect shownInk = inkBox(picture(*eNev));
    const QRect elidedInk = inkBox(picture(plain));
    // The cut text is no wider than the room and is centred, so its ink starts further in than
    // that of the whole name, which runs up to the edge.
    QVERIFY(shownInk.left() > wholeInk.left());
    // The ink must end before the last two pixel columns: for a width of 265, at x 262 at the
    // latest. This shows that the ellipsis itself was not clipped.
    QVERIFY(shownInk.right() < eNev->width() - 2);
    // Placed as the line places a text, give or take a pixel of rounding.
    QVERIFY2(std::abs(shownInk.left() - elidedInk.left()) <= 2 && std::abs(shownInk.width() - elidedInk.width()) <= 2 &&
                 shownInk.top() == elidedInk.top() && shownInk.height() == elidedInk.height(),
             qPrintable(QStringLiteral("%1 + %2 / %3 + %4")
                            .arg(shownInk.x())
                            .arg(shownInk.width())
                            .arg(elidedInk.x())
                            .arg(elidedInk.width())));
    // A wider field shows the whole name again.
    eNev->resize(2000, eNev->height());
    // No setText happens in between, so the resize alone must work out the cut anew and clear both
    // texts.
    QCOMPARE(eNev->toolTip(), QString());
    QCOMPARE(eNev->accessibleName(), QStringLiteral("Játékos neve"));
}

void TestFMain::startUpWritesDefaultTileSet()
{
    StartedApp app;
    QVERIFY(app.ok());
    // Start-up has to leave a complete set in the folder, one file for each tile number from 0 to
    // kTileCount - 1. On failure the message names the missing file.
    const QDir set(app.file(QStringLiteral("TileSet/Default")));
    for (int n = 0; n < kTileCount; ++n)
        QVERIFY2(set.exists(tileFileName(n)), qPrintable(tileFileName(n)));
}

void TestFMain::startUpLoadsChosenTileSet_data()
{
    // The loaded column tells whether the picture file in the chosen folder should be used.
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("a set") << QStringLiteral("Retro") << true;
    // Only "Default" itself stands for the built-in pictures at start-up.
    QTest::newRow("Default") << QStringLiteral("Default") << false;
    // The name is compared with its case: "default" is taken as a set like any other, and its file
    // is loaded.
    QTest::newRow("default in another case") << QStringLiteral("default") << true;
}

void TestFMain::startUpLoadsChosenTileSet()
{
    // A set chosen in the settings file replaces the pictures it provides at
    // start-up; the others stay built-in.
    QFETCH(QString, skin);
    QFETCH(bool, loaded);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // mkpath makes TileSet and the set's own folder in one go; the picture is then saved there as
    // the set's only file.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("TileSet/") + skin)));
    QImage green(64, 64, QImage::Format_RGB32);
    // One flat colour, so a single pixel from the middle is enough to tell the file's picture from
    // the built-in one.
    green.fill(Qt::green);
    QVERIFY(green.save(dir.filePath(QStringLiteral("TileSet/%1/Tile3.bmp").arg(skin)), "BMP"));
    Settings settings;
    settings.header.Oszlop = settings.header.Sor = 5;
    settings.header.Szamjegy = 10;
    settings.header.Talon = 1;
    settings.tileSet = skin;
    // The settings and the picture must be on disk before the windows are built below, because
    // start-up reads them from there.
    QVERIFY(SaveSettings(folder, settings).ok);

    AppWindows windows(folder);
    windows.main->show();
    // show() may return before start-up is over, so the pictures are looked at only once the
    // window reports that it has started up.
    QVERIFY(waitUntil([&] { return windows.main->startedUp(); }));
    QCOMPARE(windows.main->flow().settings().tileSet, skin);
    // The comparison itself is compared with loaded, so the "Default" row also proves that the
    // green file there is not used.
    QCOMPARE(windows.main->tiles().at(3).pixelColor(32, 32) == QColor(Qt::green), loaded);
    // An index of -1 marks a picture that came from a file; a built-in one gives its own tile
    // number, here 3.
    QCOMPARE(windows.main->pictureOfTile(3).builtinIndex(), loaded ? -1 : 3);
    // The set has no file for tile 4, so that tile stays built-in in all rows, even when tile 3
    // was replaced.
    QCOMPARE(windows.main->pictureOfTile(4).builtinIndex(), 4);
}

void TestFMain::scoreText_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("text");
    // The separator is asked of the locale rather than typed, as it may be a kind of space that
    // cannot be told from a plain one in the source.
    const QString g = QLocale().groupSeparator();
    QTest::newRow("zero") << 0 << QStringLiteral("0 pont");
    QTest::newRow("small") << 5 << QStringLiteral("5 pont");
    QTest::newRow("negative") << -50 << QStringLiteral("-50 pont");
    QTest::newRow("grouped") << -1234 << QStringLiteral("-1") + g + QStringLiteral("234 pont");
    QTest::newRow("millions") << 1234567
                              << QStringLiteral("1") + g + QStringLiteral("234") + g + QStringLiteral("567 pont");
    // The lowest int has no positive counterpart: negating it before formatting would overflow.
    // This row guards any change that handles the sign apart from the digits.
    QTest::newRow("lowest") << std::numeric_limits<int>::min()
                            << QStringLiteral("-2") + g + QStringLiteral("147") + g + QStringLiteral("483") + g +
                                   QStringLiteral("648 pont");
}

void TestFMain::scoreText()
{
    QFETCH(int, score);
    QFETCH(QString, text);
    // Called on the class, so this test needs no window.
    QCOMPARE(TfrmMain::scoreText(score), text);
}

void TestFMain::newGameThroughDialogs()
{
    StartedApp app;
    QVERIFY(app.ok());
    // The last argument is the type the first box must offer, 2. The test then picks 4 there and
    // expects 4 in the header afterwards.
    app.setGame(6, 5, 10, 3, 2);
    // The answers must be in place before the click: the boxes are modal, so mouseClick returns
    // only after both have been closed.
    ModalScript script;
    script
        .then([](QWidget* modal) {
            auto* type = qobject_cast<TfrmType*>(modal);
            // QVERIFY leaves only the lambda it stands in when it fails. The test function goes
            // on, with the failure recorded, so a step should check what it needs before it uses
            // it.
            QVERIFY(type);
            QCOMPARE(child<QComboBox>(type, "cbTipus")->currentIndex(), 2);
            child<QComboBox>(type, "cbTipus")->setCurrentIndex(4);
            type->accept();
        })
        .then(inspectThen(
            [](QWidget* modal) {
                auto* input = qobject_cast<QInputDialog*>(modal);
                QVERIFY(input);
                QCOMPARE(input->windowTitle(), QStringLiteral("Add meg a nevedet!"));
                QCOMPARE(input->labelText(), QStringLiteral("Név:"));
                QVERIFY(input->textValue().isEmpty());
                QCOMPARE(input->okButtonText(), QStringLiteral("OK"));
                QCOMPARE(input->cancelButtonText(), QStringLiteral("Mégsem"));
                // Fixed like every other box: a window manager gives a
                // resizable one a grip strip below its buttons.
                QVERIFY(!input->size().isEmpty());
                // With the smallest and the largest size both equal to the present one, the box
                // cannot be resized. The check for an empty size before this keeps three empty
                // sizes from passing as equal.
                QCOMPARE(input->minimumSize(), input->size());
                QCOMPARE(input->maximumSize(), input->size());
            },
            acceptInput(QStringLiteral("Vendég"))));
    QTest::mouseClick(app.main().toolButton(ToolButton::New), Qt::LeftButton);
    // done() tells that both steps were used, and unexpected() that no other box came up; together
    // they fix the number of boxes at two.
    QVERIFY(script.done());
    QVERIFY(script.unexpected().isEmpty());

    TfrmMain& w = app.main();
    QCOMPARE(app.flow().state(), GameState::Running);
    QCOMPARE(app.header().Tipus, 4);
    QCOMPARE(child<BoardPanel>(w, "pTabla")->columns(), 6);
    QCOMPARE(child<BoardPanel>(w, "pTabla")->rows(), 5);
    QCOMPARE(child<BoardPanel>(w, "pTabla")->cellCount(), 30);
    QCOMPARE(child<TalonPanel>(w, "pTalon")->tileCount(), 3);
    // Only the first tile, the head, which is the next one to be placed, wears the frame.
    QVERIFY(child<TalonPanel>(w, "pTalon")->tile(0).picture.hasHeadFrame());
    QVERIFY(!child<TalonPanel>(w, "pTalon")->tile(1).picture.hasHeadFrame());
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(child<TalonPanel>(w, "pTalon")->tile(i).value,
                 app.flow().game().talon().digits()[static_cast<std::size_t>(i)]);
        // The tiles stand in one column from (10, 10) without gaps: the third one starts at y = 10
        // + 64 * 2 = 138. With 10 pixels on each side, 64 also fills the panel's width of 84.
        QCOMPARE(child<TalonPanel>(w, "pTalon")->tileRect(i), QRect(10, 10 + 64 * i, 64, 64));
    }
    // The view shows what the engine holds.
    for (int i = 0; i < 30; ++i)
        QCOMPARE(child<BoardPanel>(w, "pTabla")->cell(i).value, app.board().values()[static_cast<std::size_t>(i)]);
    QVERIFY(child<QLineEdit>(w, "eNev")->isVisible());
    QCOMPARE(child<QLineEdit>(w, "eNev")->text(), QStringLiteral("Vendég"));
    QVERIFY(child<QLineEdit>(w, "eIdo")->isVisible());
    QCOMPARE(child<QLineEdit>(w, "eIdo")->text(), QStringLiteral("0:00:00"));
    QVERIFY(child<QLineEdit>(w, "ePontok")->isVisible());
    QCOMPARE(child<QLineEdit>(w, "ePontok")->text(), QStringLiteral("0 pont"));
    QVERIFY(w.action(ToolButton::Pause)->isEnabled());
    QVERIFY(w.action(ToolButton::Hint)->isEnabled());
    QVERIFY(w.action(ToolButton::Save)->isEnabled());
    QVERIFY(w.action(ToolButton::Stop)->isEnabled());
    // Settings can be opened before a game, as startUpToolbar_data expects, but not while one
    // runs.
    QVERIFY(!w.action(ToolButton::Setup)->isEnabled());
}

void TestFMain::newGameCancelledName()
{
    StartedApp app;
    QVERIFY(app.ok());
    app.setGame(5, 5, 10, 1, 0);
    ModalScript script;
    script
        .then([](QWidget* modal) {
            auto* type = qobject_cast<TfrmType*>(modal);
            QVERIFY(type);
            child<QComboBox>(type, "cbTipus")->setCurrentIndex(6);
            type->accept();
        })
        .then(clickButton(QStringLiteral("Mégsem")));
    // The action is triggered directly. As with a click, the call returns only after the script
    // has answered both boxes.
    app.main().action(ToolButton::New)->trigger();
    QVERIFY(script.done());
    // The type is stored when the first box is accepted. Cancelling the name afterwards keeps that
    // choice for the next time but starts no game.
    QCOMPARE(app.header().Tipus, 6);
    QCOMPARE(app.flow().state(), GameState::NoGame);
    QVERIFY(!child<BoardPanel>(app.main(), "pTabla")->hasCells());
    QVERIFY(!child<QLineEdit>(app.main(), "eNev")->isVisible());
}

void TestFMain::matchAndMissByClicks()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 3));
    // (604 - 2) div 5 = 120 and (366 - 2) div 5 = 72: held to 64.
    const int s = 64;
    BoardPanel& board = app.boardPanel();

    // (5, 5) has only the head digit around it: a match that removes one tile.
    app.shapeBoard({QStringLiteral(".m777"), QStringLiteral("..777"), QStringLiteral("77777"), QStringLiteral("777.."),
                    QStringLiteral("777h.")});
    // Read before the click, because a match uses up the head and moves this digit into its place.
    // In the boards given to shapeBoard each string is a row, a dot is an empty cell, h holds the
    // head digit and m the one after it.
    const int second = app.flow().game().talon().digits()[1];
    QTest::mouseClick(&board, Qt::LeftButton, {}, cellCentre(5, 5, s));
    QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), QStringLiteral("5 pont"));
    // The matching tile stood in column 4 of row 5, the h of the last string. Once removed, the
    // cell holds -1 and shows the empty picture.
    QCOMPARE(board.cell(app.board().CellIndex(4, 5)).value, -1);
    QCOMPARE(board.cell(app.board().CellIndex(4, 5)).picture.builtinIndex(), kEmptyTile);
    QCOMPARE(child<TalonPanel>(app.main(), "pTalon")->tile(0).value, second);
    QVERIFY(child<TalonPanel>(app.main(), "pTalon")->tile(0).picture.hasHeadFrame());

    // (1, 1) sees only the digit after the head: a miss puts the head down.
    app.shapeBoard({QStringLiteral(".m777"), QStringLiteral("..777")});
    // Also read before the click: the miss uses up the head, and afterwards the talon no longer
    // has it in front.
    const int head = app.head();
    QTest::mouseClick(&board, Qt::LeftButton, {}, cellCentre(1, 1, s));
    // The score goes from 5 to -5: a miss costs 10.
    QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), QStringLiteral("-5 pont"));
    // Cell 0 of the view and (1, 1) of the engine are the same cell: the view counts cells from 0,
    // the engine counts columns and rows from 1.
    QCOMPARE(board.cell(0).value, head);
    QCOMPARE(app.board().CellValue(1, 1), head);

    // A click on a cell that holds a digit, or off the cells, changes nothing.
    QTest::mouseClick(&board, Qt::LeftButton, {}, cellCentre(3, 3, s));
    // x = 5 * 64 + 10 = 330 lies to the right of the fifth column but still on the panel, which is
    // 604 wide at start-up.
    QTest::mouseClick(&board, Qt::LeftButton, {}, QPoint(5 * s + 10, 10));
    QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), QStringLiteral("-5 pont"));
    // A press on one cell and a release on another is no click.
    app.shapeBoard({QStringLiteral("..777"), QStringLiteral("..777")});
    // Both cells are empty, so either would take a move if the pair counted as a click. The
    // unchanged score shows that neither did.
    QTest::mousePress(&board, Qt::LeftButton, {}, cellCentre(1, 1, s));
    QTest::mouseRelease(&board, Qt::LeftButton, {}, cellCentre(1, 2, s));
    QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), QStringLiteral("-5 pont"));
    QCOMPARE(app.flow().state(), GameState::Running);
}

void TestFMain::talonSkipOnlyOnHead()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 3));
    TalonPanel& talon = app.talonPanel();
    // The digits behind the head are noted first, as a skip moves them up by one place.
    const int second = talon.tile(1).value;
    const int third = talon.tile(2).value;

    // talonCentre counts tiles from 1 while tile() counts from 0. This click is on the second
    // tile, the one behind the head, and must cost nothing.
    QTest::mouseClick(&talon, Qt::RightButton, {}, talonCentre(2));
    QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), QStringLiteral("0 pont"));

    QTest::mouseClick(&talon, Qt::RightButton, {}, talonCentre(1));
    // Skipping the head costs 50 points; the last click of this test costs another 50 and brings
    // the score to -100.
    QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), QStringLiteral("-50 pont"));
    QCOMPARE(talon.tile(0).value, second);
    QCOMPARE(talon.tile(1).value, third);
    QVERIFY(talon.tile(0).picture.hasHeadFrame());
    QVERIFY(!talon.tile(1).picture.hasHeadFrame());
    // The two known digits have moved up and a new one fills the last place. It cannot be known
    // beforehand, so it is compared with the engine's talon.
    QCOMPARE(talon.tile(2).value, app.flow().game().talon().digits()[2]);

    // Released beside the tiles, or on a disabled panel: nothing.
    QTest::mouseRelease(&talon, Qt::LeftButton, {}, QPoint(5, 5));
    app.main().requests().setTalonPanelEnabled(false);
    QTest::mouseRelease(&talon, Qt::LeftButton, {}, talonCentre(1));
    QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), QStringLiteral("-50 pont"));
    // Enabled again, the same tile answers at once, so the silence before came from the disabled
    // panel. The left button skips just as the right one did above.
    app.main().requests().setTalonPanelEnabled(true);
    QTest::mouseClick(&talon, Qt::LeftButton, {}, talonCentre(1));
    QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), QStringLiteral("-100 pont"));
}

void TestFMain::pauseCoversBoard()
{
    StartedApp app;
    QVERIFY(app.ok());
    // A board of 10 by 10 keeps the cells below their limit of 64 pixels, so their size follows
    // the window and the new layout after the pause can be measured.
    QVERIFY(app.startGame(10, 10, 10, 2));
    TfrmMain& w = app.main();
    // The key stands for the icon's contents, not its looks. It must change while the button shows
    // the picture for going on, and come back unchanged on resume.
    const qint64 pauseIcon = w.action(ToolButton::Pause)->icon().cacheKey();
    w.action(ToolButton::Pause)->trigger();
    QCOMPARE(app.flow().state(), GameState::Paused);
    QVERIFY(w.action(ToolButton::Pause)->icon().cacheKey() != pauseIcon);
    QVERIFY(!child<BoardPanel>(w, "pTabla")->isVisible());
    QVERIFY(!child<TalonPanel>(w, "pTalon")->isVisible());
    QVERIFY(child<QLabel>(w, "lSzunet")->isVisible());
    QCOMPARE(child<QLabel>(w, "lSzunet")->text(), QStringLiteral("Szünet..."));
    // Measured for its face when first placed, not at start-up.
    QCOMPARE(child<QLabel>(w, "lSzunet")->size(), child<QLabel>(w, "lSzunet")->sizeHint());
    // The label is centred within the window's outer size, frame included, not within the client
    // area alone.
    const QSize outer = w.frameGeometry().size();
    QCOMPARE(child<QLabel>(w, "lSzunet")->x(), (outer.width() - child<QLabel>(w, "lSzunet")->width()) / 2);
    // The info bar's height is taken off as well, which lifts the label by half of it. With an
    // outer height of 500, a label 40 high and the bar of 38, y would be (500 - 40 - 38) / 2 =
    // 211.
    QCOMPARE(child<QLabel>(w, "lSzunet")->y(),
             (outer.height() - child<QLabel>(w, "lSzunet")->height() - child<InfoBar>(w, "pInfo")->height()) / 2);
    QCOMPARE(w.action(ToolButton::Pause)->toolTip(), QStringLiteral("Játék folytatása... (P)"));
    QVERIFY(!w.action(ToolButton::Hint)->isEnabled());

    // A resize while paused centres the label again and keeps the cover.
    w.resize(900, 600);
    QCOMPARE(child<QLabel>(w, "lSzunet")->x(), (w.frameGeometry().width() - child<QLabel>(w, "lSzunet")->width()) / 2);
    QVERIFY(!child<BoardPanel>(w, "pTabla")->isVisible());

    w.action(ToolButton::Pause)->trigger();
    QCOMPARE(app.flow().state(), GameState::Running);
    QVERIFY(child<BoardPanel>(w, "pTabla")->isVisible());
    QVERIFY(child<TalonPanel>(w, "pTalon")->isVisible());
    QVERIFY(!child<QLabel>(w, "lSzunet")->isVisible());
    QCOMPARE(w.action(ToolButton::Pause)->toolTip(), QStringLiteral("Játék szüneteltetése... (P)"));
    // The pause picture kept from start-up, not drawn again.
    QCOMPARE(w.action(ToolButton::Pause)->icon().cacheKey(), pauseIcon);
    // Re-laid out for the new size on resume: (900 - 84 - 2) div 10.
    QCOMPARE(child<BoardPanel>(w, "pTabla")->cellSize(), std::min((900 - 84 - 2) / 10, (600 - 80 - 2) / 10));
}

void TestFMain::winAppendsRecord()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 2, QStringLiteral("Nyerő")));
    app.shapeBoard({QStringLiteral(".h..."), QStringLiteral("....."), QStringLiteral("....."), QStringLiteral("....."),
                    QStringLiteral(".....")});
    // Noted while the box is up, since by the time the click returns the moment has passed. After
    // a win the fields go before the announcement; lossAnnounced expects the opposite order.
    bool infoHiddenAtAnnouncement = false;
    ModalScript script;
    script.then(inspectThen(
        [&](QWidget*) {
            infoHiddenAtAnnouncement = !child<QLineEdit>(app.main(), "eNev")->isVisible() &&
                                       !child<QLineEdit>(app.main(), "ePontok")->isVisible();
        },
        clickButton(QStringLiteral("&Nem"))));
    // The board holds a single tile with the head digit, right beside (1, 1). The match removes it
    // and leaves the board empty, which is the win.
    QTest::mouseClick(&app.boardPanel(), Qt::LeftButton, {}, cellCentre(1, 1, 64));
    QVERIFY(script.done());
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen().first().title, QStringLiteral("Információ"));
    QCOMPARE(script.seen().first().text,
             QStringLiteral(
                 "Szuper!\nSikerült kiürítened a táblát!\nLátni szeretnéd az eddig lejátszott menetek listáját?"));
    QVERIFY(infoHiddenAtAnnouncement);
    // The file did not need to exist before; with this one record it is 176 bytes long. A change
    // in the record's layout shows up here first.
    QCOMPARE(QFileInfo(app.file(QString::fromLatin1(kResultsFileName))).size(), qint64(176));
    const ResultsRead read = readResults(app.folder());
    QCOMPARE(read.records.size(), 1);
    QCOMPARE(read.records.first().Nev.text(), QStringLiteral("Nyerő"));
    // The single match brought 5 points, and that is the whole score.
    QCOMPARE(read.records.first().Pont, 5);
    QCOMPARE(app.flow().state(), GameState::NoGame);
    // The final board stays on show and takes no more clicks.
    QVERIFY(child<BoardPanel>(app.main(), "pTabla")->hasCells());
    QTest::mouseClick(&app.boardPanel(), Qt::LeftButton, {}, cellCentre(3, 3, 64));
    QCOMPARE(child<BoardPanel>(app.main(), "pTabla")->cell(app.board().CellIndex(3, 3)).value, -1);
}

void TestFMain::resultsAfterAWinPointAtIt_data()
{
    QTest::addColumn<bool>("ownScoring");
    QTest::newRow("listed among better and worse games") << false;
    QTest::newRow("its own scoring, not listed") << true;
}

void TestFMain::resultsAfterAWinPointAtIt()
{
    QFETCH(bool, ownScoring);
    StartedApp app;
    QVERIFY(app.ok());
    // Earlier games of the level, two of them better; one of the same score
    // and name played long ago.
    const int level = app.header().Szint;
    // Written before the game starts, so the win is appended after these four as the fifth record.
    // The names are raw bytes of the file's own encoding, where F5 is the last letter of the
    // winner's name.
    writeResultsFile(app.folder(),
                     {HandRecord().level(level).score(100).name("Nyer\xF5"), HandRecord().level(level).score(1),
                      HandRecord().level(level).score(5).name("Nyer\xF5"), HandRecord().level(level).score(50)});
    app.setGame(5, 5, 10, 2);
    if (ownScoring)
        app.header().PontEl[0] = 6;
    QVERIFY(app.startConfiguredGame(QStringLiteral("Nyerő")));
    app.shapeBoard({QStringLiteral(".h..."), QStringLiteral("....."), QStringLiteral("....."), QStringLiteral("....."),
                    QStringLiteral(".....")});
    // Starts at -2 to tell apart the outcomes: -2 means the results window never came up, -1 that
    // it had no current row, and 0 or more is the row itself.
    int currentRow = -2;
    QString currentName;
    std::int32_t currentScore = 0;
    double currentDate = 0;
    {
        // The block ends this script's life before the one called again is made, as only one may
        // be in force at a time.
        ModalScript script;
        script.then(clickButton(QStringLiteral("&Igen"))).then([&](QWidget* modal) {
            auto* results = qobject_cast<TfrmResults*>(modal);
            QVERIFY(results);
            const QModelIndex current = child<ResultsGrid>(results, "gJatek")->currentIndex();
            currentRow = current.isValid() ? current.row() : -1;
            if (current.isValid()) {
                // The grid shows the records sorted and filtered through the proxy, so its row
                // number is not the record's own. The index is mapped back to the source model
                // before the record is read.
                const ResultRecord& r =
                    child<ResultsModel>(results, "mJatek")
                        ->record(child<ResultsProxy>(results, "dsJatek")->mapToSource(current).row());
                currentName = r.Nev.text();
                currentScore = r.Pont;
                currentDate = r.Datum;
            }
            results->accept();
        });
        QTest::mouseClick(&app.boardPanel(), Qt::LeftButton, {}, cellCentre(1, 1, 64));
        QVERIFY(script.done());
    }
    const ResultsRead read = readResults(app.folder());
    QCOMPARE(read.records.size(), 5);
    // The game was won and stored like the other, as the count of five shows, but the list opens
    // without it. There is nothing to point at, so the top row with 100 points is current.
    if (ownScoring) {
        // The list holds only the default-scoring games: its first is current.
        QCOMPARE(currentRow, 0);
        QCOMPARE(currentScore, 100);
        return;
    }
    // Below the two better games; of the two alike but for their date, the
    // one just won.
    QVERIFY(currentRow == 2 || currentRow == 3);
    // Sorted by score the rows are 100, 50, 5, 5 and 1, so the win is in row 2 or 3. Name and
    // score fit both rows; only the date, compared with the last record appended, tells the new
    // game from the old one.
    QCOMPARE(currentName, QStringLiteral("Nyerő"));
    QCOMPARE(currentScore, 5);
    QCOMPARE(currentDate, read.records.last().Datum);
    // Opened again from the toolbar, the list starts at its top.
    ModalScript again;
    // Pointing at a game belongs to the window opened from the win. The next opening must not
    // remember it.
    again.then([&](QWidget* modal) {
        auto* results = qobject_cast<TfrmResults*>(modal);
        QVERIFY(results);
        currentRow = child<ResultsGrid>(results, "gJatek")->currentIndex().row();
        results->accept();
    });
    app.main().action(ToolButton::HighScore)->trigger();
    QVERIFY(again.done());
    QCOMPARE(currentRow, 0);
}

void TestFMain::lossAnnounced()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 1));
    app.shapeBoard({QStringLiteral(".m777"), QStringLiteral("00777"), QStringLiteral("77777"), QStringLiteral("77777"),
                    QStringLiteral("77777")});
    // Noted while the announcement is up: after a loss the fields are still shown beneath it and
    // go only once it is closed.
    bool infoShownAtAnnouncement = false;
    ModalScript script;
    script.then(
        inspectThen([&](QWidget*) { infoShownAtAnnouncement = child<QLineEdit>(app.main(), "ePontok")->isVisible(); },
                    clickButton(QStringLiteral("OK"))));
    // (1, 1) is the only empty cell, and its neighbours do not hold the head digit. The miss puts
    // the head there, the board is full, and the game is lost.
    QTest::mouseClick(&app.boardPanel(), Qt::LeftButton, {}, cellCentre(1, 1, 64));
    QVERIFY(script.done());
    QCOMPARE(script.seenTexts(), QStringList{QStringLiteral("Sajnos ez most nem sikerült!")});
    QCOMPARE(script.seen().first().title, QStringLiteral("Információ"));
    QVERIFY(infoShownAtAnnouncement);
    QCOMPARE(app.flow().state(), GameState::NoGame);
    QVERIFY(!child<QLineEdit>(app.main(), "ePontok")->isVisible());
    // A loss leaves no record, so the results file is not even created.
    QVERIFY(!QFileInfo::exists(app.file(QString::fromLatin1(kResultsFileName))));
}

void TestFMain::escape_data()
{
    // The questions column holds the texts expected in order. An empty list means that leaving
    // asks nothing.
    QTest::addColumn<int>("state"); // 0 no game, 1 running, 2 paused
    QTest::addColumn<QStringList>("questions");
    const QStringList offer{QStringLiteral("El lett indítva egy menet.\nEl akarod menetni kilépés előtt?")};
    QTest::newRow("no game") << 0 << QStringList();
    QTest::newRow("running") << 1 << offer;
    QTest::newRow("paused") << 2 << offer;
}

void TestFMain::escape()
{
    QFETCH(int, state);
    QFETCH(QStringList, questions);
    StartedApp app;
    QVERIFY(app.ok());
    if (state > 0)
        QVERIFY(app.startGame(5, 5, 10, 1));
    if (state == 2)
        app.main().action(ToolButton::Pause)->trigger();
    // Shows that the settings file is written by leaving: absent here, present at the end of the
    // test.
    QVERIFY(!QFileInfo::exists(app.file(QString::fromLatin1(kSettingsFileName))));

    // One step for each expected question, answered with No. Without a game the script has no
    // steps, so a box coming up there lands in unexpected() and fails the test.
    ModalScript script;
    for (int i = 0; i < questions.size(); ++i)
        script.then(clickButton(QStringLiteral("&Nem")));
    // Modifiers do not matter.
    QTest::keyClick(&app.main(), Qt::Key_Escape, state == 2 ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(script.done());
    QVERIFY(script.unexpected().isEmpty());
    QCOMPARE(script.seenTexts(), questions);
    QVERIFY(!app.main().isVisible());
    QVERIFY(QFileInfo::exists(app.file(QString::fromLatin1(kSettingsFileName))));
}

void TestFMain::closeWithGameOffersSave()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 1));
    ModalScript script;
    script.then(clickButton(QStringLiteral("&Nem")));
    // close() returns true only when the window agreed to close. It runs the question inside the
    // call, so the script has to be set before it.
    QVERIFY(app.main().close());
    QVERIFY(script.done());
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen().first().title, QStringLiteral("Megerősítés"));
    QVERIFY(!app.main().isVisible());
    QVERIFY(QFileInfo::exists(app.file(QString::fromLatin1(kSettingsFileName))));
}

void TestFMain::pressOnInfoFieldFocusesBoard()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(5, 5, 10, 1));
    app.main().activateWindow();
    for (QLineEdit* field : {child<QLineEdit>(app.main(), "ePontok"), child<QLineEdit>(app.main(), "eNev"),
                             child<QLineEdit>(app.main(), "eIdo")}) {
        // The focus is moved away to the toolbar each time; otherwise the board would still have
        // it from the field before and the check would prove nothing.
        child<MainToolBar>(app.main(), "JvToolBar1")->setFocus();
        QTest::mousePress(field, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(5, 5));
        // Asks the window for its own focus widget, which it remembers even when the desktop did
        // not make the window active.
        QCOMPARE(app.main().focusWidget(), static_cast<QWidget*>(child<BoardPanel>(app.main(), "pTabla")));
    }
}

// Reached by Tab or left the focus by the paused board, a field selects
// nothing (a screen reader then reads it once, and the pause shows no
// highlight); copy without a selection copies the whole field.
void TestFMain::infoFieldsTakeTabWithoutSelecting()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(app.startGame(10, 10, 10, 2));
    TfrmMain& w = app.main();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // Until the window is active, setFocus is only remembered and hasFocus stays false, so the
    // checks below have to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Pausing hides the board, and a hidden widget gives up its focus to another. Starting with
    // the focus on the board brings about just that move.
    child<BoardPanel>(w, "pTabla")->setFocus(Qt::OtherFocusReason);
    w.action(ToolButton::Pause)->trigger();
    QCOMPARE(app.flow().state(), GameState::Paused);
    for (const char* name : {"eIdo", "eNev", "ePontok"})
        QVERIFY2(!child<QLineEdit>(w, name)->hasSelectedText(), name);
    w.action(ToolButton::Pause)->trigger();
    for (const char* name : {"eIdo", "eNev", "ePontok"}) {
        QLineEdit* field = child<QLineEdit>(w, name);
        // These are the reasons for which a plain QLineEdit selects its whole text when it gets
        // the focus; the info fields must not.
        for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::ShortcutFocusReason}) {
            // Focusing a widget that already has the focus sends no event, so without this only
            // the first reason would be tried.
            field->clearFocus();
            field->setFocus(reason);
            QVERIFY2(field->hasFocus(), name);
            QVERIFY2(!field->hasSelectedText(), name);
        }
        // Cleared so that a text left by the field before cannot pass for a fresh copy.
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(field, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), field->text());
        // A part the player selected is what is copied.
        field->setSelection(0, 1);
        QTest::keySequence(field, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), field->text().left(1));
    }
}

void TestFMain::fileDialogs()
{
    StartedApp app;
    QVERIFY(app.ok());
    // Kept to show that neither dialog changes the program's current folder.
    const QString before = QDir::currentPath();
    const QString folder = app.file(QStringLiteral("Save"));
    QVERIFY(QDir().mkpath(folder));
    const QString proposed = QDir(folder).filePath(QStringLiteral("Teszt_20240315-1430.mrd"));

    QString title;
    {
        // One script at a time: each refuses the windows it has no step for.
        QStringList filters;
        // The dialog is gone once the request returns, so what it showed is copied out here and
        // compared afterwards.
        QString suffix;
        bool save = false;
        ModalScript script;
        script.then(inspectThen(
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(dialog);
                title = dialog->windowTitle();
                filters = dialog->nameFilters();
                suffix = dialog->defaultSuffix();
                save = dialog->acceptMode() == QFileDialog::AcceptSave;
                QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
            },
            chooseFile(QDir(folder).filePath(QStringLiteral("mentes")))));
        const QString chosen = app.main().requests().askSaveFileName(folder, proposed);
        QVERIFY(script.done());
        QCOMPARE(title, QStringLiteral("Játékállás mentése"));
        QCOMPARE(filters, QStringList{QStringLiteral("Mirelda - mentések (*.mrd)")});
        QCOMPARE(suffix, QStringLiteral("mrd"));
        QVERIFY(save);
        QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("mentes.mrd"));
        QCOMPARE(QDir::currentPath(), before);
    }
    ModalScript cancelled;
    cancelled.then(inspectThen(
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        },
        rejectModal()));
    // A cancelled dialog gives an empty name, which is how the caller can tell that nothing was
    // chosen.
    QVERIFY(app.main().requests().askOpenFileName(folder).isEmpty());
    QVERIFY(cancelled.done());
    QCOMPARE(title, QStringLiteral("Játékállás betöltése"));
    QCOMPARE(QDir::currentPath(), before);
}

void TestFMain::f1OpensMainTopic_data()
{
    QTest::addColumn<int>("state"); // 0 no game, 1 running, 2 paused
    QTest::addColumn<int>("modifiers");
    QTest::newRow("no game") << 0 << int(Qt::NoModifier);
    QTest::newRow("running, with Ctrl") << 1 << int(Qt::ControlModifier);
    QTest::newRow("paused, with Shift") << 2 << int(Qt::ShiftModifier);
}

void TestFMain::f1OpensMainTopic()
{
    QFETCH(int, state);
    QFETCH(int, modifiers);
    StartedApp app;
    QVERIFY(app.ok());
    // Looks the help file up among the sources. It is then copied into the program's folder, and
    // the test later checks that the window opened that copy.
    const QString help = QFINDTESTDATA("../../../ui/help/Mirelda.hlp");
    QVERIFY(!help.isEmpty());
    QVERIFY(QFile::copy(help, app.file(QStringLiteral("Mirelda.hlp"))));
    if (state > 0)
        QVERIFY(app.startGame(5, 5, 10, 1));
    if (state == 2)
        app.main().action(ToolButton::Pause)->trigger();
    const GameState before = app.flow().state();

    QTest::keyClick(&app.main(), Qt::Key_F1, Qt::KeyboardModifiers::fromInt(modifiers));
    auto* window = app.main().findChild<QWidget*>(QStringLiteral("mireldaHelpWindow"));
    // The help window is found by its object name among the main window's children.
    QVERIFY(window);
    QVERIFY(window->isVisible());
    auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
    QVERIFY(browser);
    // The fragment of the address is the topic's number: 10 is the main topic, whatever the state
    // of the game and the modifiers held.
    QCOMPARE(browser->source().fragment(), QStringLiteral("10"));
    // Canonical paths have their symbolic links resolved, so a temporary folder reached by two
    // different paths still compares equal.
    QCOMPARE(QFileInfo(browser->source().toLocalFile()).canonicalFilePath(),
             QFileInfo(app.file(QStringLiteral("Mirelda.hlp"))).canonicalFilePath());
    // Asking for help neither pauses a running game nor resumes a paused one.
    QCOMPARE(app.flow().state(), before);
    window->close();
}

// A game runs only for the buttons that are disabled without one: pause, stop, hint and save. The
// topics are the help contexts from startUpToolbar_data, with 10 in place of 0.
void TestFMain::f1OnFocusedToolButton_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("topic");
    QTest::newRow("tbNew") << int(ToolButton::New) << false << QStringLiteral("40");
    QTest::newRow("tbPause") << int(ToolButton::Pause) << true << QStringLiteral("50");
    QTest::newRow("tbStop") << int(ToolButton::Stop) << true << QStringLiteral("50");
    QTest::newRow("tbHint: the main topic") << int(ToolButton::Hint) << true << QStringLiteral("10");
    QTest::newRow("tbOpen") << int(ToolButton::Open) << false << QStringLiteral("60");
    QTest::newRow("tbSave") << int(ToolButton::Save) << true << QStringLiteral("60");
    QTest::newRow("tbHighScore") << int(ToolButton::HighScore) << false << QStringLiteral("70");
    QTest::newRow("tbSetup") << int(ToolButton::Setup) << false << QStringLiteral("80");
    QTest::newRow("tbExit") << int(ToolButton::Exit) << false << QStringLiteral("90");
    QTest::newRow("tbHelp: the main topic") << int(ToolButton::Help) << false << QStringLiteral("10");
}

// A toolbar button reached by Tab: F1 opens its command's topic and runs nothing.
void TestFMain::f1OnFocusedToolButton()
{
    QFETCH(int, button);
    QFETCH(bool, running);
    QFETCH(QString, topic);
    StartedApp app;
    QVERIFY(app.ok());
    const QString help = QFINDTESTDATA("../../../ui/help/Mirelda.hlp");
    QVERIFY(!help.isEmpty());
    QVERIFY(QFile::copy(help, app.file(QStringLiteral("Mirelda.hlp"))));
    if (running)
        QVERIFY(app.startGame(5, 5, 10, 1));
    const GameState before = app.flow().state();

    app.main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&app.main()));

    QToolButton* focused = app.main().toolButton(static_cast<ToolButton>(button));
    QVERIFY(focused);
    QVERIFY(focused->isEnabled());
    // Tab from the board on, as the player goes, until the button has the focus.
    app.boardPanel().setFocus(Qt::MouseFocusReason);
    // Each Tab goes to the widget that has the focus at that moment, as real keys do. The loop
    // gives up after 40 steps or when nothing has the focus, so a button Tab cannot reach fails
    // the check below instead of hanging the test.
    for (int step = 0; step < 40 && !focused->hasFocus() && QApplication::focusWidget() != nullptr; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(focused->hasFocus());
    QTest::keyClick(focused, Qt::Key_F1);
    auto* window = app.main().findChild<QWidget*>(QStringLiteral("mireldaHelpWindow"));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
    QVERIFY(browser);
    QCOMPARE(browser->source().fragment(), topic);
    // Shows that F1 did not also press the button: pause or stop would have changed the state.
    QCOMPARE(app.flow().state(), before);
    window->close();
}

void TestFMain::nameBoxFitsAndOffersEarlierNames()
{
    StartedApp app;
    QVERIFY(app.ok());
    // A fixed day from which the wins are counted back, so the order of the names does not depend
    // on when the test runs.
    const QDateTime day(QDate(2026, 3, 1), QTime(12, 0));
    struct Won {
        const char* name;
        int daysAgo;
    };
    // "Kata" won long ago and again lately; "Karcsi" in between.
    for (const Won won : {Won{"Kata", 30}, Won{"Karcsi", 10}, Won{"Béla", 5}, Won{"Kata", 1}})
        QVERIFY(appendResult(app.folder(), makeResultRecord(QString::fromUtf8(won.name), day.addDays(-won.daysAgo), 100,
                                                            QStringLiteral("0:01:00"), app.header())));

    // Starts with a text, so the later check for an empty one passes only if the step really read
    // the box.
    QString startText = QStringLiteral("unset");
    QStringList offered;
    bool captionFits = false;
    bool okGlyph = false;
    bool cancelGlyph = false;
    ModalScript script;
    // The first box, the choice of type, is accepted as it stands; the second asks for the name.
    script.then([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); })
        .then(inspectThen(
            [&](QWidget* modal) {
                auto* input = qobject_cast<QInputDialog*>(modal);
                QVERIFY(input);
                startText = input->textValue();
                // Title bars are often drawn in bold, so the caption is measured in bold.
                QFont bold = modal->font();
                bold.setBold(true);
                // The caption beside an icon and three title-bar buttons.
                captionFits = modal->width() >= QFontMetrics(bold).horizontalAdvance(modal->windowTitle()) + 4 * 24;
                for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
                    // The icons are compared as 16-pixel pictures, since two QIcon objects cannot
                    // be compared directly.
                    const QImage glyph = button->icon().pixmap(16).toImage();
                    if (button->text() == QLatin1String("OK"))
                        okGlyph = glyph == QIcon(QStringLiteral(":/icons/ok.svg")).pixmap(16).toImage();
                    if (button->text() == QStringLiteral("Mégsem"))
                        cancelGlyph = glyph == QIcon(QStringLiteral(":/icons/cancel.svg")).pixmap(16).toImage();
                }
                auto* field = modal->findChild<QLineEdit*>();
                QVERIFY(field && field->completer());
                QTest::keyClicks(field, QStringLiteral("ka"));
                // The completion model holds only the entries that match what was typed, in the
                // order in which they are offered.
                QAbstractItemModel* shown = field->completer()->completionModel();
                for (int row = 0; row < shown->rowCount(); ++row)
                    offered << shown->index(row, 0).data().toString();
            },
            rejectModal()));
    app.main().action(ToolButton::New)->trigger();
    QVERIFY(script.done());
    QVERIFY(startText.isEmpty());
    QVERIFY(captionFits);
    QVERIFY(okGlyph);
    QVERIFY(cancelGlyph);
    // "ka" finds both names although it is typed in lower case, and "Béla" drops out. Kata won 30
    // days and 1 day ago but is offered once, ahead of Karcsi with 10 days, because the latest win
    // counts.
    QCOMPARE(offered, (QStringList{QStringLiteral("Kata"), QStringLiteral("Karcsi")}));
}

// Supplies main() with a QApplication and runs the class. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFMain)
#include "test_fmain.moc"
