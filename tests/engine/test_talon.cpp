// SPDX-License-Identifier: GPL-3.0-or-later
// The talon: a fresh queue, the shift, the loader's tile by tile path, and what the view is told.
#include "tests/support/board_literals.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted_random.h"
#include "engine/talon.h"

#include <QTest>

using namespace mirelda;
using namespace mirelda::test;

// ScriptedRandom hands out digits fixed beforehand and notes the bound of each request, while
// RecordingView logs what the talon reports. Together they make the queue's content, its random
// draws and the order of view calls exactly comparable.
class TestTalon : public QObject {
    Q_OBJECT

private slots:
    void newTalon_data();
    void newTalon();
    void newTalonReplacesOldTiles_data();
    void newTalonReplacesOldTiles();
    void shift_data();
    void shift();
    void shiftDrawsOverBase_data();
    void shiftDrawsOverBase();
    void loaderAddsTileByTile();
    void freeTalonEmpties();
};

// Each list must hold as many digits as the size column says, all below the base, because it
// serves both as the random script and as the expected queue.
void TestTalon::newTalon_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("base");
    QTest::addColumn<QByteArray>("digits");
    QTest::newRow("5 in base 10") << 5 << 10 << QByteArray("3,0,7,7,1");
    QTest::newRow("1 in base 10") << 1 << 10 << QByteArray("9");
    QTest::newRow("2 in base 2") << 2 << 2 << QByteArray("1,0");
    QTest::newRow("3 in base 16") << 3 << 16 << QByteArray("15,0,10");
}

void TestTalon::newTalon()
{
    QFETCH(int, size);
    QFETCH(int, base);
    QFETCH(QByteArray, digits);
    ScriptedRandom random;
    random.push(digitsFrom(digits));
    RecordingView view;
    // The talon is given the view's address and reports to it later, so the view is declared first
    // and outlives it.
    Talon talon(&view);
    talon.NewTalon(size, base, random);

    QCOMPARE(digitsText(talon.digits()), digits);
    QCOMPARE(talon.size(), size);
    QCOMPARE(talon.headDigit(), digitsFrom(digits).front());
    // Nothing left over and one request per tile, each with the base as bound: 3 tiles in base 16
    // must ask for 16 three times.
    QCOMPARE(random.remaining(), std::size_t{0});
    QCOMPARE(random.asked(), std::vector<int>(static_cast<std::size_t>(size), base));

    // The order counts: the old tiles go first, new ones are added from index 0 up, and the head
    // is marked last. For "1,0" the log is talonFreed, add 0=1, add 1=0, head.
    QStringList expected{"talonFreed"};
    const std::vector<int> d = digitsFrom(digits);
    for (std::size_t i = 0; i < d.size(); ++i)
        expected << QStringLiteral("add %1=%2").arg(i).arg(d[i]);
    expected << "head";
    QCOMPARE(view.log, expected);
}

void TestTalon::newTalonReplacesOldTiles_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("digits");
    QTest::newRow("5 old, 5 new") << QByteArray("1,2,3,4,5") << 5 << QByteArray("6,7,8,9,0");
    QTest::newRow("5 old, 2 new") << QByteArray("1,2,3,4,5") << 2 << QByteArray("8,8");
    QTest::newRow("1 old, 4 new") << QByteArray("4") << 4 << QByteArray("0,1,2,3");
}

void TestTalon::newTalonReplacesOldTiles()
{
    QFETCH(QByteArray, old);
    QFETCH(int, size);
    QFETCH(QByteArray, digits);
    ScriptedRandom random;
    random.push(digitsFrom(digits));
    RecordingView view;
    Talon talon(&view);
    loadTalon(talon, digitsFrom(old));
    // Empties the log, so that what loading the old tiles reported is not taken for the work of
    // NewTalon().
    view.take();
    talon.NewTalon(size, 10, random);
    QCOMPARE(digitsText(talon.digits()), digits);
    QCOMPARE(talon.size(), size);
    QCOMPARE(view.log.front(), QStringLiteral("talonFreed"));
    // Exactly as many tiles are added as asked for, whether the old queue was longer, shorter or
    // equal.
    QCOMPARE(view.only("add").size(), size);
}

void TestTalon::shift_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("newDigit");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("3,0,7,7,1") << QByteArray("3,0,7,7,1") << 4 << QByteArray("0,7,7,1,4");
    QTest::newRow("talon 1") << QByteArray("6") << 2 << QByteArray("2");
    // The digits look the same before and after, so it is the log that proves the shift took
    // place.
    QTest::newRow("talon 1, same digit again") << QByteArray("5") << 5 << QByteArray("5");
    QTest::newRow("talon 2") << QByteArray("1,0") << 1 << QByteArray("0,1");
    QTest::newRow("talon 3") << QByteArray("9,8,7") << 0 << QByteArray("8,7,0");
}

void TestTalon::shift()
{
    QFETCH(QByteArray, before);
    QFETCH(int, newDigit);
    QFETCH(QByteArray, after);
    ScriptedRandom random{newDigit};
    RecordingView view;
    Talon talon(&view);
    loadTalon(talon, digitsFrom(before));
    view.take();
    // The head drops out, the rest move up one place and the drawn digit joins at the end:
    // 3,0,7,7,1 with 4 becomes 0,7,7,1,4.
    talon.ShiftTalon(10, random);
    QCOMPARE(digitsText(talon.digits()), after);
    QCOMPARE(talon.headDigit(), digitsFrom(after).front());
    QCOMPARE(random.remaining(), std::size_t{0});
    // The tiles move, then the head frame is drawn again.
    QCOMPARE(view.log, QStringList({QStringLiteral("shift %1").arg(newDigit), "head"}));
}

void TestTalon::shiftDrawsOverBase_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("newDigit");
    QTest::newRow("base 2, 1") << 2 << 1;
    QTest::newRow("base 2, 0") << 2 << 0;
    QTest::newRow("base 16, F") << 16 << 15;
    QTest::newRow("base 10, 9") << 10 << 9;
}

void TestTalon::shiftDrawsOverBase()
{
    QFETCH(int, base);
    QFETCH(int, newDigit);
    ScriptedRandom random{newDigit};
    // Built without a view, so shifting has to work with nobody to report to.
    Talon talon;
    loadTalon(talon, {0, 1});
    talon.ShiftTalon(base, random);
    // One draw, bounded by the base itself; the highest digit is one less, 15 for base 16.
    QCOMPARE(random.asked(), std::vector<int>{base});
    QCOMPARE(talon.digits().back(), newDigit);
}

void TestTalon::loaderAddsTileByTile()
{
    RecordingView view;
    Talon talon(&view);
    talon.FreeTalon();
    talon.reserve(3);
    talon.AddTalonTile(0, 4);
    talon.AddTalonTile(1, 0);
    talon.AddTalonTile(2, 15);
    // Adding tiles does not mark the head, so a loader has to do it once all tiles are in. The
    // reserve() call leaves no entry in the log.
    talon.MarkTalonHead();
    QCOMPARE(digitsText(talon.digits()), QByteArray("4,0,15"));
    QCOMPARE(talon.headDigit(), 4);
    QCOMPARE(view.log, QStringList({"talonFreed", "add 0=4", "add 1=0", "add 2=15", "head"}));
}

void TestTalon::freeTalonEmpties()
{
    RecordingView view;
    Talon talon(&view);
    loadTalon(talon, {1, 2, 3});
    view.take();
    talon.FreeTalon();
    QVERIFY(talon.empty());
    QCOMPARE(talon.size(), 0);
    // Freeing reports the one event and marks no head, as no tile is left to carry it.
    QCOMPARE(view.log, QStringList({"talonFreed"}));
}

QTEST_APPLESS_MAIN(TestTalon)
#include "test_talon.moc"
