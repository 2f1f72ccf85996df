// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and opening games through the real main window and Qt's own file dialogs.
#include "tests/support/fmain_fixture.h"
#include "tests/support/form_controls.h"

#include "control/gameflow.h"
#include "control/resume.h"
#include "files/saved_game.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

#include <array>
#include <cstdint>
#include <vector>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

// Drives the main window's Save and Open commands through the real file dialogs and checks both
// the bytes on disk and what the window shows. Expected files are built by independent record
// builders, so the program's writer is not compared with itself. A test starts an app in a folder,
// puts a known game on it, queues a script of answers, then triggers the toolbar action that
// raises the dialogs. Snapshots of model and widgets taken before and after show what changed.
// Restart tests drop the first app's windows, remove its resume file and start a second app in the
// same folder.
Q_DECLARE_METATYPE(mirelda::GameState)

namespace {

const QString kSavedText = QStringLiteral("A mentés sikerült!");
const QString kLoadedText = QStringLiteral("A betöltés sikerült!");
const QString kLoadFailed = QStringLiteral("A játékállás nem tölthető be.");
// Length of one record of any kind. Offsets in the tests are built as record number times 120 plus
// the offset inside the record, with record 0 the header, then the cells, then the talon.
constexpr int kRecord = 120;

// ---- a saved game laid out byte by byte ---------------------------------------

QByteArray le32(std::int32_t value)
{
    // Shifting an unsigned copy gives the two's complement bytes of negative values: -30 becomes
    // FFFFFFE2 and is laid down as E2 FF FF FF, while 125 becomes 7D 00 00 00.
    const auto u = static_cast<std::uint32_t>(value);
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((u >> (8 * i)) & 0xFFu);
    return bytes;
}

// The fields of a header record, in the order they lie in the file.
struct HeaderFields {
    // These members are filled by position in braces, so their order matters to the initialisers
    // below as well as to the layout. Swapping two of the same type compiles and silently moves
    // the values.
    std::int32_t tipus, szint, oszlop, sor, szamjegy, talon, idoEgyseg;
    std::array<std::int32_t, 8> pontEl;
    std::int32_t pontIdo, pontKirak, pontNemKell, sugoHiba;
    // One byte per letter, already encoded, and at most 30 bytes; a longer name would push the
    // score and seconds off their offsets.
    QByteArray nev; // Windows-1250
    std::int32_t pont, idoMp;
};

// Kind 0 at 0, three fillers, the nineteen settings from 4, the name's
// length at 80 and its characters from 81, a filler at 111, the score at 112
// and the seconds at 116.
QByteArray headerRecord(const HeaderFields& f)
{
    QByteArray r(1, '\0');
    // Zero bytes are added as a sized array because appending a string literal would stop at its
    // first zero and add nothing.
    r += QByteArray(3, '\0');
    for (std::int32_t v : {f.tipus, f.szint, f.oszlop, f.sor, f.szamjegy, f.talon, f.idoEgyseg})
        r += le32(v);
    // The first seven settings end at byte 31, so these eight fill 32 to 63 and the next four fill
    // 64 to 79, which puts the length byte at 80.
    for (std::int32_t v : f.pontEl)
        r += le32(v);
    for (std::int32_t v : {f.pontIdo, f.pontKirak, f.pontNemKell, f.sugoHiba})
        r += le32(v);
    r += static_cast<char>(f.nev.size());
    r += f.nev;
    // Pads the name field to its fixed 30 bytes, 81 to 110. "Tóth" takes 4 and gets 26 zeros, so
    // what follows does not move with the length of the name.
    r += QByteArray(30 - f.nev.size(), '\0');
    r += '\0';
    r += le32(f.pont);
    r += le32(f.idoMp);
    return r;
}

// A cell (kind 1) or talon (kind 2) record: position at 4, value at 8, and
// the header record's bytes 12 to 119 after them.
QByteArray bodyRecord(char kind, std::int32_t position, std::int32_t value, const QByteArray& header)
{
    // 1 + 3 + 4 + 4 bytes replace the first 12 of the header, and the remaining 108 bring the
    // record to 120. Position and value thus lie where the header has tipus and szint, and
    // everything from oszlop on is repeated in each record.
    return QByteArray(1, kind) + QByteArray(3, '\0') + le32(position) + le32(value) + header.mid(12);
}

// Cells come row by row with -1 for an empty one, then the talon from its head. Positions count
// from 0 in both parts, so the first talon record has position 0 again and only its kind tells it
// from the first cell. A 5 x 5 board with a talon of 2 gives 28 records, 3360 bytes.
QByteArray savedFile(const HeaderFields& f, const std::vector<std::int32_t>& cells,
                     const std::vector<std::int32_t>& talon)
{
    const QByteArray header = headerRecord(f);
    QByteArray out = header;
    for (std::size_t i = 0; i < cells.size(); ++i)
        out += bodyRecord(1, static_cast<std::int32_t>(i), cells[i], header);
    for (std::size_t i = 0; i < talon.size(); ++i)
        out += bodyRecord(2, static_cast<std::int32_t>(i), talon[i], header);
    return out;
}

// Zeroes what carries no meaning in any record: the fillers after the kind,
// the name's bytes after its last character, and the filler before the score.
QByteArray meaningful(QByteArray bytes, int nameLength)
{
    // The same offsets serve every kind of record, since cell and talon records carry the header's
    // bytes from 12 on. A piece shorter than a record at the end is left as it is.
    for (qsizetype r = 0; r + kRecord <= bytes.size(); r += kRecord) {
        for (int i = 1; i <= 3; ++i)
            bytes[r + i] = '\0';
        // For a name of 6 bytes this clears 87 to 111, the unused end of the name field and the
        // filler after it. The length byte at 80 is kept, so a wrong length still shows as a
        // difference.
        for (int i = 81 + nameLength; i <= 111; ++i)
            bytes[r + i] = '\0';
    }
    return bytes;
}

// The save test expects these values without setting them, so they have to agree with the settings
// a freshly started app uses.
constexpr std::array<std::int32_t, 8> kDefaultPontEl{5, 10, 20, 40, 80, 160, 320, 640};

// "Tóth" on a 5 x 5 board of base 10, talon 2, time unit 20, at 125 s and -30.
HeaderFields tothHeader()
{
    // The score fits the clock: with a unit of 20, the seconds up to 125 hold six charges, at 20,
    // 40, 60, 80, 100 and 120, and six times -5 is -30. The name is written in bytes; \xF3 may
    // stand before "t" because "t" is not a hex digit and so ends the escape.
    return {2, 0, 5, 5, 10, 2, 20, kDefaultPontEl, -5, -10, -50, -100, QByteArray("T\xF3th"), -30, 125};
}

// Index is row * 5 + column: the 4 in the second row and second column is entry 6, and so lies in
// record 7 of the file, after the header. Each digit is below 10, the base in tothHeader().
const std::vector<std::int32_t> kTothCells{
    1,  -1, 2,  -1, 3,  //
    -1, 4,  -1, 5,  -1, //
    6,  -1, 7,  -1, 8,  //
    -1, 9,  -1, 0,  -1, //
    1,  2,  -1, -1, 3,
};
const std::vector<std::int32_t> kTothTalon{7, 2};

QByteArray tothFile()
{
    return savedFile(tothHeader(), kTothCells, kTothTalon);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The Save folder may not exist yet, and opening a file for writing does not create its
    // folders. A failed check returns from this helper and marks the test failed, but the caller
    // still goes on.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that is missing or cannot be opened reads as empty, the same as a file of no bytes.
    // The callers compare with content that is not empty, so either case fails there.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Works on its own copy and overwrites four bytes in place, so the length and all other offsets
// stay. The caller keeps at + 4 within the array.
QByteArray put32(QByteArray bytes, qsizetype at, std::int32_t value)
{
    bytes.replace(at, 4, le32(value));
    return bytes;
}

// ---- what the window shows --------------------------------------------------

std::vector<std::int32_t> panelCells(StartedApp& app)
{
    std::vector<std::int32_t> values;
    for (int i = 0; i < app.boardPanel().cellCount(); ++i)
        values.push_back(app.boardPanel().cell(i).value);
    return values;
}

std::vector<std::int32_t> panelTalon(StartedApp& app)
{
    std::vector<std::int32_t> values;
    for (int i = 0; i < app.talonPanel().tileCount(); ++i)
        values.push_back(app.talonPanel().tile(i).value);
    return values;
}

std::vector<std::int32_t> talonDigits(StartedApp& app)
{
    // The game's own digits, the counterpart to what panelTalon() reads from the tiles. They are
    // copied out as 32-bit values so that they compare with the vectors the file builders take.
    const std::vector<int>& digits = app.flow().game().talon().digits();
    return {digits.begin(), digits.end()};
}

// Everything of the game on screen that a command may not change.
struct Shown {
    // The braces in of() fill the members by position, so a new field goes into both lists at the
    // same place, and into verifyShown(), or it is recorded but not compared. Game data and its
    // widgets are held separately, which exposes a window that was not refreshed.
    GameState state;
    GameHeader header;
    std::vector<std::int32_t> cells, shownCells, talon, shownTalon;
    std::int32_t score, seconds;
    QString name, nameText, timeText, scoreText;
    bool infoVisible, boardVisible, pauseVisible, clock, hintOn;

    // Returns values copied at the moment of the call, so the snapshot stays as it was while the
    // app goes on. Visibility is joined per group: infoVisible is true only when all three fields
    // are visible, boardVisible only when both the board and the talon are.
    static Shown of(StartedApp& app)
    {
        TfrmMain& w = app.main();
        return {app.flow().state(),
                app.header(),
                app.board().values(),
                panelCells(app),
                talonDigits(app),
                panelTalon(app),
                app.flow().game().score(),
                app.flow().elapsedSeconds(),
                app.flow().playerName(),
                child<QLineEdit>(w, "eNev")->text(),
                child<QLineEdit>(w, "eIdo")->text(),
                child<QLineEdit>(w, "ePontok")->text(),
                child<QLineEdit>(w, "eNev")->isVisible() && child<QLineEdit>(w, "eIdo")->isVisible() &&
                    child<QLineEdit>(w, "ePontok")->isVisible(),
                child<BoardPanel>(w, "pTabla")->isVisible() && child<TalonPanel>(w, "pTalon")->isVisible(),
                child<QLabel>(w, "lSzunet")->isVisible(),
                app.flow().clockActive(),
                w.action(ToolButton::Hint)->isEnabled()};
    }
};

// Compares field by field, so a failure names the field that differs. The first mismatch returns
// from here with the test marked as failed; the caller's following lines still run.
void verifyShown(StartedApp& app, const Shown& before)
{
    const Shown now = Shown::of(app);
    QCOMPARE(now.state, before.state);
    QCOMPARE(now.header, before.header);
    QCOMPARE(now.cells, before.cells);
    QCOMPARE(now.shownCells, before.shownCells);
    QCOMPARE(now.talon, before.talon);
    QCOMPARE(now.shownTalon, before.shownTalon);
    QCOMPARE(now.score, before.score);
    QCOMPARE(now.seconds, before.seconds);
    QCOMPARE(now.name, before.name);
    QCOMPARE(now.nameText, before.nameText);
    QCOMPARE(now.timeText, before.timeText);
    QCOMPARE(now.scoreText, before.scoreText);
    QCOMPARE(now.infoVisible, before.infoVisible);
    QCOMPARE(now.boardVisible, before.boardVisible);
    QCOMPARE(now.pauseVisible, before.pauseVisible);
    QCOMPARE(now.clock, before.clock);
    QCOMPARE(now.hintOn, before.hintOn);
}

void setTalon(StartedApp& app, const std::vector<int>& digits)
{
    Talon& talon = app.flow().game().talon();
    // The old talon is emptied before the new digits go in at positions from 0, and the head is
    // marked last, once there are tiles to mark. The first digit given is the head: {3, 4, 5} puts
    // 3 in the first talon record of a save.
    talon.FreeTalon();
    for (std::size_t i = 0; i < digits.size(); ++i)
        talon.AddTalonTile(static_cast<int>(i), digits[i]);
    talon.MarkTalonHead();
}

// A running game of "Béla" with a known board, 21 s into a clock of 20.
bool startKnownGame(StartedApp& app, bool paused)
{
    // The 6 x 6 board and talon of 3 differ in size from the 5 x 5 game of tothFile(), so a game
    // that was replaced, or wrongly kept, cannot be mistaken for the other. The order counts: the
    // board is shaped after the start, and the pause comes last because ticks do not advance a
    // paused clock. False means the wanted state was not reached.
    if (!app.startGame(6, 6, 10, 3, QStringLiteral("Béla"), 20))
        return false;
    app.shapeBoard({"9.....", ".8....", "..7...", "...6..", "....5.", ".....4"});
    setTalon(app, {3, 4, 5});
    app.tick(21);
    if (paused)
        app.main().action(ToolButton::Pause)->trigger();
    return app.flow().state() == (paused ? GameState::Paused : GameState::Running);
}

// Returns a step that fills caption and text only when the box appears, so both have to outlive
// the script that runs it. A window that is not a message box leaves them as they were and fails
// the test.
ModalScript::Step answerMessage(QString* caption, QString* text, const QString& button = QStringLiteral("OK"))
{
    return inspectThen(
        [caption, text](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            *caption = box->windowTitle();
            *text = box->text();
        },
        clickButton(button));
}

// Opens path through the open dialog and answers the one message box after it.
bool openThroughWindow(StartedApp& app, const QString& path, QString* caption, QString* text)
{
    ModalScript script;
    // The script is queued before the action is triggered, because the trigger opens modal windows
    // and the answers have to be ready by then. True means both steps were used and no further
    // window came up; whether loading succeeded is for the caller to read from text.
    script.then(chooseFile(path)).then(answerMessage(caption, text));
    app.main().action(ToolButton::Open)->trigger();
    return script.done() && script.unexpected().isEmpty();
}

bool saveThroughWindow(StartedApp& app, const QString& path, QString* text)
{
    // Takes the caption because answerMessage() writes through its pointer, and is declared before
    // the script so that it outlives it. Only the text is handed on to the caller.
    QString caption;
    ModalScript script;
    script.then(chooseFile(path)).then(answerMessage(&caption, text));
    app.main().action(ToolButton::Save)->trigger();
    return script.done() && script.unexpected().isEmpty();
}

// Presses one of the standard buttons of a box the file dialog itself asks.
ModalScript::Step pressStandard(QMessageBox::StandardButton which)
{
    return [which](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // The button is found by its role, so its translated label does not matter. Any other
        // window is rejected, which closes it and keeps the modal loop from waiting for an answer
        // that will not come.
        if (box && box->button(which))
            box->button(which)->click();
        else
            rejectWindow(modal);
    };
}

QStringList savedFiles(StartedApp& app)
{
    // A folder that does not exist lists as empty too, so an empty result does not tell whether
    // Save was created.
    return QDir(app.file(QStringLiteral("Save"))).entryList(QDir::Files);
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Every test starts its own app, so no game carries over from one to the
// next.
class TestFMainSaveGame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the tests. Test mode moves Qt's standard paths away from the user's own
        // data, and a fixed default locale keeps the results independent of the machine's
        // settings.
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }

    // The file holds the records of the game on screen, byte for byte, and
    // the player hears of the success; the game runs on afterwards.
    void saveWritesTheRecords()
    {
        StartedApp app;
        QVERIFY(app.ok());
        app.header().Szint = 0;
        QVERIFY(app.startGame(5, 5, 10, 2, QStringLiteral("Vendég"), 20));
        app.shapeBoard({"1.2.3", ".4.5.", "6.7.8", ".9.0.", "12..3"});
        setTalon(app, {7, 2});
        app.tick(47); // charged at 20 and 40
        QCOMPARE(app.flow().game().score(), -10);

        const QString path = app.file(QStringLiteral("Save/vendeg.mrd"));
        QString folder, proposed, boxText;
        bool saveMode = false;
        ModalScript script;
        // The first step looks at the dialog before it picks the path, since picking a file
        // replaces the proposed name. Checks on the dialog's values wait until after the trigger;
        // the paused state can only be seen while the box is up, so it is checked inside its step.
        script
            .then(inspectThen(
                [&](QWidget* modal) {
                    auto* dialog = qobject_cast<QFileDialog*>(modal);
                    QVERIFY(dialog);
                    saveMode = dialog->acceptMode() == QFileDialog::AcceptSave;
                    folder = dialog->directory().absolutePath();
                    // Qt's own dialog gives its name field this object name. If the field is not
                    // found, proposed stays empty and the pattern check below fails.
                    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        proposed = name->text();
                },
                chooseFile(path)))
            .then(inspectThen(
                [&](QWidget* modal) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    QVERIFY(box);
                    boxText = box->text();
                    // The game stays paused while the player reads the message.
                    QCOMPARE(app.flow().state(), GameState::Paused);
                },
                clickButton(QStringLiteral("OK"))));
        app.main().action(ToolButton::Save)->trigger();
        QVERIFY(script.done());
        QVERIFY(script.unexpected().isEmpty());

        QVERIFY(saveMode);
        QCOMPARE(folder, QDir(app.file(QStringLiteral("Save"))).absolutePath());
        // The proposal is the player's name, an underscore, eight digits, a hyphen and four
        // digits. Only their form is checked, as the digits are not known to the test.
        QVERIFY2(QRegularExpression(QStringLiteral("^Vendég_\\d{8}-\\d{4}\\.mrd$")).match(proposed).hasMatch(),
                 qPrintable(proposed));
        QCOMPARE(boxText, kSavedText);
        QCOMPARE(app.flow().state(), GameState::Running);
        QVERIFY(app.flow().clockActive());

        // The score and seconds follow from the 47 ticks above: two charges of -5 make -10. The
        // other settings are the app's defaults together with the arguments given to startGame().
        const HeaderFields expected{
            0, 0, 5, 5, 10, 2, 20, kDefaultPontEl, -5, -10, -50, -100, QByteArray("Vend\xE9g"), -10, 47};
        const std::vector<std::int32_t> cells{1,  -1, 2,  -1, 3,  -1, 4,  -1, 5, -1, 6,  -1, 7,
                                              -1, 8,  -1, 9,  -1, 0,  -1, 1,  2, -1, -1, 3};
        const QByteArray want = savedFile(expected, cells, {7, 2});
        // Checks the builder itself first: 1 header, 25 cells and 2 talon digits make 28 records,
        // 3360 bytes.
        QCOMPARE(want.size(), kRecord * (1 + 25 + 2));
        const QByteArray got = readFile(path);
        QCOMPARE(got.size(), want.size());
        // Goes record by record so that a failure prints the number and bytes of the one that
        // differs: 0 is the header, 1 to 25 the cells, 26 and 27 the talon. The 6 is the length of
        // "Vendég" in bytes.
        for (qsizetype r = 0; r < want.size(); r += kRecord)
            QVERIFY2(meaningful(got.mid(r, kRecord), 6) == meaningful(want.mid(r, kRecord), 6),
                     qPrintable(QStringLiteral("record %1: %2")
                                    .arg(r / kRecord)
                                    .arg(QString::fromLatin1(meaningful(got.mid(r, kRecord), 6).toHex(' ')))));
    }

    // Cancelling either dialog changes nothing at all, the header included,
    // and a running game runs on.
    void cancelChangesNothing_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("state"); // 0 no game, 1 running, 2 paused
        QTest::newRow("save, running") << true << 1;
        QTest::newRow("save, paused") << true << 2;
        QTest::newRow("open, no game") << false << 0;
        QTest::newRow("open, running") << false << 1;
        QTest::newRow("open, paused") << false << 2;
    }

    void cancelChangesNothing()
    {
        QFETCH(bool, save);
        QFETCH(int, state);
        StartedApp app;
        QVERIFY(app.ok());
        if (state > 0)
            QVERIFY(startKnownGame(app, state == 2));
        const Shown before = Shown::of(app);

        bool rightDialog = false;
        GameState during = GameState::NoGame;
        ModalScript script;
        script.then(inspectThen(
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                rightDialog =
                    dialog && dialog->acceptMode() == (save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
                // Taken while the dialog is open, because a running game is running again by the
                // time the trigger returns and the pause would no longer show.
                during = app.flow().state();
            },
            rejectModal()));
        (save ? app.main().action(ToolButton::Save) : app.main().action(ToolButton::Open))->trigger();
        QVERIFY(script.done());
        QVERIFY(script.unexpected().isEmpty());
        QVERIFY(rightDialog);
        // A running game waits while the dialog is open.
        QCOMPARE(during, state == 0 ? GameState::NoGame : GameState::Paused);
        verifyShown(app, before);
        QVERIFY(savedFiles(app).isEmpty());

        if (state == 1) {
            // An equal clockActive() shows only the flag; one tick shows that the seconds really
            // count on from where they stood.
            app.tick();
            QCOMPARE(app.flow().elapsedSeconds(), before.seconds + 1);
        }
    }

    // An existing file is replaced only when the player agrees; refusing
    // leaves it whole and the dialog open.
    void overwriteAsksFirst()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(startKnownGame(app, false));
        const QString path = app.file(QStringLiteral("Save/regi.mrd"));
        const QByteArray old = tothFile();
        writeFile(path, old);

        {
            ModalScript script;
            // Three windows are expected: the file dialog, its question, and the file dialog
            // again, which is then cancelled. The inner scope destroys this script before the
            // second one is set up.
            script.then(chooseFile(path)).then(pressStandard(QMessageBox::No)).then(rejectModal());
            app.main().action(ToolButton::Save)->trigger();
            QVERIFY(script.done());
            QVERIFY(script.unexpected().isEmpty());
            QCOMPARE(script.seen().size(), 3);
            // The third window has to be the file dialog, which shows that refusing leads back to
            // it and does not end the command.
            QVERIFY(script.seen().at(2).className.contains(QLatin1String("QFileDialog")));
        }
        QCOMPARE(readFile(path), old);
        QCOMPARE(app.flow().state(), GameState::Running);

        QString caption, text;
        ModalScript script;
        script.then(chooseFile(path)).then(pressStandard(QMessageBox::Yes)).then(answerMessage(&caption, &text));
        app.main().action(ToolButton::Save)->trigger();
        QVERIFY(script.done());
        QVERIFY(script.unexpected().isEmpty());
        QCOMPARE(text, kSavedText);
        const QByteArray now = readFile(path);
        // The new game has 1 + 36 + 3 = 40 records, 4800 bytes, against 3360 in the old file, so
        // the size alone tells which game is there.
        QCOMPARE(now.size(), kRecord * (1 + 36 + 3));
        // Records 1 to 36 are the cells, so 37 is the first of the talon and its value lies at 37
        // * 120 + 8 = 4448. startKnownGame() put 3 there.
        QCOMPARE(now.mid(kRecord * 37 + 8, 4), le32(3)); // the talon head of this game
    }

    // Opened again after a restart, a game saved at 125 s with a time unit
    // of 20 is charged next when the clock reaches 140, not 145.
    void clockCountsOnFromTheSavedSeconds()
    {
        // Held by pointer and not reset as a whole: its windows go away below, but the object
        // itself is still asked for the folder in which the second app starts.
        auto first = std::make_unique<StartedApp>();
        QVERIFY(first->ok());
        QVERIFY(first->startGame(5, 5, 10, 2, QStringLiteral("Tóth"), 20));
        first->tick(125);
        QCOMPARE(first->flow().game().score(), -30);
        const QString path = first->file(QStringLiteral("Save/ora.mrd"));
        QString text;
        QVERIFY(saveThroughWindow(*first, path, &text));
        QCOMPARE(text, kSavedText);
        // The seconds are the header's last field, at 116, and the saved value is the full 125,
        // not a multiple of the time unit.
        QCOMPARE(readFile(path).mid(116, 4), le32(125));

        // The first run is dropped without a close, as a crash ends it; the
        // game lives on in the save, so its resume file goes too.
        first->windows.reset();
        QVERIFY(removeResumeFile(first->folder()));
        StartedApp app(first->folder());
        QVERIFY(app.ok());
        QString caption;
        QVERIFY(openThroughWindow(app, path, &caption, &text));
        QCOMPARE(text, kLoadedText);
        QCOMPARE(app.flow().state(), GameState::Running);
        QVERIFY(app.flow().clockActive());
        QCOMPARE(child<QLineEdit>(app.main(), "eIdo")->text(), QStringLiteral("0:02:05"));

        for (int second = 126; second <= 160; ++second) {
            app.tick();
            QCOMPARE(app.flow().elapsedSeconds(), second);
            // Charges fall on multiples of 20 of the whole playing time. From -30 at 125 s the
            // score goes to -35 at 140 and -40 at 160; counting afresh from the load would still
            // give -30 at 140. Checking each second also catches a charge that comes early or
            // twice.
            const std::int32_t expected = second < 140 ? -30 : (second < 160 ? -35 : -40);
            QCOMPARE(app.flow().game().score(), expected);
            QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), TfrmMain::scoreText(expected));
        }
        QCOMPARE(child<QLineEdit>(app.main(), "eIdo")->text(), QStringLiteral("0:02:40"));
    }

    // The loaded game runs, unless the window was paused before the command:
    // then it waits behind the pause label until the player resumes it.
    void openWhere_data()
    {
        QTest::addColumn<int>("state"); // 0 no game, 1 running, 2 paused
        // A GameState can be a column type because of the metatype declaration at the top, which
        // lets QTest store it in a QVariant.
        QTest::addColumn<GameState>("after");
        QTest::newRow("no game") << 0 << GameState::Running;
        QTest::newRow("running") << 1 << GameState::Running;
        QTest::newRow("paused") << 2 << GameState::Paused;
    }

    void openWhere()
    {
        QFETCH(int, state);
        QFETCH(GameState, after);
        StartedApp app;
        QVERIFY(app.ok());
        if (state > 0)
            QVERIFY(startKnownGame(app, state == 2));
        const QString path = app.file(QStringLiteral("Save/toth.mrd"));
        writeFile(path, tothFile());

        QString caption, text;
        QVERIFY(openThroughWindow(app, path, &caption, &text));
        QCOMPARE(text, kLoadedText);
        TfrmMain& w = app.main();
        QCOMPARE(app.flow().state(), after);
        QCOMPARE(child<QLineEdit>(w, "eNev")->text(), QStringLiteral("Tóth"));
        QCOMPARE(child<QLineEdit>(w, "eIdo")->text(), QStringLiteral("0:02:05"));
        QCOMPARE(child<QLineEdit>(w, "ePontok")->text(), TfrmMain::scoreText(-30));
        QVERIFY(child<QLineEdit>(w, "eNev")->isVisible() && child<QLineEdit>(w, "eIdo")->isVisible() &&
                child<QLineEdit>(w, "ePontok")->isVisible());
        QVERIFY(w.action(ToolButton::Pause)->isEnabled() && w.action(ToolButton::Save)->isEnabled() &&
                w.action(ToolButton::Stop)->isEnabled());
        QVERIFY(!w.action(ToolButton::Setup)->isEnabled());

        // The paused case checks its own state first, then resumes, so that the checks after this
        // block hold for all three rows.
        if (after == GameState::Paused) {
            QVERIFY(child<QLabel>(w, "lSzunet")->isVisible());
            QVERIFY(!child<BoardPanel>(w, "pTabla")->isVisible());
            QVERIFY(!child<TalonPanel>(w, "pTalon")->isVisible());
            QVERIFY(!w.action(ToolButton::Hint)->isEnabled());
            QVERIFY(!app.flow().clockActive());
            QCOMPARE(w.action(ToolButton::Pause)->toolTip(), QStringLiteral("Játék folytatása... (P)"));
            // A tick while paused must leave the loaded 125 s alone.
            app.tick();
            QCOMPARE(app.flow().elapsedSeconds(), 125);
            w.action(ToolButton::Pause)->trigger();
            QCOMPARE(app.flow().state(), GameState::Running);
        }
        QVERIFY(!child<QLabel>(w, "lSzunet")->isVisible());
        QVERIFY(child<BoardPanel>(w, "pTabla")->isVisible() && child<TalonPanel>(w, "pTalon")->isVisible());
        QVERIFY(w.action(ToolButton::Hint)->isEnabled());
        QVERIFY(app.flow().clockActive());
        QCOMPARE(w.action(ToolButton::Pause)->toolTip(), QStringLiteral("Játék szüneteltetése... (P)"));

        QCOMPARE(app.board().values(), kTothCells);
        QCOMPARE(panelCells(app), kTothCells);
        QCOMPARE(app.boardPanel().columns(), 5);
        QCOMPARE(app.boardPanel().rows(), 5);
        QCOMPARE(talonDigits(app), kTothTalon);
        QCOMPARE(panelTalon(app), kTothTalon);
        // The head frame is drawn by the window and is not stored in the file, so loading has to
        // put it back on the first tile.
        QVERIFY(app.talonPanel().tile(0).picture.hasHeadFrame());
        QCOMPARE(app.header().Tipus, 2);
        QCOMPARE(app.header().Szint, 0);
        QCOMPARE(app.header().Talon, 2);
        QCOMPARE(app.header().IdoEgyseg, 20);
    }

    // A file that is not a whole saved game is refused in a "Hiba" box and
    // the game on screen stays exactly as it was, paused or running.
    void damagedFileRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("paused");
        const QByteArray good = tothFile();
        // Eight lines of 44 bytes make 352, longer than one record but no multiple of 120, and the
        // first byte is a letter, not kind 0.
        const QByteArray text = QByteArray("Ez nem egy mentett j\xE1t\xE9k, csak egy sz\xF6veg.\r\n").repeated(8);
        QByteArray cellFirst = good;
        // Turns the header's kind 0 into the cell kind while the length and all other bytes stay
        // valid, so only the kind can give the file away.
        cellFirst[0] = 1;
        // The last two rows keep the right length and put 10 into a value field, one above the
        // largest digit of base 10. Offset 120 + 8 is the first cell's value and 26 * 120 + 8 the
        // first talon digit's. "header only" lacks all 27 body records, and the cut one leaves 110
        // bytes of the last.
        const struct {
            const char* name;
            QByteArray bytes;
        } damaged[] = {
            {"header only", good.left(kRecord)},
            {"cut inside the last talon record", good.left(good.size() - 10)},
            {"a text file, not a saved game", text},
            {"first record a cell record", cellFirst},
            {"cell digit beyond the base", put32(good, kRecord + 8, 10)},
            {"talon digit beyond the base", put32(good, 26 * kRecord + 8, 10)},
        };
        // Each kind of damage is tried on a running and on a paused game, which makes twelve rows.
        for (const auto& d : damaged) {
            QTest::addRow("%s, running", d.name) << d.bytes << false;
            QTest::addRow("%s, paused", d.name) << d.bytes << true;
        }
    }

    void damagedFileRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, paused);
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(startKnownGame(app, paused));
        const QString path = app.file(QStringLiteral("Save/serult.mrd"));
        writeFile(path, bytes);
        // Taken after the file is written and before the command, so any difference found later
        // comes from the refused load.
        const Shown before = Shown::of(app);

        QString caption, text;
        QVERIFY(openThroughWindow(app, path, &caption, &text));
        QCOMPARE(caption, QStringLiteral("Hiba"));
        QVERIFY2(text.startsWith(kLoadFailed), qPrintable(text));
        verifyShown(app, before);
        // Refusing must leave the file alone as well as the game.
        QCOMPARE(readFile(path), bytes);

        if (!paused) {
            app.tick();
            QCOMPARE(app.flow().elapsedSeconds(), before.seconds + 1);
        }
    }

    // Saved, the program closed and started again in its folder, opened: the
    // board, talon, score, seconds, name and every setting are back.
    void roundTripAfterRestart()
    {
        auto first = std::make_unique<StartedApp>();
        QVERIFY(first->ok());
        // The settings differ from those of a fresh app, so a value that was not loaded cannot
        // pass by matching a default. The board has 6 columns and 5 rows, which would also expose
        // the two being swapped.
        first->setGame(6, 5, 7, 3, 4, 30);
        GameHeader& h = first->header();
        h.Szint = 0;
        h.PontEl[2] = 25;
        h.PontKirak = -15;
        h.SugoHiba = -20;
        // 22 letters, 9 of them accented, among them ő and ű, which Latin-1 does not have. In
        // UTF-8 the name would take 31 bytes, one more than its field holds; in Windows-1250 it
        // takes 22.
        const QString name = QStringLiteral("Árvíztűrő Tükörfúrógép");
        QVERIFY(first->startConfiguredGame(name));
        first->shapeBoard({"6.5.4.", ".3.2.1", "0.....", "....12", "3456.."});
        setTalon(*first, {1, 6, 0});
        first->tick(61); // charged at 30 and 60
        QCOMPARE(first->flow().game().score(), -10);

        const QString path = first->file(QStringLiteral("Save/korabbi.mrd"));
        QString text;
        QVERIFY(saveThroughWindow(*first, path, &text));
        QCOMPARE(text, kSavedText);
        // Taken after the save, when the header holds the name, score and seconds that went into
        // the file; the comparison after loading covers the header too.
        const Shown saved = Shown::of(*first);
        QCOMPARE(saved.header.Nev.size(), std::size_t(22));
        QCOMPARE(saved.header.Pont, -10);
        QCOMPARE(saved.header.IdoMp, 61);

        // The first run is dropped without a close, as a crash ends it; the
        // game lives on in the save, so its resume file goes too.
        first->windows.reset();
        QVERIFY(removeResumeFile(first->folder()));
        StartedApp app(first->folder());
        QVERIFY(app.ok());
        // Nothing of the earlier game lingers: this run began with the defaults.
        QVERIFY(!(app.header() == saved.header));
        QCOMPARE(app.flow().state(), GameState::NoGame);

        QString caption;
        QVERIFY(openThroughWindow(app, path, &caption, &text));
        QCOMPARE(text, kLoadedText);
        // The state matches as well: the first game ran on after its save, and a game opened where
        // none was on runs at once.
        verifyShown(app, saved);
        QCOMPARE(child<QLineEdit>(app.main(), "eNev")->text(), name);
        QCOMPARE(child<QLineEdit>(app.main(), "eIdo")->text(), QStringLiteral("0:01:01"));
        QCOMPARE(child<QLineEdit>(app.main(), "ePontok")->text(), TfrmMain::scoreText(-10));
        QCOMPARE(app.boardPanel().columns(), 6);
        QCOMPARE(app.boardPanel().rows(), 5);
        QCOMPARE(app.header().Tipus, 4);
        QCOMPARE(app.header().Szamjegy, 7);
        // pontEl() counts from 1 while the array counts from 0, so pontEl(3) is the PontEl[2] set
        // above, whose default is 20.
        QCOMPARE(app.header().pontEl(3), 25);
        QCOMPARE(app.header().PontKirak, -15);
        QCOMPARE(app.header().SugoHiba, -20);
        QCOMPARE(readFile(path).size(), kRecord * (1 + 30 + 3));
    }

    // The game kept for a restart lies in the Save folder beside the
    // player's saves, but the open dialog lists only the saves.
    void openDialogLeavesTheResumeFileOut()
    {
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(5, 5, 10, 2, QStringLiteral("Vendég")));
        app.main().action(ToolButton::Pause)->trigger();
        // Has the resume file written now, so that it is surely in the folder when the dialog
        // lists it; the next line checks that it is.
        app.flow().flushResume();
        QVERIFY(resumeFileExists(app.folder()));
        QVERIFY(writeSavedGame(app.file(QStringLiteral("Save/sajat.mrd")), app.flow().currentGame()));

        QStringList listed;
        ModalScript script;
        script.then([&](QWidget* modal) {
            // Qt's own dialog gives its file list this object name. Without the view, listed stays
            // empty and the check for the save fails, while the dialog is still closed.
            auto* view = modal->findChild<QListView*>(QStringLiteral("listView"));
            if (view) {
                // The folder is read in the background; the save shows once it is read.
                waitUntil([&] {
                    // The condition is tried repeatedly, so the list is emptied each time;
                    // otherwise names from earlier tries would pile up.
                    listed.clear();
                    const QModelIndex root = view->rootIndex();
                    for (int row = 0; row < view->model()->rowCount(root); ++row)
                        listed << view->model()->index(row, 0, root).data().toString();
                    return listed.contains(QStringLiteral("sajat.mrd"));
                });
            }
            rejectWindow(modal);
        });
        app.main().action(ToolButton::Open)->trigger();
        QVERIFY(waitUntil([&] { return script.done(); }));
        // The save has to be found first: a list that was still empty would pass the check for the
        // missing resume file without proving anything.
        QVERIFY2(listed.contains(QStringLiteral("sajat.mrd")), qPrintable(listed.join(QLatin1Char(' '))));
        const QString resumeName = QFileInfo(resumeFilePath(app.folder())).fileName();
        QVERIFY2(!listed.contains(resumeName), qPrintable(listed.join(QLatin1Char(' '))));
        QVERIFY(script.unexpected().isEmpty());
    }
};

// Supplies main() with the application object that the widgets need. The .moc file has to be
// included below, because a class with Q_OBJECT declared in a .cpp file gets its meta-object code
// from there.
QTEST_MAIN(TestFMainSaveGame)
#include "test_fmain_savegame.moc"
