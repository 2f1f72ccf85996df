// SPDX-License-Identifier: GPL-3.0-or-later
// The constant tables, applying a level and the default-scoring test.
#include "engine/MrdConst.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <string_view>

using namespace mirelda;

namespace {

// Characters of a UTF-8 text: every byte that does not continue a sequence.
int codePoints(std::string_view text)
{
    // Bytes that continue a sequence have the form 10xxxxxx, so masking with 0xC0 leaves 0x80. For
    // é, stored as C3 A9, C3 is counted and A9 is not.
    int count = 0;
    for (const char ch : text)
        count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

QString fromUtf8(std::string_view text)
{
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

GameHeader customHeader()
{
    // Every board setting differs from the value each of the five presets has for it, and every
    // score differs from its default. A field that applyLevel() or setDefaultScoring() fails to
    // write therefore shows.
    GameHeader h;
    h.Tipus = 4;
    h.Szint = 0;
    h.Oszlop = 9;
    h.Sor = 12;
    h.Szamjegy = 7;
    h.Talon = 4;
    h.IdoEgyseg = 50;
    h.PontEl = {1, 2, 3, 4, 5, 6, 7, 8};
    h.PontIdo = -1;
    h.PontKirak = -2;
    h.PontNemKell = -3;
    h.SugoHiba = -4;
    h.Nev = "Anna";
    h.Pont = 77;
    h.IdoMp = 88;
    return h;
}

GameHeader defaultScored()
{
    // The scores are written as numbers and not taken from DefaultPoints, so the constants are
    // tested against an independent copy. The board matches no preset, and level and time unit are
    // 0.
    GameHeader h;
    h.Szint = 0;
    h.IdoEgyseg = 0;
    h.Tipus = 3;
    h.Oszlop = 13;
    h.Sor = 6;
    h.Szamjegy = 5;
    h.Talon = 2;
    h.PontEl = {5, 10, 20, 40, 80, 160, 320, 640};
    h.PontIdo = -5;
    h.PontKirak = -10;
    h.PontNemKell = -50;
    h.SugoHiba = -100;
    return h;
}

} // namespace

// Compares the tables with values written out a second time in the data slots, so a deliberate
// change to a table has to be repeated here. The two help tests also tie the page in ui/help to
// the same tables. Several slots share their name with the function they test, which is why those
// calls carry the namespace.
class TestMrdConst : public QObject {
    Q_OBJECT

private slots:
    void defaultPoints();

    void gameTypeNames_data();
    void gameTypeNames();
    void paddedNames_data();
    void paddedNames();
    void gameTypeHints_data();
    void gameTypeHints();
    void gameTypeRules_data();
    void gameTypeRules();
    void helpListsEveryGameType();

    void levelNames_data();
    void levelNames();
    void levelPresets_data();
    void levelPresets();
    void levelRows_data();
    void levelRows();
    void helpListsEveryLevel();

    void applyLevel_data();
    void applyLevel();
    void applyLevelZeroKeepsBoardSettings();

    void isDefaultScoring_data();
    void isDefaultScoring();
    void setDefaultScoring();
};

void TestMrdConst::defaultPoints()
{
    QCOMPARE(DefaultPoints[0], 5);
    // Each entry must be twice the one before: 5 doubled seven times gives the 640 checked below.
    for (std::size_t k = 1; k < DefaultPoints.size(); ++k)
        QCOMPARE(DefaultPoints[k], 2 * DefaultPoints[k - 1]);
    QCOMPARE(DefaultPoints[7], 640);
    QCOMPARE(DefaultPontIdo, -5);
    QCOMPARE(DefaultPontKirak, -10);
    QCOMPARE(DefaultPontNemKell, -50);
    QCOMPARE(DefaultSugoHiba, -100);
}

// The blanks at the end of the first two names are part of the stored text: they bring both to the
// 14 characters of the longer names.
void TestMrdConst::gameTypeNames_data()
{
    QTest::addColumn<int>("tipus");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << QStringLiteral("Keret         ");
    QTest::newRow("1") << 1 << QStringLiteral("Szimpla       ");
    QTest::newRow("2") << 2 << QStringLiteral("Véletlen - 50%");
    QTest::newRow("3") << 3 << QStringLiteral("Véletlen - 60%");
    QTest::newRow("4") << 4 << QStringLiteral("Véletlen - 70%");
    QTest::newRow("5") << 5 << QStringLiteral("Véletlen - 80%");
    QTest::newRow("6") << 6 << QStringLiteral("Véletlen - 90%");
}

void TestMrdConst::gameTypeNames()
{
    QFETCH(int, tipus);
    QFETCH(QString, name);
    const std::string_view stored = GameTypeNames[static_cast<std::size_t>(tipus)];
    QCOMPARE(fromUtf8(stored), name);
    // 14 characters, not 14 bytes: "Véletlen" carries a two-byte é.
    QCOMPARE(codePoints(stored), 14);
}

// Gives the padding as a number, since blanks at the end of a literal are easy to miscount or
// lose: 5 letters and 9 blanks, or 7 and 7, make 14.
void TestMrdConst::paddedNames_data()
{
    QTest::addColumn<int>("tipus");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("blanks");
    QTest::newRow("Keret") << 0 << QStringLiteral("Keret") << 9;
    QTest::newRow("Szimpla") << 1 << QStringLiteral("Szimpla") << 7;
}

void TestMrdConst::paddedNames()
{
    QFETCH(int, tipus);
    QFETCH(QString, word);
    QFETCH(int, blanks);
    const QString name = fromUtf8(GameTypeNames[static_cast<std::size_t>(tipus)]);
    QCOMPARE(name, word + QString(blanks, QLatin1Char(' ')));
}

// The hints of types 2 to 6 differ in their percentage alone, which agrees with the share that
// gameTypeRules() expects for the same type.
void TestMrdConst::gameTypeHints_data()
{
    QTest::addColumn<int>("tipus");
    QTest::addColumn<QString>("hint");
    QTest::newRow("0") << 0 << QStringLiteral("A kereten üresen maradnak a mezők, a többi ki lesz töltve.");
    QTest::newRow("1") << 1 << QStringLiteral("Egy mező kivételével a többi ki lesz töltve.");
    QTest::newRow("2") << 2 << QStringLiteral("A táblán lévő mezők 50%-a véletlenszerűen ki lesz töltve.");
    QTest::newRow("3") << 3 << QStringLiteral("A táblán lévő mezők 60%-a véletlenszerűen ki lesz töltve.");
    QTest::newRow("4") << 4 << QStringLiteral("A táblán lévő mezők 70%-a véletlenszerűen ki lesz töltve.");
    QTest::newRow("5") << 5 << QStringLiteral("A táblán lévő mezők 80%-a véletlenszerűen ki lesz töltve.");
    QTest::newRow("6") << 6 << QStringLiteral("A táblán lévő mezők 90%-a véletlenszerűen ki lesz töltve.");
}

void TestMrdConst::gameTypeHints()
{
    QFETCH(int, tipus);
    QFETCH(QString, hint);
    QCOMPARE(fromUtf8(GameTypeHints[static_cast<std::size_t>(tipus)]), hint);
}

void TestMrdConst::gameTypeRules_data()
{
    QTest::addColumn<int>("tipus");
    QTest::addColumn<int>("rule"); // 0: off the border, 1: all but one, 2: a share at random
    QTest::addColumn<int>("share");
    // Types 0 and 1 have no share to check; their 0 just fills the column, and the test does not
    // compare it.
    QTest::newRow("Keret") << 0 << 0 << 0;
    QTest::newRow("Szimpla") << 1 << 1 << 0;
    // The share follows from the type: 2 gives (2 + 3) * 10 = 50 and 6 gives 90. The doubled
    // percent sign prints as one in the row's name.
    for (int t = 2; t <= 6; ++t)
        QTest::addRow("Véletlen - %d%%", (t + 3) * 10) << t << 2 << (t + 3) * 10;
}

void TestMrdConst::gameTypeRules()
{
    QFETCH(int, tipus);
    QFETCH(int, rule);
    QFETCH(int, share);
    // Seven types, Tipus 0 to 6, and the range every reader holds Tipus to.
    QCOMPARE(GameTypes.size(), std::size_t{7});
    QCOMPARE(kMinTipus, 0);
    QCOMPARE(kMaxTipus, 6);
    const GameType& type = GameTypes[static_cast<std::size_t>(tipus)];
    // The order must match the numbers in the "rule" column, as the row's number is the index into
    // this array.
    const FillRule rules[] = {fillOffBorder, fillAllButOne, fillShareAtRandom};
    QVERIFY(type.fill == rules[rule]);
    if (rule == 2)
        QCOMPARE(type.share, share);
}

void TestMrdConst::helpListsEveryGameType()
{
    // The help's table of the types, one row each in Tipus order, the name
    // without its padding and the type dialog's explanation beside it.
    QFile help(QFINDTESTDATA("../../ui/help/Mirelda.hlp"));
    // QFINDTESTDATA gives an empty path if it finds nothing, so a missing help page ends the test
    // here with this message.
    QVERIFY2(help.open(QIODevice::ReadOnly), "ui/help/Mirelda.hlp not found from the test's source folder");
    const QString page = QString::fromUtf8(help.readAll());
    // Starting at the section's heading keeps other tables of the page out. The position is
    // checked before it is used, because a missing heading gives -1.
    const qsizetype from = page.indexOf(QStringLiteral("<h3>A játéktípusok</h3>"));
    QVERIFY(from >= 0);
    const QString table = page.sliced(from, page.indexOf(QStringLiteral("</table>"), from) - from);
    QStringList listed;
    // Matches plain two-cell rows alone. A row with further markup inside a cell is not picked up
    // and then shows as missing in the comparison.
    const QRegularExpression row(QStringLiteral("<tr><td>([^<]*)</td><td>([^<]*)</td></tr>"));
    for (const QRegularExpressionMatch& m : row.globalMatch(table))
        listed << m.captured(1) + QLatin1Char('|') + m.captured(2);
    QStringList types;
    // Builds the same "name|hint" text from the table. trimmed() takes off the padding that the
    // help page leaves out.
    for (const GameType& type : GameTypes)
        types << fromUtf8(type.name).trimmed() + QLatin1Char('|') + fromUtf8(type.hint);
    // Comparing the whole lists catches a missing, extra, changed or reordered row.
    QCOMPARE(listed, types);
}

void TestMrdConst::levelNames_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << QStringLiteral("Egyéni");
    QTest::newRow("1") << 1 << QStringLiteral("Kezdő");
    QTest::newRow("2") << 2 << QStringLiteral("Haladó");
    QTest::newRow("3") << 3 << QStringLiteral("Profi");
    QTest::newRow("4") << 4 << QStringLiteral("Mester (2)");
    QTest::newRow("5") << 5 << QStringLiteral("Mester (16)");
}

void TestMrdConst::levelNames()
{
    QFETCH(int, level);
    QFETCH(QString, name);
    QCOMPARE(fromUtf8(LevelNames[static_cast<std::size_t>(level)]), name);
    // Level 0, the custom level, has no preset, so levelPreset() is asked from level 1 on.
    if (level >= 1)
        QCOMPARE(fromUtf8(levelPreset(level).name), name);
}

// Also supplies the rows of applyLevel(), so the column names must fit the QFETCH lines of both
// tests.
void TestMrdConst::levelPresets_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("talon");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("timeUnit");
    QTest::newRow("Kezdő") << 1 << 7 << 7 << 5 << 10 << 0;
    QTest::newRow("Haladó") << 2 << 10 << 10 << 3 << 10 << 20;
    QTest::newRow("Profi") << 3 << 15 << 15 << 1 << 10 << 15;
    QTest::newRow("Mester (2)") << 4 << 20 << 20 << 2 << 2 << 10;
    QTest::newRow("Mester (16)") << 5 << 20 << 20 << 2 << 16 << 30;
}

void TestMrdConst::levelPresets()
{
    QFETCH(int, level);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, talon);
    QFETCH(int, base);
    QFETCH(int, timeUnit);
    const LevelPreset& p = levelPreset(level);
    // Compares addresses: levelPreset() has to return a reference to the entry in the table, not a
    // copy. Presets begin at level 1, so level 1 is element 0.
    QCOMPARE(&p, &LevelPresets[static_cast<std::size_t>(level - 1)]);
    QCOMPARE(p.Sor, rows);
    QCOMPARE(p.Oszlop, cols);
    QCOMPARE(p.Talon, talon);
    QCOMPARE(p.Szamjegy, base);
    QCOMPARE(p.IdoEgyseg, timeUnit);
}

void TestMrdConst::levelRows_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("preset");
    QTest::addColumn<uint>("colour");
    // The u suffix keeps the value a uint, the declared type of the column; Qt Test does not
    // accept a row value of another type.
    QTest::newRow("Egyéni") << 0 << false << 0x6b4c9au;
    QTest::newRow("Kezdő") << 1 << true << 0x1f77b4u;
    QTest::newRow("Haladó") << 2 << true << 0x2ca02cu;
    QTest::newRow("Profi") << 3 << true << 0xe69f00u;
    QTest::newRow("Mester (2)") << 4 << true << 0x8c564bu;
    QTest::newRow("Mester (16)") << 5 << true << 0x17becfu;
}

// Each row of the level table, and the range and lists made from it.
void TestMrdConst::levelRows()
{
    QFETCH(int, level);
    QFETCH(bool, preset);
    QFETCH(uint, colour);
    // Six levels but five presets: level 0 has a row in Levels without a board, which shifts the
    // presets by one against the level number.
    QCOMPARE(Levels.size(), std::size_t{6});
    QCOMPARE(kMinSzint, 0);
    QCOMPARE(kMaxSzint, 5);
    QCOMPARE(LevelPresets.size(), std::size_t{5});
    const Level& row = Levels[static_cast<std::size_t>(level)];
    QCOMPARE(fromUtf8(row.name), fromUtf8(LevelNames[static_cast<std::size_t>(level)]));
    QCOMPARE(row.board.has_value(), preset);
    QCOMPARE(levelBoard(level).has_value(), preset);
    QCOMPARE(uint(row.chartColour), colour);
    // row.board may be read only here, as it is empty for level 0. Each preset must repeat its
    // row's name and all five board settings.
    if (preset) {
        const LevelPreset& p = levelPreset(level);
        QCOMPARE(fromUtf8(p.name), fromUtf8(row.name));
        QCOMPARE(p.Sor, row.board->Sor);
        QCOMPARE(p.Oszlop, row.board->Oszlop);
        QCOMPARE(p.Talon, row.board->Talon);
        QCOMPARE(p.Szamjegy, row.board->Szamjegy);
        QCOMPARE(p.IdoEgyseg, row.board->IdoEgyseg);
    }
    // Outside the table a level plays with the settings' board.
    QVERIFY(!levelBoard(-1));
    // One past the last level, which is 6 here, must give no board, just like the negative level
    // above.
    QVERIFY(!levelBoard(kMaxSzint + 1));
}

void TestMrdConst::helpListsEveryLevel()
{
    // The help's table of the levels: the presets in level order with their
    // board, base, talon and time unit, then the custom level.
    QFile help(QFINDTESTDATA("../../ui/help/Mirelda.hlp"));
    QVERIFY2(help.open(QIODevice::ReadOnly), "ui/help/Mirelda.hlp not found from the test's source folder");
    const QString page = QString::fromUtf8(help.readAll());
    const qsizetype from = page.indexOf(QStringLiteral("<a name=\"szintek\">"));
    QVERIFY(from >= 0);
    const QString table = page.sliced(from, page.indexOf(QStringLiteral("</table>"), from) - from);
    QStringList listed;
    // Two patterns are needed because a repeated group keeps only its last match: the row pattern
    // captures all cells of a row as one piece, and this one then takes them apart. Attributes on
    // a cell are allowed, tags inside it are not.
    const QRegularExpression cell(QStringLiteral("<td[^>]*>([^<]*)</td>"));
    const QRegularExpression row(QStringLiteral("<tr>((?:<td[^>]*>[^<]*</td>)+)</tr>"));
    for (const QRegularExpressionMatch& r : row.globalMatch(table)) {
        QStringList cells;
        for (const QRegularExpressionMatch& c : cell.globalMatch(r.captured(1)))
            cells << c.captured(1);
        listed << cells.join(QLatin1Char('|'));
    }
    QStringList levels;
    for (int level = 1; level <= kMaxSzint; ++level) {
        const LevelPreset& p = levelPreset(level);
        const QString base = QString::number(p.Szamjegy);
        // A time unit of 0 is written out as "no timing" in Hungarian. Level 1 thus gives "Kezdő|7
        // × 7|10|5|nincs időmérés" and level 2 "Haladó|10 × 10|10|3|20 mp".
        const QString time =
            p.IdoEgyseg > 0 ? QStringLiteral("%1 mp").arg(p.IdoEgyseg) : QStringLiteral("nincs időmérés");
        levels << QStringList{fromUtf8(p.name), QStringLiteral("%1 × %2").arg(p.Sor).arg(p.Oszlop), base,
                              QString::number(p.Talon), time}
                      .join(QLatin1Char('|'));
    }
    // The base's cell may explain its digits after the number.
    for (QString& line : listed) {
        QStringList cells = line.split(QLatin1Char('|'));
        // Keeps what stands before the first blank of the third cell, so "16 (0-F)" would become
        // "16". Lines with another number of cells, as the custom level's row may have, are left
        // as they are.
        if (cells.size() == 5)
            cells[2] = cells[2].section(QLatin1Char(' '), 0, 0);
        line = cells.join(QLatin1Char('|'));
    }
    // The extra row is the custom level. Checking the count first also makes sure that last()
    // below has a row to return.
    QCOMPARE(listed.size(), levels.size() + 1);
    QCOMPARE(listed.mid(0, levels.size()), levels);
    // Of the custom row only the name is compared, since it has no fixed board to list.
    QVERIFY(listed.last().startsWith(fromUtf8(Levels.front().name) + QLatin1Char('|')));
}

void TestMrdConst::applyLevel_data()
{
    // The presets' own table serves again: what levelPreset() returns for a level is what
    // applyLevel() has to write into the header.
    levelPresets_data();
}

void TestMrdConst::applyLevel()
{
    QFETCH(int, level);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, talon);
    QFETCH(int, base);
    QFETCH(int, timeUnit);
    // 9 columns, 12 rows, base 7, talon 4, time unit 50 before.
    GameHeader h = customHeader();
    mirelda::applyLevel(h, level);
    QCOMPARE(h.Szint, level);
    QCOMPARE(h.Oszlop, cols);
    QCOMPARE(h.Sor, rows);
    QCOMPARE(h.Szamjegy, base);
    QCOMPARE(h.Talon, talon);
    QCOMPARE(h.IdoEgyseg, timeUnit);

    // Everything that is no board setting stays.
    GameHeader rest = h;
    // Puts the six fields applyLevel() may change back to their old values. One comparison then
    // covers all the others, such as scores, name and type, without naming them.
    const GameHeader before = customHeader();
    rest.Szint = before.Szint;
    rest.Oszlop = before.Oszlop;
    rest.Sor = before.Sor;
    rest.Szamjegy = before.Szamjegy;
    rest.Talon = before.Talon;
    rest.IdoEgyseg = before.IdoEgyseg;
    QVERIFY(rest == before);
}

void TestMrdConst::applyLevelZeroKeepsBoardSettings()
{
    GameHeader h = customHeader();
    // Starts from level 3 so that the change to 0 can be seen; customHeader() already has level 0.
    h.Szint = 3;
    mirelda::applyLevel(h, 0);
    QCOMPARE(h.Szint, 0);
    GameHeader expected = customHeader();
    expected.Szint = 0;
    QVERIFY(h == expected);
}

void TestMrdConst::isDefaultScoring_data()
{
    QTest::addColumn<int>("field"); // -1: unchanged; 0..7 PontEl; 8..11 the penalties
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("defaults, time unit 0, level 0") << -1 << 0 << true;
    QTest::newRow("PontEl[8] 641") << 7 << 641 << false;
    QTest::newRow("SugoHiba -99") << 11 << -99 << false;
    // Each of the first seven entries is made wrong on its own, PontEl[1] as 6 instead of 5. The
    // eighth has its row above with 641, so a check that skips one entry is found.
    for (int k = 1; k <= 7; ++k)
        QTest::addRow("PontEl[%d] one more", k) << k - 1 << DefaultPoints[static_cast<std::size_t>(k - 1)] + 1 << false;
    QTest::newRow("PontIdo -4") << 8 << -4 << false;
    QTest::newRow("PontKirak -9") << 9 << -9 << false;
    QTest::newRow("PontNemKell -49") << 10 << -49 << false;
    QTest::newRow("PontIdo 0") << 8 << 0 << false;
}

void TestMrdConst::isDefaultScoring()
{
    QFETCH(int, field);
    QFETCH(int, value);
    QFETCH(bool, expected);
    GameHeader h = defaultScored();
    // Field numbers 0 to 7 index PontEl directly, so 7 is the entry the row calls PontEl[8]. With
    // -1 none of these conditions holds and the header keeps its defaults.
    if (field >= 0 && field < 8)
        h.PontEl[static_cast<std::size_t>(field)] = value;
    if (field == 8)
        h.PontIdo = value;
    if (field == 9)
        h.PontKirak = value;
    if (field == 10)
        h.PontNemKell = value;
    if (field == 11)
        h.SugoHiba = value;
    QCOMPARE(mirelda::isDefaultScoring(h), expected);

    // Type, level, board and time unit play no part.
    h.Tipus = 6;
    h.Szint = 5;
    h.Oszlop = 25;
    h.IdoEgyseg = 120;
    // The same answer is expected again for both kinds of row: these settings must neither spoil
    // default scores nor make changed ones pass.
    QCOMPARE(mirelda::isDefaultScoring(h), expected);
}

void TestMrdConst::setDefaultScoring()
{
    // A fresh header must not count as default scoring already, or the check after
    // setDefaultScoring() would prove nothing.
    QVERIFY(!mirelda::isDefaultScoring(GameHeader{}));
    GameHeader h = customHeader();
    mirelda::setDefaultScoring(h);
    QVERIFY(mirelda::isDefaultScoring(h));
    // pontEl() counts from 1, so these are the first and the last of the eight entries.
    QCOMPARE(h.pontEl(1), 5);
    QCOMPARE(h.pontEl(8), 640);
    QCOMPARE(h.SugoHiba, -100);
    // Nothing else moves.
    QCOMPARE(h.Oszlop, 9);
    // Compared with the numbers customHeader() sets, which differ from those of a fresh header or
    // a preset.
    QCOMPARE(h.Szamjegy, 7);
    QCOMPARE(h.IdoEgyseg, 50);
    QCOMPARE(h.Tipus, 4);
    QCOMPARE(h.Pont, 77);
}

// No application object is created; reading the help page with QFile does not need one.
QTEST_APPLESS_MAIN(TestMrdConst)
#include "test_mrdconst.moc"
