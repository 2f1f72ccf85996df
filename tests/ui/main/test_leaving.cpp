// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving the program in the middle of a hint's blink or over a modal window ends the process, after the save question.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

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
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("staysAfterHelp");
    // A blink is 400 ms red, 400 ms tile; the moments fall inside the red,
    // inside the tile and on the change from one cell to the next.
    for (const int delay : {300, 1300, 2500, 3300}) {
        QTest::addRow("close box at %d ms", delay) << QStringLiteral("close") << delay << false;
        QTest::addRow("close box, save cancelled, at %d ms", delay) << QStringLiteral("close-save") << delay << false;
    }
    for (const int delay : {300, 2500})
        QTest::addRow("Esc at %d ms", delay) << QStringLiteral("esc") << delay << false;
    QTest::newRow("closed from outside over the results window") << QStringLiteral("modal") << 300 << false;
    QTest::newRow("Esc in a help window left open") << QStringLiteral("help") << 700 << true;
}

void TestLeaving::processEnds()
{
    QFETCH(QString, scenario);
    QFETCH(int, delayMs);
    QFETCH(bool, staysAfterHelp);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(
        QFile::copy(QStringLiteral(MIRELDA_HELP_FILE), QDir(folder.path()).filePath(QStringLiteral("Mirelda.hlp"))));

    QProcess program;
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(MIRELDA_QUIT_LAUNCHER), {folder.path(), scenario, QString::number(delayMs)});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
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
    if (staysAfterHelp)
        QVERIFY2(out.indexOf(QStringLiteral("alive")) < out.indexOf(kSaveQuestion), qPrintable(out));
}

QTEST_GUILESS_MAIN(TestLeaving)
#include "test_leaving.moc"
