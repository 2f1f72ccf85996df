// SPDX-License-Identifier: GPL-3.0-or-later
// The resume file: when the flow writes and drops it, the start-up offer, a damaged file set aside, failed writes.
#include "tests/support/failing_disk.h"
#include "tests/support/flow_bed.h"

#include "control/resume.h"
#include "control/resume_writer.h"
#include "files/player_name.h"
#include "files/saved_game.h"
#include "files/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <memory>
#include <optional>
#include <vector>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// Whether the thread tid of this process sleeps, as one waiting on a
// condition does.
bool sleeping(pid_t tid)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state follows the parenthesised name, which may itself hold blanks.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.size() > close + 2 && line[close + 2] == 'S';
}

const QString kQuestion = QStringLiteral("Az előző játék váratlanul megszakadt. Folytatod?");

using Action = std::function<void(FlowBed&)>;

// A second run of the program in the folder of an earlier one, started up
// as the window does it.
struct Restart : FlowBed {
    explicit Restart(const QString& folder) : FlowBed(folder)
    {
        flow.EndGame();
        flow.FreeBoard();
        ui.clearLog();
    }
};

QString folderOf(const FlowBed& bed)
{
    return bed.flow.programFolder();
}

// The resume file as its writer leaves it once every write handed over is done.
std::optional<SavedGame> readResume(FlowBed& bed)
{
    bed.flow.flushResume();
    const SavedGameRead read = readSavedGame(resumeFilePath(folderOf(bed)));
    if (!read.result)
        return std::nullopt;
    return read.decode.game;
}

bool kept(FlowBed& bed)
{
    bed.flow.flushResume();
    return resumeFileExists(folderOf(bed));
}

// The writes done and their failures told, as the event loop tells them.
void settle(FlowBed& bed)
{
    bed.flow.flushResume();
    QCoreApplication::processEvents();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A known board with room to play: the click on (5, 5) goes on.
constexpr int kGoesOnClick = 24;
void prepareBoard(FlowBed& bed)
{
    bed.setBoard({"12...", ".3...", ".....", "....4", "....."});
    bed.setTalon({5, 1});
}

// A game with a clock that only the test's ticks move, and one move made.
void startWithMove(FlowBed& bed)
{
    bed.flow.setClockPeriod(24 * 3600 * 1000);
    bed.startGame();
    prepareBoard(bed);
    bed.flow.playCell(kGoesOnClick);
}

// The file holds exactly the game on screen.
void verifyHoldsGame(const SavedGame& saved, const FlowBed& bed)
{
    const GameFlow& flow = bed.flow;
    QCOMPARE(saved.header.Nev, nevFromName(flow.playerName()));
    QCOMPARE(saved.header.Pont, flow.game().score());
    QCOMPARE(saved.header.IdoMp, flow.elapsedSeconds());
    QCOMPARE(saved.header.Oszlop, flow.header().Oszlop);
    QCOMPARE(saved.header.IdoEgyseg, flow.header().IdoEgyseg);
    QCOMPARE(saved.cells, flow.game().board().values());
    const std::vector<int>& digits = flow.game().talon().digits();
    QCOMPARE(saved.talon, std::vector<std::int32_t>(digits.begin(), digits.end()));
}

} // namespace

class TestResume : public QObject {
    Q_OBJECT

private slots:
    void pathIsHiddenInTheSaveFolder()
    {
        const QString path = resumeFilePath(QStringLiteral("/prog/"));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral(".folytatas.mrd"));
        QCOMPARE(QFileInfo(path).dir().dirName(), QStringLiteral("Save"));
    }

    // Every event that changes or may end the game keeps it on disk, without
    // touching the live header's name, score and seconds (those follow saves
    // and loads only).
    void writtenAfter_data()
    {
        QTest::addColumn<Action>("action");
        QTest::newRow("move") << Action([](FlowBed& b) { b.flow.playCell(kGoesOnClick); });
        QTest::newRow("skip") << Action([](FlowBed& b) { b.flow.talonTileReleased(1); });
        QTest::newRow("hint") << Action([](FlowBed& b) { b.flow.tbHintClick(); });
        QTest::newRow("pause") << Action([](FlowBed& b) { b.flow.tbPauseClick(); });
        QTest::newRow("focus lost") << Action([](FlowBed& b) { b.flow.windowDeactivated(); });
        QTest::newRow("15 seconds") << Action([](FlowBed& b) { b.tick(11); });
    }
    void writtenAfter()
    {
        QFETCH(Action, action);
        FlowBed bed(20);
        bed.flow.setClockPeriod(24 * 3600 * 1000);
        bed.startGame(QStringLiteral("Kiss Éva"));
        prepareBoard(bed);
        bed.tick(4);
        QVERIFY(!kept(bed));
        const GameHeader liveBefore = bed.flow.header();

        action(bed);

        const std::optional<SavedGame> saved = readResume(bed);
        QVERIFY(saved);
        verifyHoldsGame(*saved, bed);
        QCOMPARE(bed.flow.header(), liveBefore);
        QVERIFY(bed.ui.unexpected.isEmpty());
    }

    // Fifteen seconds of clock after the last write, whatever wrote it.
    void clockWritesFifteenSecondsAfterTheLastWrite()
    {
        FlowBed bed(100);
        bed.flow.setClockPeriod(24 * 3600 * 1000);
        bed.startGame();
        prepareBoard(bed);
        bed.tick(14);
        QVERIFY(!kept(bed));
        bed.tick(1);
        QCOMPARE(readResume(bed)->header.IdoMp, 15);
        bed.tick(2);
        bed.flow.playCell(kGoesOnClick);
        QCOMPARE(readResume(bed)->header.IdoMp, 17);
        bed.tick(14);
        QCOMPARE(readResume(bed)->header.IdoMp, 17);
        bed.tick(1);
        QCOMPARE(readResume(bed)->header.IdoMp, 32);
    }

    // Every ordinary end of the game leaves nothing to resume, and nothing
    // written afterwards brings the file back.
    void droppedWhen_data()
    {
        QTest::addColumn<Action>("action");
        QTest::newRow("won") << Action([](FlowBed& b) {
            b.prepareWin();
            b.ui.questionAnswers = {false};
            b.flow.playCell(FlowBed::kWinningClick);
        });
        QTest::newRow("lost") << Action([](FlowBed& b) {
            b.prepareLoss();
            b.flow.playCell(FlowBed::kLosingClick);
        });
        QTest::newRow("stopped") << Action([](FlowBed& b) {
            b.ui.questionAnswers = {true};
            b.flow.tbStopClick();
        });
        QTest::newRow("stopped while paused") << Action([](FlowBed& b) {
            b.flow.tbPauseClick();
            b.ui.questionAnswers = {true};
            b.flow.tbStopClick();
        });
        QTest::newRow("new game") << Action([](FlowBed& b) { b.startGame(QStringLiteral("Új")); });
        QTest::newRow("game opened") << Action([](FlowBed& b) {
            const QString path = b.path(QStringLiteral("masik.mrd"));
            QVERIFY(writeSavedGame(path, b.flow.currentGame()));
            b.ui.openAnswers = {path};
            b.flow.tbOpenClick();
            QCOMPARE(b.flow.state(), GameState::Running);
        });
        QTest::newRow("exit, save declined") << Action([](FlowBed& b) {
            b.ui.questionAnswers = {false};
            b.flow.tbExitClick();
        });
        QTest::newRow("close, save declined") << Action([](FlowBed& b) {
            b.ui.questionAnswers = {false};
            QVERIFY(b.flow.FormCloseQuery());
        });
        QTest::newRow("close, saved") << Action([](FlowBed& b) {
            b.ui.questionAnswers = {true};
            b.ui.saveAnswers = {b.path(QStringLiteral("kilepes.mrd"))};
            QVERIFY(b.flow.FormCloseQuery());
            QVERIFY(QFileInfo::exists(b.path(QStringLiteral("kilepes.mrd"))));
        });
    }
    // "Igen" to the leave question and then no file: the program ends, and
    // the game, as it stands at that moment, waits for the next start.
    void keptWhenLeavingUnsaved_data()
    {
        QTest::addColumn<Action>("action");
        QTest::newRow("exit, save dialog cancelled") << Action([](FlowBed& b) {
            b.ui.questionAnswers = {true};
            b.ui.saveAnswers = {QString()};
            b.flow.tbExitClick();
        });
        QTest::newRow("close, save dialog cancelled") << Action([](FlowBed& b) {
            b.ui.questionAnswers = {true};
            b.ui.saveAnswers = {QString()};
            QVERIFY(b.flow.FormCloseQuery());
        });
    }
    void keptWhenLeavingUnsaved()
    {
        QFETCH(Action, action);
        FlowBed bed(20);
        startWithMove(bed);
        // A second of clock the resume file has not seen yet when the question is asked.
        bed.tick(1);
        const std::int32_t seconds = bed.flow.elapsedSeconds();

        action(bed);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(kept(bed));
        const SavedGameRead read = readSavedGame(resumeFilePath(folderOf(bed)));
        QVERIFY(read.result && read.decode.game);
        QCOMPARE(read.decode.game->header.IdoMp, seconds);
        // Nothing afterwards takes it away.
        bed.flow.windowDeactivated();
        QVERIFY(kept(bed));
        QVERIFY(bed.ui.unexpected.isEmpty());
    }

    void droppedWhen()
    {
        QFETCH(Action, action);
        FlowBed bed(20);
        startWithMove(bed);
        QVERIFY(kept(bed));

        action(bed);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!kept(bed));
        // A late handler of the ended program (a clock tick, a focus loss)
        // writes nothing of a game that is over or left.
        bed.flow.windowDeactivated();
        if (bed.flow.state() != GameState::Running)
            QVERIFY(!kept(bed));
        QVERIFY(bed.ui.unexpected.isEmpty());
    }

    // "Igen" takes the game up as the open command would, running, at the
    // seconds of the last write and with no charge for the time between.
    void resumedAfterYes()
    {
        FlowBed first(20);
        first.flow.setClockPeriod(24 * 3600 * 1000);
        first.startGame(QStringLiteral("Nagy Ödön"));
        prepareBoard(first);
        first.tick(16);
        first.flow.playCell(kGoesOnClick);
        const SavedGame written = *readResume(first);
        first.tick(2); // not written: lost with the crash

        Restart again(folderOf(first));
        again.ui.questionAnswers = {true};
        again.flow.offerResume();

        QCOMPARE(again.ui.messages.size(), 1);
        QCOMPARE(again.ui.messages[0].kind, MessageKind::Plain);
        // "Nem" here drops the kept game: Esc and the title bar must not answer it.
        QCOMPARE(again.ui.messages[0].buttons, MessageButtons::YesNoMustAnswer);
        QCOMPARE(again.ui.messages[0].text, kQuestion);
        QCOMPARE(again.flow.state(), GameState::Running);
        QVERIFY(again.flow.clockActive());
        QCOMPARE(again.flow.playerName(), QStringLiteral("Nagy Ödön"));
        QCOMPARE(again.flow.elapsedSeconds(), 16);
        QCOMPARE(again.ui.timeText, QStringLiteral("0:00:16"));
        QCOMPARE(again.flow.game().score(), written.header.Pont);
        QCOMPARE(again.flow.game().board().values(), written.cells);
        QCOMPARE(again.flow.game().talon().headDigit(), written.talon.front());
        QCOMPARE(again.flow.header(), written.header);
        QCOMPARE(again.ui.enabled.at(ToolButton::Hint), true);
        QCOMPARE(again.ui.enabled.at(ToolButton::Setup), false);

        // The next time penalty falls due at 20 seconds, as after an open.
        again.flow.setClockPeriod(24 * 3600 * 1000);
        for (int i = 0; i < 3; ++i)
            again.flow.IdoSzamlaloTimer();
        QCOMPARE(again.flow.game().score(), written.header.Pont);
        again.flow.IdoSzamlaloTimer();
        QCOMPARE(again.flow.game().score(), written.header.Pont + written.header.PontIdo);
        // The file stays: it is the game in progress until the next write.
        QVERIFY(kept(again));
    }

    void droppedAfterNo()
    {
        FlowBed first;
        first.startGame();
        prepareBoard(first);
        first.flow.playCell(kGoesOnClick);
        first.flow.flushResume();

        Restart again(folderOf(first));
        again.ui.questionAnswers = {false};
        again.flow.offerResume();
        QCOMPARE(again.ui.messages.size(), 1);
        QCOMPARE(again.flow.state(), GameState::NoGame);
        QVERIFY(again.view.only(QStringLiteral("built")).isEmpty());
        QVERIFY(!kept(again));

        again.ui.clearLog();
        again.flow.offerResume();
        QVERIFY(again.ui.log.isEmpty());
    }

    void nothingToOffer()
    {
        FlowBed bed;
        bed.flow.offerResume();
        QVERIFY(bed.ui.log.isEmpty());
        QCOMPARE(bed.flow.state(), GameState::NoGame);
    }

    // A file that cannot be loaded is renamed beside it, reported once with
    // its reason and its new name, and start-up goes on with no game.
    void damagedFileSetAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("shorter than a record") << QByteArray(50, '\0') << QStringLiteral("rövidebb egy rekordnál");
        QByteArray cellFirst(240, '\0');
        cellFirst[0] = 1;
        QTest::newRow("no header first") << cellFirst << QStringLiteral("az első rekord nem fejléc");
        FlowBed source;
        source.startGame();
        QByteArray cut = encodeSavedGame(source.flow.currentGame());
        cut.chop(kSaveRecordSize * 2); // both talon records gone
        QTest::newRow("talon missing") << cut << QStringLiteral("A fájl csonka");
    }
    void damagedFileSetAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        FlowBed bed;
        const QString folder = folderOf(bed);
        const QString path = resumeFilePath(folder);
        // An earlier file set aside is never overwritten.
        const QString older = QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral(".folytatas-hibas.mrd"));
        QVERIFY(writeBytes(older, "older"));
        QVERIFY(writeBytes(path, bytes));

        bed.flow.offerResume();

        QCOMPARE(bed.ui.messages.size(), 1);
        const Message& report = bed.ui.messages[0];
        QCOMPARE(report.kind, MessageKind::Error);
        QCOMPARE(report.buttons, MessageButtons::Ok);
        QVERIFY2(report.text.contains(reason), qPrintable(report.text));
        QVERIFY(report.text.contains(QDir::toNativeSeparators(path)));
        const QString aside = QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral(".folytatas-hibas-2.mrd"));
        QVERIFY2(report.text.contains(QDir::toNativeSeparators(aside)), qPrintable(report.text));
        QCOMPARE(fileBytes(aside), bytes);
        QCOMPARE(fileBytes(older), QByteArray("older"));
        QVERIFY(!resumeFileExists(folder));
        QCOMPARE(bed.flow.state(), GameState::NoGame);

        bed.ui.clearLog();
        bed.flow.offerResume();
        QVERIFY(bed.ui.log.isEmpty());
    }

    // A Save folder that refuses the removal keeps the resume file of a game
    // that is over, and the next start would offer it again: the player is
    // told once, with the file and the system's reason.
    void keptResumeFileToldOnce_data()
    {
        QTest::addColumn<bool>("declined");
        QTest::newRow("game won") << false;
        QTest::newRow("declined at the next start") << true;
    }
    void keptResumeFileToldOnce()
    {
        QFETCH(bool, declined);
        FlowBed bed;
        bed.startGame();
        prepareBoard(bed);
        bed.flow.playCell(kGoesOnClick);
        QVERIFY(kept(bed));
        const QString path = resumeFilePath(folderOf(bed));
        StagedFault staged(DiskFault::ReadOnlyFolder, path, bed.dir.path());
        MIRELDA_MEET_FAULT(staged);
        QVERIFY(staged.stage());

        std::unique_ptr<Restart> again;
        FlowBed* ending = &bed;
        if (declined) {
            again = std::make_unique<Restart>(folderOf(bed));
            again->ui.questionAnswers = {false};
            again->flow.offerResume();
            ending = again.get();
        } else {
            bed.prepareWin();
            bed.ui.clearLog();
            bed.ui.questionAnswers = {false};
            bed.flow.playCell(FlowBed::kWinningClick);
        }
        QCOMPARE(ending->flow.state(), GameState::NoGame);
        // The next end of a game meets the same folder and says nothing new.
        ending->startGame(QStringLiteral("Másik"));
        QCOMPARE(ending->flow.state(), GameState::Running);

        QList<Message> told;
        for (const Message& m : ending->ui.messages)
            if (m.kind == MessageKind::Error)
                told << m;
        QCOMPARE(told.size(), 1);
        const QStringList parts = told[0].text.split(QLatin1Char('\r'));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(
            parts[0],
            QStringLiteral(
                "Az automatikus mentés nem törölhető, így a program a következő indításkor újra felajánlja a játék folytatását."));
        QCOMPARE(parts[1], QDir::toNativeSeparators(path));
        QVERIFY(!parts[2].trimmed().isEmpty());
        QCOMPARE(told[0].buttons, MessageButtons::Ok);
        QVERIFY(ending->ui.unexpected.isEmpty());
    }

    // Anything in the resume file's place that is no readable file gets the
    // resume file's own report, and start-up goes on; a pipe must not hold it.
    void unusableResumeFileReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("fifo") << QStringLiteral("fifo");
        QTest::newRow("device") << QStringLiteral("device");
        QTest::newRow("unreadable") << QStringLiteral("unreadable");
    }
    void unusableResumeFileReported()
    {
        QFETCH(QString, kind);
        // Root reads a file whatever its permissions.
        if (kind == QLatin1String("unreadable") && runningAsRoot()) {
            const QString failure = runRowUnprivileged();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        FlowBed bed;
        const QString path = resumeFilePath(folderOf(bed));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QByteArray native = QFile::encodeName(path);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        else {
            QVERIFY(writeBytes(path, encodeSavedGame(bed.flow.currentGame())));
            QVERIFY(QFile::setPermissions(path, {}));
        }

        bed.flow.offerResume();

        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Error);
        const QStringList lines = bed.ui.messages[0].text.split(QLatin1Char('\r'));
        QVERIFY2(lines.size() >= 4, qPrintable(bed.ui.messages[0].text));
        QCOMPARE(lines[0], QStringLiteral("Az előző, megszakadt játék nem tölthető be."));
        QCOMPARE(lines[1], QDir::toNativeSeparators(path));
        QVERIFY(!lines[2].trimmed().isEmpty());
        QVERIFY2(lines[3].startsWith(QStringLiteral("A fájlt a program félretette")), qPrintable(lines[3]));
        QCOMPARE(bed.flow.state(), GameState::NoGame);
    }

    // What a kill in the middle of the resume write leaves beside it, the
    // writer's copy of the game, goes at the next start; nothing else does.
    void writersLeftoversRemovedAtStart()
    {
        FlowBed bed;
        const QDir save(QFileInfo(resumeFilePath(folderOf(bed))).absolutePath());
        const QStringList leftovers = {QStringLiteral(".folytatas.mrd.qTNPZx"),
                                       QStringLiteral(".folytatas.mrd.AB12cd")};
        const QStringList others = {QStringLiteral(".folytatas.mrd.abcde"),   QStringLiteral(".folytatas.mrd.abcdefg"),
                                    QStringLiteral(".folytatas.mrd.1.new"),   QStringLiteral(".folytatas.mrd.ab-cd_"),
                                    QStringLiteral("Kiss.mrd.qTNPZx"),        QStringLiteral(".folytatas-hibas.mrd"),
                                    QStringLiteral("Kiss_20240101-1200.mrd"), QStringLiteral(".FOLYTATAS.MRD.Abc123"),
                                    QStringLiteral(".Folytatas.mrd.Abc123")};
        for (const QString& name : leftovers + others)
            QVERIFY(writeBytes(save.filePath(name), encodeSavedGame(bed.flow.currentGame())));
        QVERIFY(save.mkdir(QStringLiteral(".folytatas.mrd.Mappa")));
        QVERIFY(QFile::link(save.filePath(QStringLiteral("Kiss_20240101-1200.mrd")),
                            save.filePath(QStringLiteral(".folytatas.mrd.Link00"))));

        Restart again(folderOf(bed));
        again.flow.offerResume();

        QStringList stays =
            others + QStringList{QStringLiteral(".folytatas.mrd.Mappa"), QStringLiteral(".folytatas.mrd.Link00")};
        stays.sort();
        QCOMPARE(folderEntries(save.path()), stays);
        QVERIFY(again.ui.log.isEmpty());
    }

    // A damaged file that cannot be set aside stays where it is for good:
    // the game played afterwards neither writes over it nor removes it, and
    // the player is told so once.
    void damagedFileKeptWhenItCannotBeSetAside()
    {
        FlowBed bed(20);
        bed.flow.setClockPeriod(24 * 3600 * 1000);
        const QString path = resumeFilePath(folderOf(bed));
        const QByteArray damaged(kSaveRecordSize + 7, '\x01');
        QVERIFY(writeBytes(path, damaged));
        // Every name it could be set aside under is taken already.
        const QDir save(QFileInfo(path).absolutePath());
        QVERIFY(writeBytes(save.filePath(QStringLiteral(".folytatas-hibas.mrd")), "1"));
        for (int n = 2; n <= 999; ++n)
            QVERIFY(writeBytes(save.filePath(QStringLiteral(".folytatas-hibas-%1.mrd").arg(n)), "1"));

        bed.flow.offerResume();
        QCOMPARE(bed.ui.messages.size(), 1);
        QVERIFY2(bed.ui.messages[0].text.contains(QStringLiteral("A fájlt nem sikerült félretenni")) &&
                     bed.ui.messages[0].text.contains(QStringLiteral("a helyén hagyja")),
                 qPrintable(bed.ui.messages[0].text));

        bed.startGame();
        prepareBoard(bed);
        bed.flow.playCell(kGoesOnClick);
        bed.flow.tbPauseClick();
        bed.flow.windowDeactivated();
        bed.tick(15);
        bed.ui.questionAnswers = {false};
        QVERIFY(bed.flow.FormCloseQuery());
        settle(bed);

        QCOMPARE(fileBytes(path), damaged);
        QCOMPARE(bed.ui.messages.size(), 2); // the report at start and the save offered on leaving
        QVERIFY(bed.ui.unexpected.isEmpty());
    }

    // A resume write that fails is told once per game; play and the
    // player's own save go on.
    void failedWriteReportedOncePerGame()
    {
        FlowBed bed;
        const QString path = resumeFilePath(folderOf(bed));
        QVERIFY(QDir().mkpath(path)); // a folder where the file belongs
        bed.startGame();
        prepareBoard(bed);
        bed.flow.playCell(kGoesOnClick);
        bed.flow.talonTileReleased(1);
        settle(bed);
        bed.flow.tbPauseClick();
        bed.flow.tbPauseClick();
        settle(bed);
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Error);
        QVERIFY(bed.ui.messages[0].text.contains(QDir::toNativeSeparators(path)));
        QVERIFY(bed.ui.messages[0].text.contains(QStringLiteral("Nem közönséges fájl.")));
        QCOMPARE(bed.flow.state(), GameState::Running);

        const QString save = bed.path(QStringLiteral("sajat.mrd"));
        bed.ui.saveAnswers = {save};
        bed.flow.tbSaveClick();
        QCOMPARE(bed.ui.messages.last().text, QStringLiteral("A mentés sikerült!"));
        QCOMPARE(readSavedGame(save).decode.game->cells, bed.flow.game().board().values());

        bed.startGame(QStringLiteral("Másik"));
        bed.ui.clearLog();
        prepareBoard(bed);
        bed.flow.playCell(kGoesOnClick);
        settle(bed);
        bed.flow.playCell(kGoesOnClick - 1);
        settle(bed);
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Error);
    }

    // A removal asked for while a write is under way waits for that write,
    // so the write cannot bring the file back after it.
    void removalWaitsForTheWriteUnderWay()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path() + QLatin1Char('/');
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false;
        bool released = false;
        QObject context;
        ResumeWriter writer(
            folder, context, [](std::uint64_t, const QString&) {},
            [&](const QString& programFolder, const SavedGame& game) {
                std::unique_lock lock(mutex);
                started = true;
                changed.notify_all();
                changed.wait(lock, [&] { return released; });
                return writeResumeFile(programFolder, game);
            });
        FlowBed source;
        source.startGame();
        writer.write(source.flow.currentGame(), 1);
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return started; });
        }

        std::future<FileResult> removal = std::async(std::launch::async, [&writer] { return writer.remove(); });
        // Time to run ahead of the write: a removal that does not wait returns meanwhile.
        const bool returnedBeforeTheWrite =
            removal.wait_for(std::chrono::milliseconds(200)) == std::future_status::ready;
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        QVERIFY(removal.get());
        QVERIFY(!returnedBeforeTheWrite);
        QVERIFY(!resumeFileExists(folder));
    }

    // A write handed over while another is under way, and not started when
    // the removal is asked for, is dropped: it would bring the file back.
    void removalDropsTheQueuedWrite()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path() + QLatin1Char('/');
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        std::vector<std::uint64_t> written;
        QObject context;
        ResumeWriter writer(
            folder, context, [](std::uint64_t, const QString&) {},
            [&](const QString& programFolder, const SavedGame& game) {
                std::unique_lock lock(mutex);
                written.push_back(static_cast<std::uint64_t>(game.header.Pont));
                changed.notify_all();
                changed.wait(lock, [&] { return released; });
                return writeResumeFile(programFolder, game);
            });
        FlowBed source;
        source.startGame();
        SavedGame first = source.flow.currentGame();
        first.header.Pont = 1;
        SavedGame second = first;
        second.header.Pont = 2;
        writer.write(first, 1);
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !written.empty(); });
        }
        writer.write(second, 2);

        std::atomic<pid_t> removing{0};
        std::future<FileResult> removal = std::async(std::launch::async, [&writer, &removing] {
            removing = static_cast<pid_t>(::syscall(SYS_gettid));
            return writer.remove();
        });
        // Released only once the removal waits for the write under way, and
        // so has dropped the queued one before it.
        QVERIFY(QTest::qWaitFor([&removing] { return removing != 0 && sleeping(removing); }, 20000));
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        QVERIFY(removal.get());
        writer.waitIdle();
        QCOMPARE(written, std::vector<std::uint64_t>{1});
        QVERIFY(!resumeFileExists(folder));
    }

    // The end of the session keeps the game as it stands and the close that
    // follows asks nothing and keeps the file.
    void sessionEndKeepsTheGame()
    {
        FlowBed bed(20);
        bed.flow.setClockPeriod(24 * 3600 * 1000);
        bed.startGame();
        prepareBoard(bed);
        bed.flow.playCell(kGoesOnClick);
        bed.tick(3);
        bed.ui.clearLog();

        bed.flow.endSession();
        QVERIFY(bed.flow.FormCloseQuery());

        QVERIFY(bed.ui.messages.isEmpty());
        QVERIFY(bed.ui.unexpected.isEmpty());
        const std::optional<SavedGame> saved = readResume(bed);
        QVERIFY(saved);
        QCOMPARE(saved->header.IdoMp, 3);
        verifyHoldsGame(*saved, bed);
    }

    // A session that ends before the start-up read the settings leaves the
    // player's settings file alone.
    void sessionEndBeforeStartUpKeepsTheSettings()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ini = QDir(dir.path()).filePath(QString::fromLatin1(kSettingsFileName));
        QVERIFY(writeBytes(ini, "[Tabla]\r\nOszlop=7\r\n"));
        FlowBed bed(dir.path() + QLatin1Char('/'));
        bed.flow.endSession();
        QCOMPARE(fileBytes(ini), QByteArray("[Tabla]\r\nOszlop=7\r\n"));

        FlowBed started(dir.path() + QLatin1Char('/'));
        started.flow.loadSettings();
        started.flow.endSession();
        QVERIFY(fileBytes(ini) != QByteArray("[Tabla]\r\nOszlop=7\r\n"));
        QVERIFY(fileBytes(ini).contains("Oszlop=7"));
    }

    // Nobody is left to answer a box at the end of the session: a write that
    // fails then is not reported, and the program still ends.
    void sessionEndAsksNothingWhenTheWriteFails()
    {
        FlowBed bed;
        QVERIFY(QDir().mkpath(resumeFilePath(folderOf(bed))));
        bed.startGame();
        bed.ui.clearLog();

        bed.flow.endSession();
        QVERIFY(bed.flow.FormCloseQuery());
        settle(bed);

        QVERIFY(bed.ui.messages.isEmpty());
        QVERIFY(bed.ui.unexpected.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestResume)
#include "test_resume.moc"
