// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences the screen reader speaks: their texts, and which command of a game says which.
#include "control/spoken.h"
#include "tests/support/flow_bed.h"

#include <QStandardPaths>
#include <QTest>

#include <limits>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// Hungarian groups digits with a no-break space.
const QString kGroup = QString(QChar(0x00A0));

} // namespace

// Compares the Hungarian sentences for the screen reader with fixed texts, in two ways. The
// table-driven test calls the sentence functions directly, so wording, signs, digit grouping and
// special cases are checked without a game. The remaining tests drive a FlowBed and read
// bed.ui.spoken, the list in which spoken sentences collect, to check which command speaks and in
// what order. Starting a game already adds a sentence, so later checks clear that list or skip its
// first entry.
class TestSpoken : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test. Test mode moves the writable QStandardPaths
    // locations to separate test directories, so a run does not touch the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The sentences are built here, while the table is filled, and sentences() then merely
    // compares two strings. Expected texts with a grouped number are joined from pieces around
    // kGroup, because an ordinary space in its place would not compare equal.
    void sentences_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cleared") << moveSentence(4, 7, 40, 1284, 7)
                                 << "4 szám eltűnt, +40 pont, új pontszám 1" + kGroup + "284. Következő: 7.";
        // With nothing cleared the wording changes from a count to the tile that was put down, so
        // the second argument is heard here. In the row above, the first argument of 4 is spoken
        // and the played 7 is not.
        QTest::newRow("put down") << moveSentence(0, 7, -10, 1274, 3)
                                  << "Letéve: 7, -10 pont, új pontszám 1" + kGroup + "274. Következő: 3.";
        QTest::newRow("head used up, nothing around")
            << usedUpSentence(0, -10, -10, 3)
            << QStringLiteral("Elhasználva: 0, semmi sem tűnt el, semmi sem került le, -10 pont, új pontszám -10. "
                              "Következő: 3.");
        QTest::newRow("won") << winSentence(1234, QStringLiteral("0:01:05"))
                             << "A tábla kiürült, nyertél! Végső pontszám 1" + kGroup + "234, idő 0:01:05.";
        QTest::newRow("lost") << lossSentence(-10)
                              << QStringLiteral("Nincs több üres mező, a játék elveszett. Végső pontszám -10.");
        // Two edges in one row: a change of zero is still spoken with a plus sign, and the tile 12
        // is spoken as the digit C.
        QTest::newRow("no points") << moveSentence(1, 7, 0, -5, 12)
                                   << QStringLiteral("1 szám eltűnt, +0 pont, új pontszám -5. Következő: C.");
        // A seven-digit negative score needs two group separators, and the minus sign stays
        // outside the grouping. The next tile 0 is a real digit and must be spoken, unlike the -1
        // that headSentence takes for no game.
        QTest::newRow("skip") << skipSentence(15, -50, -1000000, 0)
                              << "Kihagyva: F, -50 pont, új pontszám -1" + kGroup + "000" + kGroup +
                                     "000. Következő: 0.";
        // The smallest 32-bit value, -2147483648, has no positive 32-bit counterpart, so grouping
        // code that negates the score in 32 bits would overflow on it.
        QTest::newRow("lowest score") << scoreSentence(std::numeric_limits<std::int32_t>::min(), true)
                                      << "Pontszám: -2" + kGroup + "147" + kGroup + "483" + kGroup + "648.";
        // A CellPos holds the column first, but the sentence says the row first: {4, 5} becomes
        // row 5, column 4. The unequal pair shows a swap that {2, 2} would hide.
        QTest::newRow("hint") << hintSentence(8, {{2, 2}, {4, 5}}, -200)
                              << QStringLiteral(
                                     "Súgó a(z) 8 számhoz, 2 hely, -200 pont: 2. sor, 2. oszlop; 5. sor, 4. oszlop.");
        QTest::newRow("hint, nowhere") << hintSentence(3, {}, 0)
                                       << QStringLiteral("Súgó: a(z) 3 sehol sem tüntet el számot.");
        QTest::newRow("head, no game") << headSentence(-1) << QStringLiteral("Nincs folyamatban játék.");
        // When the flag is false the time passed in is not spoken; the answer is the same text
        // that headSentence gives for -1.
        QTest::newRow("time, no game") << timeSentence(QStringLiteral("0:01:00"), false)
                                       << QStringLiteral("Nincs folyamatban játék.");
        QTest::newRow("time") << timeSentence(QStringLiteral("1:02:03"), true) << QStringLiteral("Idő: 1:02:03.");
        QTest::newRow("load") << loadSentence(QStringLiteral("Béla"), 30, QStringLiteral("0:00:10"), 10)
                              << QStringLiteral("Betöltve: Béla, pontszám 30, idő 0:00:10. Következő: A.");
    }
    void sentences()
    {
        QFETCH(QString, made);
        QFETCH(QString, expected);
        QCOMPARE(made, expected);
    }

    // A board wider than high: the columns are said first, as the board is.
    void newGameToldWithItsSize()
    {
        FlowBed bed;
        // The size must be in the header before startGame(), which builds the board from it.
        // Oszlop ends up as the columns and Sor as the rows, and 7 and 4 differ so that a swap
        // would fail.
        bed.flow.header().Oszlop = 7;
        bed.flow.header().Sor = 4;
        bed.startGame();
        QCOMPARE(bed.flow.game().board().columns(), 7);
        QCOMPARE(bed.flow.game().board().rows(), 4);
        QCOMPARE(bed.ui.spoken, QStringList{QStringLiteral("Új játék, 7 oszlop, 4 sor. Következő: 0.")});
    }

    // A game told move by move: each command says its one sentence.
    void playTold()
    {
        FlowBed bed;
        bed.startGame();
        QCOMPARE(bed.ui.spoken, QStringList{QStringLiteral("Új játék, 5 oszlop, 5 sor. Következő: 0.")});
        // playCell takes a linear index from 0 on this 5 x 5 board: 2 is column 3, row 1, and 24
        // is column 5, row 5. The score runs 10, 0, -50, -60 through the steps below, so a changed
        // step shifts the later sentences too.
        bed.setBoard({"12...", ".3...", ".....", "....4", "....."});
        bed.setTalon({5, 1});
        bed.ui.spoken.clear();

        bed.flow.playCell(2);  // 2 + 3 around (3, 1): the 5 clears both
        bed.flow.playCell(24); // 4 around (5, 5): the 1 is put down
        bed.flow.talonTileReleased(1);
        // Releasing the second tile adds no sentence and costs nothing: the list below goes
        // straight from the one skip to the refused cell.
        bed.flow.talonTileReleased(2); // only the head skips
        // Cell 0 still holds its 1, as it is not next to column 3, row 1. The refusal is spoken
        // but leaves the score at -50, which the next move takes to -60.
        bed.flow.playCell(0);          // holds a digit
        bed.setTalon({0, 2});
        bed.flow.playCell(12); // (3, 3) with nothing around: the 0 matches and is used up
        bed.flow.speakHead();
        bed.flow.speakScore();
        // The same command pauses and then resumes, and the two calls speak different sentences.
        bed.flow.tbPauseClick();
        bed.flow.tbPauseClick();
        QCOMPARE(bed.ui.spoken, (QStringList{
                                    QStringLiteral("2 szám eltűnt, +10 pont, új pontszám 10. Következő: 1."),
                                    QStringLiteral("Letéve: 1, -10 pont, új pontszám 0. Következő: 0."),
                                    QStringLiteral("Kihagyva: 0, -50 pont, új pontszám -50. Következő: 0."),
                                    QStringLiteral("A mező nem üres, ide nem lehet rakni."),
                                    QStringLiteral("Elhasználva: 0, semmi sem tűnt el, semmi sem került le, -10 "
                                                   "pont, új pontszám -60. Következő: 2."),
                                    QStringLiteral("Következő: 2."),
                                    QStringLiteral("Pontszám: -60."),
                                    QStringLiteral("Szünet."),
                                    QStringLiteral("Játék folytatva, pontszám -60. Következő: 2."),
                                }));
        // Nothing was put down where the 0 matched.
        QCOMPARE(bed.flow.game().board().CellValue(3, 3), -1);
    }

    // The hint tells its places before the blinking, in the order it blinks them.
    void hintTold()
    {
        FlowBed bed;
        bed.startGame();
        // Both gaps have eight 1s around them, a sum of 8 that matches the head, so the hint has
        // exactly two places to name.
        bed.setBoard({"11111", "1.111", "11111", "111.1", "11111"});
        bed.setTalon({8, 1});
        bed.ui.spoken.clear();
        // Runs at a flash during tbHintClick(). The list was cleared just above, so a size of 1
        // means the whole hint sentence was already spoken by then. A failing QCOMPARE leaves just
        // this lambda, but the test is still marked as failed.
        bed.view.onFlash = [&bed](int) { QCOMPARE(bed.ui.spoken.size(), 1); };
        bed.flow.tbHintClick();
        QCOMPARE(bed.ui.spoken, QStringList{QStringLiteral(
                                    "Súgó a(z) 8 számhoz, 2 hely, -200 pont: 2. sor, 2. oszlop; 4. sor, 4. oszlop.")});
        QCOMPARE(bed.flow.game().score(), -200);
    }

    // Both endings speak twice: the move's own sentence with the new score, then the result
    // repeating that score as final. mid(1) drops the sentence spoken by startGame().
    void endTold()
    {
        FlowBed won;
        won.startGame();
        won.prepareWin();
        won.flow.playCell(FlowBed::kWinningClick);
        QCOMPARE(won.ui.spoken.mid(1), (QStringList{
                                           QStringLiteral("1 szám eltűnt, +5 pont, új pontszám 5. Következő: 1."),
                                           QStringLiteral("A tábla kiürült, nyertél! Végső pontszám 5, idő 0:00:00."),
                                       }));

        FlowBed lost;
        lost.startGame();
        lost.prepareLoss();
        lost.flow.playCell(FlowBed::kLosingClick);
        // The losing move first, then the loss, each once.
        QCOMPARE(lost.ui.spoken.mid(1),
                 (QStringList{
                     QStringLiteral("Letéve: 5, -10 pont, új pontszám -10. Következő: 1."),
                     QStringLiteral("Nincs több üres mező, a játék elveszett. Végső pontszám -10."),
                 }));
        // Without a game the keys still answer.
        lost.flow.speakTime();
        // The lost game no longer counts as a running one, so asking for the time gives the
        // no-game answer instead of a time.
        QCOMPARE(lost.ui.spoken.last(), QStringLiteral("Nincs folyamatban játék."));
    }
};

// Supplies a main() with a QCoreApplication and no GUI. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSpoken)
#include "test_spoken.moc"
