// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving the program in each phase of a hint's blink or over a modal window ends the process, after the save question.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Compared with the launcher's output as one piece, "asked: " included, and required in every row.
// The program's own text has a line break between the two sentences; here a space stands in its
// place.
const QString kSaveQuestion = QStringLiteral("asked: El lett indítva egy menet. El akarod menetni kilépés előtt?");

} // namespace

class TestLeaving : public QObject {
    Q_OBJECT
private slots:
    void processEnds_data();
    void processEnds();
};

void TestLeaving::processEnds_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("wait"); // of the hint's blink: red, tile, red, tile for each cell
    QTest::addColumn<bool>("staysAfterHelp");
    // Waits count from 0 and a cell takes four of them, so even numbers are red and odd ones tile:
    // 3 is the last wait of the first cell and 4 the first red of the second.
    const struct {
        int wait;
        const char* phase;
    } phases[] = {{0, "in the first red"},
                  {1, "in the tile between the blinks"},
                  {3, "in a cell's last wait, before the next cell"},
                  {4, "in the next cell's red"}};
    for (const auto& p : phases) {
        QTest::addRow("close box %s", p.phase) << QStringLiteral("close") << p.wait << false;
        QTest::addRow("close box, save cancelled, %s", p.phase) << QStringLiteral("close-save") << p.wait << false;
    }
    // One red phase and one tile phase, waits 0 and 3, stand for the rest here.
    for (const auto& p : {phases[0], phases[3]})
        QTest::addRow("Esc %s", p.phase) << QStringLiteral("esc") << p.wait << false;
    // A wait of -1 marks a row without a blink phase; processEnds() then skips the check of the
    // "leaving in wait" line.
    QTest::newRow("closed from outside over the results window") << QStringLiteral("modal") << -1 << false;
    QTest::newRow("Esc in a help window left open") << QStringLiteral("help") << -1 << true;
}

void TestLeaving::processEnds()
{
    QFETCH(QString, scenario);
    QFETCH(int, wait);
    QFETCH(bool, staysAfterHelp);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(
        QFile::copy(QStringLiteral(MIRELDA_HELP_FILE), QDir(folder.path()).filePath(QStringLiteral("Mirelda.hlp"))));

    QProcess program;
    // Keeps stderr out of the text read below, which is checked from its very first character.
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(MIRELDA_QUIT_LAUNCHER), {folder.path(), scenario, QString::number(wait)});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    // The result is kept and checked only after the output has been read, so a program that hangs
    // is killed first and the failure can still show what it printed.
    const bool ended = program.waitForFinished(60000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(ended, qPrintable(QStringLiteral("still running; it printed: ") + out));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(out.contains(kSaveQuestion), qPrintable(out));
    if (wait >= 0) {
        // For wait 3 the remainder is 1, so the output has to begin with "leaving in wait 3,
        // tile". This proves that the launcher left in the phase the row names.
        const QString left = QStringLiteral("leaving in wait %1, %2").arg(wait).arg(wait % 2 == 0 ? "red" : "tile");
        QVERIFY2(out.startsWith(left), qPrintable(out));
    }
    if (staysAfterHelp)
        QVERIFY2(out.indexOf(QStringLiteral("alive")) < out.indexOf(kSaveQuestion), qPrintable(out));
}

QTEST_GUILESS_MAIN(TestLeaving)
#include "test_leaving.moc"
