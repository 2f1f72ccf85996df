// SPDX-License-Identifier: GPL-3.0-or-later
// The program killed or told to end in the middle of a game, and started again in the same folder: the game is offered and comes back.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// How the played program ends: killed, told to terminate, or by the end of
// the desktop session it brings about itself.
enum class Ending { Kill, Terminate, Session };

// A "seen" line holds the box's title and text with a bar between them. Tests compare it with the
// whole list of such lines, so a second box fails them too.
const QString kOffer = QStringLiteral("seen Mirelda|Az előző játék váratlanul megszakadt. Folytatod?");

// Serves both to look for the file the program leaves and to plant a damaged one in its place.
QString resumePath(const QTemporaryDir& folder)
{
    return QDir(folder.path()).filePath(QStringLiteral("Save/.folytatas.mrd"));
}

// Everything a child printed, one line each.
struct Run {
    QStringList lines;
    // Stays -1 unless the child exited normally, so a crashed or killed child can't pass for one
    // that returned 0.
    int exitCode = -1;
    bool ended = false;

    // Searches from the end, because a child may report the same thing repeatedly and the latest
    // report counts. The prefix is cut off: "state Running" asked for with "state " gives
    // "Running". Without a match the result is empty.
    QString last(const QString& prefix) const
    {
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (lines[i].startsWith(prefix))
                return lines[i].mid(prefix.size());
        return {};
    }
    // Keeps the prefix on the lines, unlike last(), which is why kOffer begins with "seen".
    QStringList all(const QString& prefix) const
    {
        QStringList found;
        for (const QString& line : lines)
            if (line.startsWith(prefix))
                found << line;
        return found;
    }
    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// Takes complete lines only. A line still being written stays in the process's buffer for a later
// call, so "ready" or a game line is never stored in halves.
void collect(QProcess& child, Run& run)
{
    while (child.canReadLine())
        run.lines << QString::fromUtf8(child.readLine()).trimmed();
}

// Returns without waiting for the start; callers that need to know wait for it themselves.
void startChild(QProcess& child, const QStringList& arguments)
{
    // The platform's own chatter on stderr is no finding of the test.
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral(MIRELDA_RESUME_CHILD), arguments);
}

// Waits for the child to end by itself and takes what it printed.
Run finish(QProcess& child)
{
    Run run;
    run.ended = child.waitForFinished(60000);
    // A child that hangs is killed and waited for, while ended stays false so that the caller's
    // check fails with the printed lines at hand.
    if (!run.ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    collect(child, run);
    // collect() leaves behind a last line without a line break; this picks it up.
    run.lines << QString::fromUtf8(child.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The exit code has a meaning only after a normal exit.
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return run;
}

// Plays up to the scenario's point and returns once the child said "ready".
bool playUntilReady(QProcess& child, const QTemporaryDir& folder, const QString& scenario, Run& run)
{
    startChild(child, {QStringLiteral("play"), folder.path(), scenario});
    if (!child.waitForStarted(10000))
        return false;
    // One limit for the whole wait, however often the child prints something in between.
    QDeadlineTimer deadline(60000);
    while (!run.lines.contains(QStringLiteral("ready"))) {
        // Tested after the search for "ready", so a child that said it and ended at once still
        // counts as ready, while one that ended without it fails here instead of using up the
        // minute.
        if (deadline.hasExpired() || child.state() == QProcess::NotRunning)
            return false;
        // The short wait lets the loop look at the deadline and the child's state again; a timeout
        // merely means another round.
        child.waitForReadyRead(200);
        collect(child, run);
    }
    return true;
}

// The answer is the text of the button the child is to press, or "none" where the test expects no
// question.
Run restartAnswering(const QTemporaryDir& folder, const QString& answer)
{
    QProcess child;
    startChild(child, {QStringLiteral("restart"), folder.path(), answer});
    return finish(child);
}

// One field of a described game, "name=...|score=...|...".
QString field(const QString& game, const QString& key)
{
    // The equals sign belongs to the comparison, so a key can't match a longer name that begins
    // with it. For "score=12" and the key "score", six characters are skipped and "12" is left.
    for (const QString& part : game.split(QLatin1Char('|')))
        if (part.startsWith(key + QLatin1Char('=')))
            return part.mid(key.size() + 1);
    return {};
}

} // namespace

// Lets the enum travel through the test table, in addColumn and QFETCH. The macro has to stand
// outside the unnamed namespace, as it specializes a template of Qt's.
Q_DECLARE_METATYPE(Ending)

class TestRestart : public QObject {
    Q_OBJECT
private slots:
    void gameComesBack_data();
    void gameComesBack();
    void noDropsTheGame();
    void ordinaryLeavingKeepsNothing_data();
    void ordinaryLeavingKeepsNothing();
    void damagedFileSetAsideAndReported();
};

void TestRestart::gameComesBack_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<Ending>("ending");
    // Killed: the game as last written. Terminated or the session ended:
    // the game as it stood, seconds since the last write included.
    QTest::newRow("SIGKILL after a move") << QStringLiteral("move") << Ending::Kill;
    QTest::newRow("SIGKILL after a skip") << QStringLiteral("skip") << Ending::Kill;
    QTest::newRow("SIGKILL during a hint") << QStringLiteral("hint") << Ending::Kill;
    QTest::newRow("SIGKILL while paused") << QStringLiteral("pause") << Ending::Kill;
    QTest::newRow("SIGKILL after the focus was lost") << QStringLiteral("focus") << Ending::Kill;
    QTest::newRow("SIGTERM after a move") << QStringLiteral("move") << Ending::Terminate;
    QTest::newRow("SIGTERM while paused") << QStringLiteral("pause") << Ending::Terminate;
    QTest::newRow("SIGTERM during a hint") << QStringLiteral("hint") << Ending::Terminate;
    // No signal comes from the test in the session rows: the scenario itself makes the child end.
    QTest::newRow("session end after a move") << QStringLiteral("session-move") << Ending::Session;
    QTest::newRow("session end while paused") << QStringLiteral("session-pause") << Ending::Session;
}

void TestRestart::gameComesBack()
{
    QFETCH(QString, scenario);
    QFETCH(Ending, ending);
    // True for the session's end as well: in both cases the program gets to finish by itself,
    // which decides the exit checks and the line the resumed game is compared with.
    const bool terminate = ending != Ending::Kill;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    QProcess child;
    Run played;
    const bool ready = playUntilReady(child, folder, scenario, played);
    // Done before the check, which returns from the function when it fails.
    if (!ready)
        child.kill();
    QVERIFY2(ready, qPrintable(played.text()));
    if (ending == Ending::Terminate)
        child.terminate();
    if (ending == Ending::Kill)
        child.kill();
    const bool ended = child.waitForFinished(30000);
    // Adds what was printed after "ready", so that last() below finds the final report of the
    // game.
    collect(child, played);
    QVERIFY2(ended, qPrintable(played.text()));
    QVERIFY2(played.all(QStringLiteral("unexpected")).isEmpty(), qPrintable(played.text()));
    if (terminate) {
        // Ended by itself, asking nothing.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
    QVERIFY(QFileInfo::exists(resumePath(folder)));

    const Run again = restartAnswering(folder, QStringLiteral("Igen"));
    QVERIFY2(again.ended && again.exitCode == 0, qPrintable(again.text()));
    QCOMPARE(again.all(QStringLiteral("seen")), QStringList{kOffer});
    QVERIFY2(again.all(QStringLiteral("unexpected")).isEmpty(), qPrintable(again.text()));
    QCOMPARE(again.last(QStringLiteral("state ")), QStringLiteral("Running"));

    const QString resumed = again.last(QStringLiteral("game "));
    // A killed program can bring back only what it had written to the file, while one that ended
    // in order must bring back the game as it stood.
    const QString expected = played.last(terminate ? QStringLiteral("current ") : QStringLiteral("written "));
    if (terminate && scenario == QLatin1String("hint")) {
        // The hint's penalties so far are part of the game; how many blinks
        // ran before the signal is the machine's business.
        for (const QString& key : {QStringLiteral("name"), QStringLiteral("seconds"), QStringLiteral("size"),
                                   QStringLiteral("cells"), QStringLiteral("talon")})
            QCOMPARE(field(resumed, key), field(expected, key));
        // More blinks may have cost points after the expected line was printed, so the resumed
        // score may be lower but not higher: 7 against 9 passes, 10 fails.
        QVERIFY(field(resumed, QStringLiteral("score")).toInt() <= field(expected, QStringLiteral("score")).toInt());
    } else {
        QCOMPARE(resumed, expected);
    }
    // Taken up, not yet played on: the file stays until the game writes it again or ends.
    QVERIFY(QFileInfo::exists(resumePath(folder)));
}

void TestRestart::noDropsTheGame()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess child;
    Run played;
    const bool ready = playUntilReady(child, folder, QStringLiteral("move"), played);
    // Killed whether ready or not: a sudden end is what leaves a game to offer, and no child
    // remains if the check below fails.
    child.kill();
    child.waitForFinished(30000);
    QVERIFY2(ready, qPrintable(played.text()));

    const Run declined = restartAnswering(folder, QStringLiteral("Nem"));
    QVERIFY2(declined.ended && declined.exitCode == 0, qPrintable(declined.text()));
    QCOMPARE(declined.all(QStringLiteral("seen")), QStringList{kOffer});
    QCOMPARE(declined.last(QStringLiteral("state ")), QStringLiteral("NoGame"));
    QVERIFY(!QFileInfo::exists(resumePath(folder)));

    // A second start shows that the refusal lasts: neither the offer nor another box may appear.
    const Run next = restartAnswering(folder, QStringLiteral("none"));
    QVERIFY2(next.all(QStringLiteral("seen")).isEmpty() && next.all(QStringLiteral("unexpected")).isEmpty(),
             qPrintable(next.text()));
}

void TestRestart::ordinaryLeavingKeepsNothing_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::newRow("close box, save declined") << QStringLiteral("close-nem");
    QTest::newRow("close box, saved") << QStringLiteral("close-igen");
    QTest::newRow("Esc, save declined") << QStringLiteral("esc");
}

void TestRestart::ordinaryLeavingKeepsNothing()
{
    QFETCH(QString, scenario);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess child;
    startChild(child, {QStringLiteral("play"), folder.path(), scenario});
    QVERIFY(child.waitForStarted(10000));
    // The child leaves by itself in these scenarios, so the test waits for its end and looks for
    // "ready" afterwards, to be sure that it got that far before leaving.
    const Run left = finish(child);
    QVERIFY2(left.ended && left.exitCode == 0, qPrintable(left.text()));
    QVERIFY2(left.lines.contains(QStringLiteral("ready")), qPrintable(left.text()));
    QVERIFY2(left.all(QStringLiteral("unexpected")).isEmpty(), qPrintable(left.text()));
    QVERIFY(!QFileInfo::exists(resumePath(folder)));
    // Only the row that accepts the save leaves a saved game, under a name of its own; the resume
    // file is gone in all three.
    if (scenario == QLatin1String("close-igen"))
        QVERIFY(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("Save/kilepes.mrd"))));

    const Run next = restartAnswering(folder, QStringLiteral("none"));
    QVERIFY2(next.all(QStringLiteral("seen")).isEmpty() && next.all(QStringLiteral("unexpected")).isEmpty(),
             qPrintable(next.text()));
    QCOMPARE(next.last(QStringLiteral("state ")), QStringLiteral("NoGame"));
}

void TestRestart::damagedFileSetAsideAndReported()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Opening a file for writing doesn't create its folder, and the program hasn't run here yet to
    // make one.
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Save")));
    const QByteArray damaged(300, '\x07');
    {
        // The inner block closes the file, so all its bytes are on disk before the child starts.
        QFile file(resumePath(folder));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(damaged), damaged.size());
    }

    const Run reported = restartAnswering(folder, QStringLiteral("OK"));
    QVERIFY2(reported.ended && reported.exitCode == 0, qPrintable(reported.text()));
    const QStringList seen = reported.all(QStringLiteral("seen"));
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen[0].startsWith(QStringLiteral("seen Hiba|")), qPrintable(seen[0]));
    // The message has to name both the damaged file and the place it was moved to, in the
    // platform's way of writing paths.
    QVERIFY2(seen[0].contains(QDir::toNativeSeparators(resumePath(folder))), qPrintable(seen[0]));
    const QString aside = QDir(folder.path()).filePath(QStringLiteral("Save/.folytatas-hibas.mrd"));
    QVERIFY2(seen[0].contains(QDir::toNativeSeparators(aside)), qPrintable(seen[0]));
    QCOMPARE(reported.last(QStringLiteral("state ")), QStringLiteral("NoGame"));
    QVERIFY(!QFileInfo::exists(resumePath(folder)));
    QFile kept(aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // Moved aside byte for byte, so nothing of the damaged file is lost.
    QCOMPARE(kept.readAll(), damaged);

    // Told once: the next start finds nothing to offer or report.
    const Run next = restartAnswering(folder, QStringLiteral("none"));
    QVERIFY2(next.all(QStringLiteral("seen")).isEmpty() && next.all(QStringLiteral("unexpected")).isEmpty(),
             qPrintable(next.text()));
}

QTEST_GUILESS_MAIN(TestRestart)
#include "test_restart.moc"
