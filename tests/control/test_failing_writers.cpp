// SPDX-License-Identifier: GPL-3.0-or-later
// The game flow's writes on a disk that refuses them: the save command, the
// save offered on leaving, the results append of a win and the settings
// written on leaving each give one error box, keep the old file, and the
// player can still leave.
#include "tests/support/failing_disk.h"
#include "tests/support/flow_bed.h"
#include "control/resume.h"
#include "files/results_file.h"
#include "files/saved_game.h"
#include "files/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <optional>

using namespace mirelda;
using namespace mirelda::test;

Q_DECLARE_METATYPE(mirelda::GameState)

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

int errorCount(const RecordingUi& ui)
{
    int n = 0;
    for (const Message& m : ui.messages)
        n += m.kind == MessageKind::Error ? 1 : 0;
    return n;
}

const Message* firstError(const RecordingUi& ui)
{
    for (const Message& m : ui.messages)
        if (m.kind == MessageKind::Error)
            return &m;
    return nullptr;
}

// The disk is full from the modal request whose log line starts with from
// (at once when from is empty) until the error box opens, so that only the
// write under test meets it.
class FullDiskSpell {
public:
    FullDiskSpell(RecordingUi& ui, qint64 bytes, const QString& from) : ui_(ui), bytes_(bytes)
    {
        if (from.isEmpty())
            limit_.emplace(bytes_);
        ui_.onModal = [this, from](const QString& line) {
            if (!from.isEmpty() && line.startsWith(from) && !limit_)
                limit_.emplace(bytes_);
            if (line.startsWith(QLatin1String("message Error")))
                limit_.reset();
        };
    }
    ~FullDiskSpell()
    {
        limit_.reset();
        ui_.onModal = nullptr;
    }
    FullDiskSpell(const FullDiskSpell&) = delete;
    FullDiskSpell& operator=(const FullDiskSpell&) = delete;

private:
    RecordingUi& ui_;
    qint64 bytes_;
    std::optional<FileSizeLimit> limit_;
};

const QString kSavedText = QStringLiteral("A mentés sikerült!");
const QString kOfferSaveText = QStringLiteral("El lett indítva egy menet.\rEl akarod menetni kilépés előtt?");
const QString kResumeStaysText = QStringLiteral(
    "Az automatikus mentés nem törölhető, így a program a következő indításkor újra felajánlja a játék folytatását.");
const QString kWinText =
    QStringLiteral("Szuper!\rSikerült kiürítened a táblát!\rLátni szeretnéd az eddig lejátszott menetek listáját?");

// A settings file of the player's own, with a comment and a foreign key.
const QByteArray kOldSettings = "; saj\xE1t\r\n[Jatek]\r\nSkin=Retro\r\nTipus=2\r\nSzint=3\r\n[Idegen]\r\nKulcs=1\r\n";

} // namespace

class TestFailingWritersFlow : public QObject {
    Q_OBJECT

private:
    // A running game saved once to Save/Kiss.mrd, then played on a little,
    // so a second save would change the file.
    static QString startSavedGame(FlowBed& bed)
    {
        bed.startGame(QStringLiteral("Kiss Béla"));
        const QString path = bed.path(QStringLiteral("Save/Kiss.mrd"));
        bed.ui.saveAnswers.push_back(path);
        bed.flow.tbSaveClick();
        bed.tick(3);
        // The resume file the save's pause wrote is in place before any fault.
        bed.flow.flushResume();
        bed.ui.clearLog();
        return path;
    }

    // A read-only Save folder also keeps the resume file the game left in
    // it, and the end of the game tells so once, as the last message.
    static int resumeStays(DiskFault fault) { return fault == DiskFault::ReadOnlyFolder ? 1 : 0; }
    static void verifyResumeStaysTold(const FlowBed& bed)
    {
        const QString told = bed.ui.messages.last().text;
        QVERIFY2(told.startsWith(kResumeStaysText + QLatin1Char('\r') +
                                 QDir::toNativeSeparators(resumeFilePath(bed.flow.programFolder())) +
                                 QLatin1Char('\r')),
                 qPrintable(told));
        QCOMPARE(bed.ui.messages.last().kind, MessageKind::Error);
    }

    static void addFaultRows(std::initializer_list<DiskFault> faults)
    {
        for (DiskFault fault : faults)
            QTest::newRow(qPrintable(faultName(fault))) << fault;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The save command: one error box, the game stays paused, the old save
    // whole; leaving afterwards still asks and ends the program.
    void saveCommandFails_data()
    {
        QTest::addColumn<DiskFault>("fault");
        // A folder in the file's place is tested with the save command already.
        addFaultRows({DiskFault::FileSizeLimit, DiskFault::FullDevice, DiskFault::ReadOnlyFolder});
    }
    void saveCommandFails()
    {
        QFETCH(DiskFault, fault);
        FlowBed bed(20);
        const QString path = startSavedGame(bed);
        const QByteArray previous = readBytes(path);
        QCOMPARE(previous.size(), 28 * kSaveRecordSize);

        StagedFault staged(fault, path, bed.dir.path());
        MIRELDA_MEET_FAULT(staged);
        QVERIFY(staged.stage());
        const QStringList entries = folderEntries(bed.path(QStringLiteral("Save")));
        {
            std::optional<FullDiskSpell> full;
            if (fault == DiskFault::FileSizeLimit)
                full.emplace(bed.ui, 16, QStringLiteral("askSaveFileName"));
            bed.ui.saveAnswers.push_back(path);
            bed.flow.tbSaveClick();
            bed.flow.flushResume();
        }

        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Error);
        QCOMPARE(bed.ui.messages[0].buttons, MessageButtons::Ok);
        QVERIFY(bed.ui.messages[0].text.startsWith(QStringLiteral("A játékállás nem menthető.\r") +
                                                   QDir::toNativeSeparators(path) + QLatin1Char('\r')));
        verifyStateDisplay(bed, GameState::Paused);
        QVERIFY(staged.obstacleStands());
        if (fault != DiskFault::FullDevice)
            QCOMPARE(readBytes(path), previous);
        QCOMPARE(folderEntries(bed.path(QStringLiteral("Save"))), entries);

        bed.ui.questionAnswers.push_back(false);
        bed.flow.tbExitClick();
        QCOMPARE(bed.ui.quits, 1);
        QCOMPARE(bed.ui.messages.size(), 2 + resumeStays(fault));
        QCOMPARE(bed.ui.messages[1].text, kOfferSaveText);
        if (resumeStays(fault))
            verifyResumeStaysTold(bed);
        QVERIFY(QFileInfo(bed.path(QString::fromLatin1(kSettingsFileName))).isFile());
        QVERIFY(bed.ui.unexpected.isEmpty());
    }

    // The save offered on leaving fails: one error box, and the program
    // ends all the same with its settings written.
    void offeredSaveFailsWhileLeaving_data()
    {
        QTest::addColumn<DiskFault>("fault");
        QTest::addColumn<bool>("byExit");
        for (DiskFault fault :
             {DiskFault::FolderInPlace, DiskFault::FileSizeLimit, DiskFault::FullDevice, DiskFault::ReadOnlyFolder}) {
            QTest::addRow("exit, %s", qPrintable(faultName(fault))) << fault << true;
            QTest::addRow("close, %s", qPrintable(faultName(fault))) << fault << false;
        }
    }
    void offeredSaveFailsWhileLeaving()
    {
        QFETCH(DiskFault, fault);
        QFETCH(bool, byExit);
        FlowBed bed(20);
        const QString path = startSavedGame(bed);
        const QByteArray previous = readBytes(path);

        StagedFault staged(fault, path, bed.dir.path());
        MIRELDA_MEET_FAULT(staged);
        QVERIFY(staged.stage());
        {
            std::optional<FullDiskSpell> full;
            if (fault == DiskFault::FileSizeLimit)
                full.emplace(bed.ui, 16, QStringLiteral("askSaveFileName"));
            bed.ui.questionAnswers.push_back(true);
            bed.ui.saveAnswers.push_back(path);
            if (byExit)
                bed.flow.tbExitClick();
            QVERIFY(bed.flow.FormCloseQuery());
        }

        // No game was saved, so the resume file is kept for the next start
        // and no removal is tried, whatever the folder allows.
        QCOMPARE(bed.ui.quits, byExit ? 1 : 0);
        // The player wanted the game kept and no file holds it: the resume
        // file is kept for the next start, so nothing is told of removing it.
        QCOMPARE(bed.ui.messages.size(), 2);
        QCOMPARE(errorCount(bed.ui), 1);
        bed.flow.flushResume();
        QVERIFY(resumeFileExists(bed.flow.programFolder()));
        QVERIFY(firstError(bed.ui)->text.contains(QDir::toNativeSeparators(path)));
        QCOMPARE(bed.ui.count(QStringLiteral("message Confirmation YesNo ") + kOfferSaveText), 1);
        QCOMPARE(bed.ui.count(QStringLiteral("message Plain Ok ") + kSavedText), 0);
        QVERIFY(staged.obstacleStands());
        if (fault != DiskFault::FolderInPlace && fault != DiskFault::FullDevice)
            QCOMPARE(readBytes(path), previous);
        QVERIFY(QFileInfo(bed.path(QString::fromLatin1(kSettingsFileName))).isFile());
        QVERIFY(bed.ui.unexpected.isEmpty());
    }

    // A win whose record cannot be appended: one error box and no
    // announcement; the file keeps its old records and nothing else, so
    // the next win lands right after them.
    void winAppendFails_data()
    {
        QTest::addColumn<DiskFault>("fault");
        QTest::addColumn<qint64>("room"); // bytes past the old file, size-limit rows
        // A folder in the file's place is tested with the win already.
        QTest::newRow("disk full in the middle of the record") << DiskFault::FileSizeLimit << qint64(100);
        QTest::newRow("disk full at the end of the file") << DiskFault::FileSizeLimit << qint64(0);
        QTest::newRow("link to a full device") << DiskFault::FullDevice << qint64(0);
        QTest::newRow("read-only folder") << DiskFault::ReadOnlyFolder << qint64(0);
    }
    void winAppendFails()
    {
        QFETCH(DiskFault, fault);
        QFETCH(qint64, room);
        FlowBed bed;
        const QString results = bed.path(QString::fromLatin1(kResultsFileName));
        for (int i = 0; i < 2; ++i) {
            bed.startGame(QStringLiteral("Korábbi"));
            bed.prepareWin();
            bed.ui.questionAnswers.push_back(false);
            bed.flow.playCell(FlowBed::kWinningClick);
        }
        const QByteArray previous = readBytes(results);
        QCOMPARE(previous.size(), 2 * kResultRecordSize);

        auto staged = std::make_unique<StagedFault>(fault, results, bed.dir.path());
        MIRELDA_MEET_FAULT(*staged);
        bed.startGame(QStringLiteral("Vesztes"));
        bed.prepareWin();
        QVERIFY(staged->stage());
        bed.ui.clearLog();
        {
            std::optional<FullDiskSpell> full;
            if (fault == DiskFault::FileSizeLimit)
                full.emplace(bed.ui, previous.size() + room, QString());
            bed.flow.playCell(FlowBed::kWinningClick);
        }

        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Error);
        QVERIFY(bed.ui.messages[0].text.contains(QDir::toNativeSeparators(results)));
        QCOMPARE(bed.ui.resultsShown, 0);
        QCOMPARE(bed.flow.state(), GameState::NoGame);
        QVERIFY(staged->obstacleStands());
        if (fault != DiskFault::FullDevice) {
            QCOMPARE(readBytes(results), previous);

            // With room again (and the folder writable again), the next win
            // follows the old records at once.
            staged.reset();
            bed.startGame(QStringLiteral("Harmadik"));
            bed.prepareWin();
            bed.ui.questionAnswers.push_back(false);
            bed.flow.playCell(FlowBed::kWinningClick);
            const QByteArray now = readBytes(results);
            QCOMPARE(now.size(), 3 * kResultRecordSize);
            QVERIFY(now.startsWith(previous));
            const ResultsRead read = readResults(bed.dir.path());
            QCOMPARE(read.records.size(), 3);
            QCOMPARE(read.records.at(2).Nev.text(), QStringLiteral("Harmadik"));
        }
        staged.reset();

        bed.ui.clearLog();
        bed.flow.tbExitClick();
        QCOMPARE(bed.ui.quits, 1);
        QVERIFY(bed.ui.messages.isEmpty());
        QVERIFY(bed.ui.unexpected.isEmpty());
    }

    // The settings written on leaving fail: one error box, the player's own
    // file untouched, and the program ends; the close after the exit
    // command asks and writes nothing again.
    void settingsOnLeavingFail_data()
    {
        QTest::addColumn<DiskFault>("fault");
        QTest::addColumn<bool>("byExit");
        QTest::addColumn<GameState>("state");
        // A folder in the file's place is tested with leaving already.
        for (DiskFault fault : {DiskFault::FileSizeLimit, DiskFault::FullDevice, DiskFault::ReadOnlyFolder}) {
            QTest::addRow("exit, no game, %s", qPrintable(faultName(fault))) << fault << true << GameState::NoGame;
            QTest::addRow("close, no game, %s", qPrintable(faultName(fault))) << fault << false << GameState::NoGame;
            QTest::addRow("exit, paused, %s", qPrintable(faultName(fault))) << fault << true << GameState::Paused;
            QTest::addRow("close, running, %s", qPrintable(faultName(fault))) << fault << false << GameState::Running;
        }
    }
    void settingsOnLeavingFail()
    {
        QFETCH(DiskFault, fault);
        QFETCH(bool, byExit);
        QFETCH(GameState, state);
        FlowBed bed;
        const QString ini = bed.path(QString::fromLatin1(kSettingsFileName));
        writeBytes(ini, kOldSettings);
        if (state != GameState::NoGame)
            bed.startGame();
        if (state == GameState::Paused)
            bed.flow.tbPauseClick();
        bed.flow.flushResume();

        StagedFault staged(fault, ini, bed.dir.path());
        MIRELDA_MEET_FAULT(staged);
        QVERIFY(staged.stage());
        const QStringList entries = folderEntries(bed.dir.path());
        bed.ui.clearLog();
        const bool inGame = state != GameState::NoGame;
        if (inGame)
            bed.ui.questionAnswers.push_back(false);
        {
            std::optional<FullDiskSpell> full;
            if (fault == DiskFault::FileSizeLimit)
                full.emplace(bed.ui, 16, QString());
            if (byExit)
                bed.flow.tbExitClick();
            QVERIFY(bed.flow.FormCloseQuery());
        }

        QCOMPARE(bed.ui.quits, byExit ? 1 : 0);
        QCOMPARE(errorCount(bed.ui), 1);
        QCOMPARE(bed.ui.messages.size(), inGame ? 2 : 1);
        const Message* error = firstError(bed.ui);
        QVERIFY(error->text.startsWith(QStringLiteral("A beállítások nem menthetők.\r") +
                                       QDir::toNativeSeparators(ini) + QLatin1Char('\r')));
        QCOMPARE(error->buttons, MessageButtons::Ok);
        QVERIFY(staged.obstacleStands());
        if (fault != DiskFault::FullDevice)
            QCOMPARE(readBytes(ini), kOldSettings);
        QCOMPARE(folderEntries(bed.dir.path()), entries);
        QVERIFY(bed.ui.unexpected.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFailingWritersFlow)
#include "test_failing_writers.moc"
