// SPDX-License-Identifier: GPL-3.0-or-later
// The save and open commands: proposed name, bytes written, loading, refusing damaged files.
#include "tests/support/flow_bed.h"

#include "files/saved_game.h"
#include "files/settings_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <cstring>
#include <limits>

using namespace mirelda;
using namespace mirelda::test;

Q_DECLARE_METATYPE(mirelda::GameState)

namespace {

const QString kSaved = QStringLiteral("A mentés sikerült!");
const QString kLoaded = QStringLiteral("A betöltés sikerült!");

// ---- saved-game bytes built by hand, field by field ---------------------------

void putLe32(QByteArray& bytes, qsizetype at, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((u >> (8 * i)) & 0xFFu);
}

QByteArray headerBody(const GameHeader& h)
{
    QByteArray body(116, '\0');
    const std::int32_t settings[] = {h.Tipus,     h.Szint,     h.Oszlop,      h.Sor,       h.Szamjegy,
                                     h.Talon,     h.IdoEgyseg, h.PontEl[0],   h.PontEl[1], h.PontEl[2],
                                     h.PontEl[3], h.PontEl[4], h.PontEl[5],   h.PontEl[6], h.PontEl[7],
                                     h.PontIdo,   h.PontKirak, h.PontNemKell, h.SugoHiba};
    for (int i = 0; i < 19; ++i)
        putLe32(body, 4 * i, settings[i]);
    body[76] = static_cast<char>(h.Nev.size());
    std::memcpy(body.data() + 77, h.Nev.data(), h.Nev.size());
    putLe32(body, 108, h.Pont);
    putLe32(body, 112, h.IdoMp);
    return body;
}

// Header record, then cell and talon records that repeat its bytes 12..119.
QByteArray savedFileBytes(const GameHeader& h, const std::vector<std::int32_t>& cells, const std::vector<int>& talon)
{
    QByteArray head(120, '\0');
    head.replace(4, 116, headerBody(h));
    QByteArray out = head;
    const auto add = [&](char kind, int position, std::int32_t value) {
        QByteArray r = head;
        r[0] = kind;
        putLe32(r, 4, position);
        putLe32(r, 8, value);
        out += r;
    };
    for (std::size_t i = 0; i < cells.size(); ++i)
        add(1, static_cast<int>(i), cells[i]);
    for (std::size_t i = 0; i < talon.size(); ++i)
        add(2, static_cast<int>(i), talon[i]);
    return out;
}

// The three filler bytes of every record carry no meaning.
QByteArray withoutFillers(QByteArray bytes)
{
    for (qsizetype r = 0; r + 120 <= bytes.size(); r += 120)
        for (int i = 1; i <= 3; ++i)
            bytes[r + i] = '\0';
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

std::string nev(const char* cp1250)
{
    return std::string(cp1250);
}

const std::vector<std::int32_t> kFileCells{
    1,  -1, 2,  -1, 3,  //
    -1, 4,  -1, 5,  -1, //
    6,  -1, 7,  -1, 8,  //
    -1, 9,  -1, 0,  -1, //
    1,  2,  -1, -1, 3,
};

// A loadable 5 x 5 game of "Tóth" at 125 s and -30 points, time unit 20.
GameHeader fileHeader()
{
    GameHeader h = smallHeader(20);
    h.Tipus = 2;
    h.Nev = nev("T\xF3th");
    h.Pont = -30;
    h.IdoMp = 125;
    return h;
}

QByteArray validFile()
{
    return savedFileBytes(fileHeader(), kFileCells, {7, 2});
}

// Everything a failed load must leave as it was.
struct Snapshot {
    GameState state;
    GameHeader header;
    std::vector<std::int32_t> cells;
    std::vector<int> talon;
    QString name;
    std::int32_t score;
    std::int32_t seconds;
    int boardsFreed;

    static Snapshot of(const FlowBed& bed)
    {
        return {bed.flow.state(),
                bed.flow.header(),
                bed.flow.game().board().values(),
                bed.flow.game().talon().digits(),
                bed.flow.playerName(),
                bed.flow.game().score(),
                bed.flow.elapsedSeconds(),
                bed.view.boardsFreed};
    }
};

void verifyUnchanged(const FlowBed& bed, const Snapshot& s)
{
    const Snapshot now = Snapshot::of(bed);
    QCOMPARE(now.state, s.state);
    QCOMPARE(now.header, s.header);
    QCOMPARE(now.cells, s.cells);
    QCOMPARE(now.talon, s.talon);
    QCOMPARE(now.name, s.name);
    QCOMPARE(now.score, s.score);
    QCOMPARE(now.seconds, s.seconds);
    QCOMPARE(now.boardsFreed, s.boardsFreed);
}

// A running game with a board unlike the one in validFile().
void startKnownGame(FlowBed& bed)
{
    bed.startGame(QStringLiteral("Béla"));
    bed.setBoard({"9....", ".8...", "..7..", "...6.", "....5"});
    bed.setTalon({3, 4});
    bed.tick(3);
    bed.flow.game().AddPoints(-40);
}

void open(FlowBed& bed, const QString& path)
{
    bed.ui.openAnswers.push_back(path);
    bed.flow.tbOpenClick();
}

} // namespace

class TestSaveGameFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }

    // ---- save ----------------------------------------------------------------

    void proposedFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Vendeg";
        QTest::newRow("accents and a space") << "Kiss Béla";
        QTest::newRow("a name that climbs out") << "../../x";
        QTest::newRow("separators") << "a/b\\c:d";
    }
    void proposedFileName()
    {
        QFETCH(QString, name);
        FlowBed bed;
        bed.startGame(name);
        const QString folder = bed.path(QStringLiteral("Save"));
        QVERIFY(!QFileInfo::exists(folder));
        const QString before = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd-HHmm"));
        bed.ui.saveAnswers.push_back(QString());
        bed.flow.tbSaveClick();
        const QString after = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd-HHmm"));

        QVERIFY(QFileInfo(folder).isDir()); // made for the dialog
        QCOMPARE(bed.ui.lastSaveFolder, folder);
        const QString proposed = bed.ui.lastProposed;
        const QString stem = safeFileNamePart(name);
        QVERIFY2(proposed == QDir(folder).filePath(stem + u'_' + before + QStringLiteral(".mrd")) ||
                     proposed == QDir(folder).filePath(stem + u'_' + after + QStringLiteral(".mrd")),
                 qPrintable(proposed));
        QVERIFY(QRegularExpression(QStringLiteral("_\\d{8}-\\d{4}\\.mrd$")).match(proposed).hasMatch());
        QCOMPARE(QFileInfo(proposed).absolutePath(), folder);
        QVERIFY(!proposed.contains(u'\\'));
    }

    void plainNameKeptInTheProposal()
    {
        FlowBed bed;
        bed.startGame(QStringLiteral("Vendeg"));
        bed.ui.saveAnswers.push_back(QString());
        bed.flow.tbSaveClick();
        QVERIFY(QFileInfo(bed.ui.lastProposed).fileName().startsWith(QStringLiteral("Vendeg_")));
    }

    void savedBytesAreExact()
    {
        FlowBed bed(20);
        bed.startGame(QStringLiteral("Béla"));
        bed.setBoard({"1.2.3", ".4.5.", "6.7.8", ".9.0.", "12..3"});
        bed.setTalon({7, 2});
        bed.tick(3);
        bed.flow.game().AddPoints(-30);
        const QString path = bed.path(QStringLiteral("Save/game.mrd"));
        GameState atDialog = GameState::NoGame;
        bed.ui.onModal = [&](const QString& line) {
            if (line == QLatin1String("askSaveFileName"))
                atDialog = bed.flow.state();
        };
        bed.ui.saveAnswers.push_back(path);
        bed.ui.clearLog();
        bed.flow.tbSaveClick();

        GameHeader expected = smallHeader(20);
        expected.Nev = nev("B\xE9la");
        expected.Pont = -30;
        expected.IdoMp = 3;
        const QByteArray bytes = readFile(path);
        QCOMPARE(bytes.size(), 120 * (1 + 25 + 2));
        QCOMPARE(withoutFillers(bytes), savedFileBytes(expected, kFileCells, {7, 2}));

        // The live header took the name, score and seconds of the save.
        QCOMPARE(bed.flow.header(), expected);
        QCOMPARE(atDialog, GameState::Paused);
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Plain);
        QCOMPARE(bed.ui.messages[0].text, kSaved);
        QCOMPARE(bed.ui.messages[0].buttons, MessageButtons::Ok);
        verifyStateDisplay(bed, GameState::Running);
    }

    void savedFileLength_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("talon");
        QTest::addColumn<int>("records");
        QTest::newRow("5 x 5, talon 1") << 5 << 1 << 27;
        QTest::newRow("25 x 25, talon 5") << 25 << 5 << 631;
    }
    void savedFileLength()
    {
        QFETCH(int, size);
        QFETCH(int, talon);
        QFETCH(int, records);
        FlowBed bed;
        bed.flow.header().Oszlop = size;
        bed.flow.header().Sor = size;
        bed.flow.header().Talon = talon;
        bed.startGame();
        const QString path = bed.path(QStringLiteral("game.mrd"));
        bed.ui.saveAnswers.push_back(path);
        bed.flow.tbSaveClick();
        QCOMPARE(QFileInfo(path).size(), qint64(records) * 120);
    }

    void saveCancelled_data()
    {
        QTest::addColumn<bool>("pausedFirst");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void saveCancelled()
    {
        QFETCH(bool, pausedFirst);
        FlowBed bed(20);
        startKnownGame(bed);
        if (pausedFirst)
            bed.flow.tbPauseClick();
        const GameHeader header = bed.flow.header();
        bed.ui.clearLog();
        bed.ui.saveAnswers.push_back(QString());
        bed.flow.tbSaveClick();
        QCOMPARE(bed.flow.header(), header);
        QVERIFY(bed.ui.messages.isEmpty());
        verifyStateDisplay(bed, pausedFirst ? GameState::Paused : GameState::Running);
        QCOMPARE(bed.ui.count(QStringLiteral("relayout")), pausedFirst ? 0 : 1);
    }

    // A write that fails is reported once; a game the command paused stays paused.
    void saveFailure_data()
    {
        QTest::addColumn<bool>("pausedFirst");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void saveFailure()
    {
        QFETCH(bool, pausedFirst);
        FlowBed bed(20);
        startKnownGame(bed);
        if (pausedFirst)
            bed.flow.tbPauseClick();
        QVERIFY(QDir(bed.dir.path()).mkdir(QStringLiteral("taken.mrd")));
        bed.ui.clearLog();
        bed.ui.saveAnswers.push_back(bed.path(QStringLiteral("taken.mrd")));
        bed.flow.tbSaveClick();
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Error);
        QCOMPARE(bed.ui.messages[0].buttons, MessageButtons::Ok);
        QVERIFY(!bed.ui.messages[0].text.isEmpty());
        verifyStateDisplay(bed, GameState::Paused);
        QVERIFY(QFileInfo(bed.path(QStringLiteral("taken.mrd"))).isDir());
    }

    // ---- open ----------------------------------------------------------------

    void openCancelled_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("no game") << "no game";
        QTest::newRow("running") << "running";
        QTest::newRow("paused") << "paused";
    }
    void openCancelled()
    {
        QFETCH(QString, scenario);
        FlowBed bed(20);
        if (scenario != QLatin1String("no game"))
            startKnownGame(bed);
        if (scenario == QLatin1String("paused"))
            bed.flow.tbPauseClick();
        const Snapshot before = Snapshot::of(bed);
        GameState atDialog = GameState::Running;
        bed.ui.onModal = [&](const QString&) { atDialog = bed.flow.state(); };
        bed.ui.clearLog();
        open(bed, QString());
        QCOMPARE(bed.ui.lastOpenFolder, bed.path(QStringLiteral("Save")));
        QVERIFY(QFileInfo(bed.path(QStringLiteral("Save"))).isDir());
        QCOMPARE(atDialog, before.state == GameState::NoGame ? GameState::NoGame : GameState::Paused);
        QVERIFY(bed.ui.messages.isEmpty());
        verifyUnchanged(bed, before);
        verifyStateDisplay(bed, before.state);
    }

    // A game saved at 125 s with unit 20 charges its next penalty at 140 s.
    void savedGameLoadsBackAndCountsOn()
    {
        FlowBed bed(20);
        bed.startGame(QStringLiteral("Kiss Béla"));
        bed.setBoard({"1.2.3", ".4.5.", "6.7.8", ".9.0.", "12..3"});
        bed.setTalon({7, 2});
        bed.tick(125);
        QCOMPARE(bed.flow.game().score(), -30);
        const QString path = bed.path(QStringLiteral("Save/r.mrd"));
        bed.ui.saveAnswers.push_back(path);
        bed.flow.tbSaveClick();
        const GameHeader saved = bed.flow.header();

        // Another game of other settings is running when the file is opened.
        bed.ui.questionAnswers.push_back(true);
        bed.flow.tbStopClick();
        bed.flow.header().Oszlop = 7;
        bed.flow.header().Sor = 6;
        bed.flow.header().Szamjegy = 5;
        bed.flow.header().Talon = 4;
        bed.flow.header().IdoEgyseg = 0;
        bed.startGame(QStringLiteral("Másik"));
        QCOMPARE(bed.flow.game().board().cellCount(), 42);

        GameState atMessage = GameState::Running;
        bool clockAtMessage = true;
        bed.ui.onModal = [&](const QString& line) {
            if (line.startsWith(QStringLiteral("message"))) {
                atMessage = bed.flow.state();
                clockAtMessage = bed.flow.clockActive();
            }
        };
        bed.ui.clearLog();
        open(bed, path);

        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Plain);
        QCOMPARE(bed.ui.messages[0].text, kLoaded);
        QCOMPARE(atMessage, GameState::Paused); // the command paused the running game
        QVERIFY(!clockAtMessage);
        QCOMPARE(bed.flow.header(), saved);
        QCOMPARE(bed.flow.playerName(), QStringLiteral("Kiss Béla"));
        QCOMPARE(bed.ui.nameText, QStringLiteral("Kiss Béla"));
        QCOMPARE(bed.flow.game().score(), -30);
        QCOMPARE(bed.view.shownScore, -30);
        QCOMPARE(bed.flow.elapsedSeconds(), 125);
        QCOMPARE(bed.ui.timeText, QStringLiteral("0:02:05"));
        QCOMPARE(bed.flow.game().board().columns(), 5);
        QCOMPARE(bed.flow.game().board().values(), kFileCells);
        QCOMPARE(bed.flow.game().talon().digits(), (std::vector<int>{7, 2}));
        QVERIFY(!bed.flow.game().busy());
        verifyStateDisplay(bed, GameState::Running);

        bed.tick(14);
        QCOMPARE(bed.flow.game().score(), -30);
        bed.tick(1);
        QCOMPARE(bed.flow.game().score(), -35);
        QCOMPARE(bed.ui.timeText, QStringLiteral("0:02:20"));

        // The loaded game plays on: its board takes moves.
        bed.setTalon({1, 0});
        bed.flow.playCell(1); // neighbours 1, 2 and 4 sum to 7: no match
        QCOMPARE(bed.flow.game().board().values()[1], 1);
    }

    void loadedFileUnchanged()
    {
        FlowBed bed;
        const QString path = bed.path(QStringLiteral("g.mrd"));
        writeFile(path, validFile());
        open(bed, path);
        QCOMPARE(readFile(path), validFile());
    }

    void loadWhere_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<GameState>("after");
        QTest::newRow("no game") << "no game" << GameState::Running;
        QTest::newRow("after a stop") << "stopped" << GameState::Running;
        QTest::newRow("running") << "running" << GameState::Running;
        QTest::newRow("paused") << "paused" << GameState::Paused;
    }
    void loadWhere()
    {
        QFETCH(QString, scenario);
        QFETCH(GameState, after);
        FlowBed bed(0);
        if (scenario != QLatin1String("no game"))
            startKnownGame(bed);
        if (scenario == QLatin1String("paused"))
            bed.flow.tbPauseClick();
        if (scenario == QLatin1String("stopped")) {
            bed.ui.questionAnswers.push_back(true);
            bed.flow.tbStopClick();
        }
        const QString path = bed.path(QStringLiteral("g.mrd"));
        writeFile(path, validFile());
        bed.ui.clearLog();
        open(bed, path);
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].text, kLoaded);
        QCOMPARE(bed.flow.header(), fileHeader()); // its time unit 20 included
        verifyStateDisplay(bed, after);
        QCOMPARE(bed.flow.playerName(), QStringLiteral("Tóth"));
        QCOMPARE(bed.ui.timeText, QStringLiteral("0:02:05"));

        if (after == GameState::Paused) {
            QCOMPARE(bed.ui.count(QStringLiteral("relayout")), 0);
            bed.flow.tbPauseClick();
            verifyStateDisplay(bed, GameState::Running);
        }
        QVERIFY(bed.flow.clockActive());
        bed.tick(15);
        QCOMPARE(bed.flow.game().score(), -35);
    }

    void loadedLevelReachesTheSettingsFile()
    {
        FlowBed bed;
        GameHeader h = fileHeader();
        applyLevel(h, 3);
        const auto& preset = levelPreset(3);
        const std::vector<std::int32_t> cells(static_cast<std::size_t>(preset.Oszlop * preset.Sor), -1);
        std::vector<std::int32_t> board = cells;
        board[0] = 1;
        std::vector<int> talon(static_cast<std::size_t>(preset.Talon), 0);
        const QString path = bed.path(QStringLiteral("level3.mrd"));
        writeFile(path, savedFileBytes(h, board, talon));
        open(bed, path);
        QCOMPARE(bed.flow.header().Szint, 3);
        bed.flow.storeSettings();

        Settings settings{smallHeader(0), QString()};
        readSettings(bed.dir.path() + u'/', settings);
        const GameHeader& read = settings.header;
        QCOMPARE(read.Szint, 3);
        QCOMPARE(read.Oszlop, preset.Oszlop);
        QCOMPARE(read.Sor, preset.Sor);
        QCOMPARE(read.Szamjegy, preset.Szamjegy);
    }

    // Files a sound reader takes although they are not what the writer makes.
    void toleratedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("emptyCell"); // a cell that must come out empty, or -1
        QByteArray tail = validFile() + QByteArray(50, '\x05');
        QTest::newRow("trailing part of a record") << tail << -1;
        QByteArray unknown = validFile();
        QByteArray odd = unknown.mid(120, 120);
        odd[0] = 7;
        unknown.insert(240, odd);
        QTest::newRow("record of an unknown kind") << unknown << -1;
        QByteArray missing = validFile();
        missing.remove(120, 120); // the record of cell 0, which holds 1
        QTest::newRow("cell without a record") << missing << 0;
    }
    void toleratedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, emptyCell);
        FlowBed bed;
        const QString path = bed.path(QStringLiteral("g.mrd"));
        writeFile(path, bytes);
        open(bed, path);
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].text, kLoaded);
        std::vector<std::int32_t> expected = kFileCells;
        if (emptyCell >= 0)
            expected[static_cast<std::size_t>(emptyCell)] = -1;
        QCOMPARE(bed.flow.game().board().values(), expected);
        QCOMPARE(bed.flow.game().talon().digits(), (std::vector<int>{7, 2}));
    }

    // A file that is not loadable is refused whole, and nothing on screen changes.
    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = validFile();
        const qsizetype talonAt = 120 * 26;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("shorter than a record") << good.left(50);
        QTest::newRow("header only") << good.left(120);
        QTest::newRow("cut inside the last talon record") << good.left(good.size() - 10);
        QByteArray b = good;
        b[0] = 1;
        QTest::newRow("first record not a header") << b;
        b = good;
        b[120 * 3] = 0;
        QTest::newRow("second header") << b;
        b = good;
        putLe32(b, 120 + 8, 10);
        QTest::newRow("cell digit beyond the base") << b;
        b = good;
        putLe32(b, 120 + 8, -2);
        QTest::newRow("cell value below -1") << b;
        b = good;
        putLe32(b, talonAt + 120 + 8, 10);
        QTest::newRow("talon digit beyond the base") << b;
        b = good;
        putLe32(b, talonAt + 8, -1);
        QTest::newRow("empty talon tile") << b;
        b = good;
        putLe32(b, 120 + 4, 25);
        QTest::newRow("cell index outside the board") << b;
        b = good;
        putLe32(b, talonAt + 120 + 4, 0);
        QTest::newRow("talon position twice") << b;
        b = good;
        b.remove(talonAt, 120);
        b += good.mid(talonAt, 120);
        QTest::newRow("talon head after the others") << b;
        b = good;
        putLe32(b, 4 + 8, 26);
        QTest::newRow("26 columns") << b;
        b = good;
        putLe32(b, 4 + 16, 17);
        QTest::newRow("base 17") << b;
        b = good;
        putLe32(b, 4 + 20, 0);
        QTest::newRow("talon size 0") << b;
        b = good;
        putLe32(b, 4 + 0, 7);
        QTest::newRow("type 7") << b;
        b = good;
        putLe32(b, 4 + 4, -1);
        QTest::newRow("level -1") << b;
        b = good;
        b[4 + 76] = 31;
        QTest::newRow("name of 31") << b;
    }
    void damagedFile()
    {
        QFETCH(QByteArray, bytes);
        FlowBed bed(20);
        startKnownGame(bed);
        const QString path = bed.path(QStringLiteral("bad.mrd"));
        writeFile(path, bytes);
        const Snapshot before = Snapshot::of(bed);
        bed.ui.clearLog();
        open(bed, path);
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Error);
        QCOMPARE(bed.ui.messages[0].buttons, MessageButtons::Ok);
        QVERIFY2(bed.ui.messages[0].text.contains(QDir::toNativeSeparators(path)), qPrintable(bed.ui.messages[0].text));
        verifyUnchanged(bed, before);
        verifyStateDisplay(bed, GameState::Running);
        QCOMPARE(bed.ui.count(QStringLiteral("view")), 0); // board and talon untouched
    }

    void damagedOrMissingFileWithoutAGame_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("damaged") << true;
        QTest::newRow("missing") << false;
    }
    void damagedOrMissingFileWithoutAGame()
    {
        QFETCH(bool, exists);
        FlowBed bed;
        const QString path = bed.path(QStringLiteral("bad.mrd"));
        if (exists)
            writeFile(path, validFile().left(130));
        const Snapshot before = Snapshot::of(bed);
        open(bed, path);
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Error);
        verifyUnchanged(bed, before);
        verifyStateDisplay(bed, GameState::NoGame);
    }

    // Only a damaged file brings these; they are shown and counted, never garbage.
    void oddSecondsFromAFile_data()
    {
        QTest::addColumn<int>("idoMp");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("afterTick");
        QTest::newRow("negative") << -5 << "-0:00:05"
                                  << "-0:00:04";
        QTest::newRow("largest") << std::numeric_limits<std::int32_t>::max() << "596523:14:07"
                                 << "-596523:14:08";
    }
    void oddSecondsFromAFile()
    {
        QFETCH(int, idoMp);
        QFETCH(QString, shown);
        QFETCH(QString, afterTick);
        FlowBed bed;
        GameHeader h = fileHeader();
        h.IdoMp = idoMp;
        const QString path = bed.path(QStringLiteral("odd.mrd"));
        writeFile(path, savedFileBytes(h, kFileCells, {7, 2}));
        open(bed, path);
        QCOMPARE(bed.ui.timeText, shown);
        bed.tick(1);
        QCOMPARE(bed.ui.timeText, afterTick);
    }
};

QTEST_GUILESS_MAIN(TestSaveGameFlow)
#include "test_savegame_flow.moc"
