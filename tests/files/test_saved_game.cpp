// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games: record layout against hand-built bytes, the record counts of
// the smallest and largest game, every rule of a loadable file, and the
// atomic write and bounded read.
#include "tests/support/files_test_util.h"

#include "engine/MrdConst.h"
#include "files/saved_game.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <limits>

using namespace mirelda;
using mirelda::test::readFile;
using mirelda::test::writeFile;

namespace {

// Fills the board with a fixed pattern, so that tests can build the same game again and compare.
// Every third cell from index 0 is empty and the others hold their index modulo the base: with
// base 10, cells 0 to 11 are -1, 1, 2, -1, 4, 5, -1, 7, 8, -1, 0, 1. The talon counts up from 1,
// also modulo the base.
SavedGame makeGame(int columns, int rows, int talonSize, int base)
{
    SavedGame game;
    game.header.Tipus = 2;
    game.header.Szint = 0;
    game.header.Oszlop = columns;
    game.header.Sor = rows;
    game.header.Szamjegy = base;
    game.header.Talon = talonSize;
    game.header.IdoEgyseg = 20;
    setDefaultScoring(game.header);
    // A hex escape runs on for as long as hex digits follow. These end where they should because t
    // and k are not hex digits.
    game.header.Nev = "J\xE1t\xE9kos"; // "Játékos" in Windows-1250
    game.header.Pont = 345;
    game.header.IdoMp = 125;
    for (int i = 0; i < columns * rows; ++i)
        game.cells.push_back(i % 3 == 0 ? -1 : i % base);
    for (int i = 0; i < talonSize; ++i)
        game.talon.push_back((i + 1) % base);
    return game;
}

// Puts the number together from its lowest byte upwards, so the result does not depend on the byte
// order of the machine. The bytes 9C FF FF FF give -100.
std::int32_t int32At(const QByteArray& bytes, qsizetype offset)
{
    std::uint32_t v = 0;
    // The cast to uint8_t comes first because char may be signed: a byte such as 9C would
    // otherwise widen to a negative number and set all the higher bits.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// The inverse of int32At: 10 is stored as 0A 00 00 00 and -1 as four FF bytes. It overwrites in
// place, so the array must already reach offset + 4.
void putInt32(QByteArray& bytes, qsizetype offset, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(v >> (8 * i));
}

QByteArray record(const QByteArray& file, int n)
{
    return file.mid(n * kSaveRecordSize, kSaveRecordSize);
}

// A 5 x 5 game, base 10, talon 2: records 0 header, 1..25 cells, 26 and 27 talon.
QByteArray smallFile()
{
    // One header, 25 cells and 2 talon entries make 28 records. Cell i therefore sits in record i
    // + 1, and the talon head in record 26.
    return encodeSavedGame(makeGame(5, 5, 2, 10));
}

// Overwrites the kind, index and value of an existing record. The three bytes after the kind and
// everything from byte 12 on stay as they were, so a test changes only what it names.
void setRecord(QByteArray& file, int n, int kind, std::int32_t index, std::int32_t value)
{
    const qsizetype at = static_cast<qsizetype>(n) * kSaveRecordSize;
    file[at] = static_cast<char>(kind);
    putInt32(file, at + 4, index);
    putInt32(file, at + 8, value);
}

} // namespace

// The encoder is checked against fixed offsets and the decoder against bytes built without the
// encoder. A round trip alone would miss a mistake made the same way on both sides.
class TestSavedGame : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // The expected count is one header plus columns times rows plus the talon size: 1 + 25 + 1 =
    // 27, 1 + 625 + 5 = 631 and 1 + 84 + 3 = 88.
    void recordCounts_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("talonSize");
        QTest::addColumn<int>("records");
        QTest::newRow("5 x 5, talon 1") << 5 << 5 << 1 << 27;
        QTest::newRow("25 x 25, talon 5") << 25 << 25 << 5 << 631;
        QTest::newRow("7 x 12, talon 3") << 7 << 12 << 3 << 88;
    }

    void recordCounts()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, talonSize);
        QFETCH(int, records);
        const QByteArray bytes = encodeSavedGame(makeGame(columns, rows, talonSize, 16));
        QCOMPARE(bytes.size(), records * kSaveRecordSize);
    }

    void recordLayout()
    {
        const SavedGame game = makeGame(5, 5, 2, 10);
        const QByteArray file = encodeSavedGame(game);

        // Header record: kind 0, three zero bytes, then the settings block.
        const QByteArray head = record(file, 0);
        QCOMPARE(head.left(4), QByteArray(4, '\0'));
        // In these offsets the 4 skips the kind byte and its three zero bytes; the second number
        // is the position inside the header block.
        QCOMPARE(int32At(head, 4 + 0), 2);    // Tipus
        QCOMPARE(int32At(head, 4 + 8), 5);    // Oszlop
        QCOMPARE(int32At(head, 4 + 12), 5);   // Sor
        QCOMPARE(int32At(head, 4 + 16), 10);  // Szamjegy
        QCOMPARE(int32At(head, 4 + 20), 2);   // Talon
        QCOMPARE(int32At(head, 4 + 28), 5);   // PontEl[1]
        // The PontEl entries are four bytes apart, so entry 8 lies 7 * 4 = 28 bytes after entry 1,
        // at 56.
        QCOMPARE(int32At(head, 4 + 56), 640); // PontEl[8]
        QCOMPARE(int32At(head, 4 + 72), -100);
        // The name is stored with a length byte in front: 7 here, followed by the seven
        // Windows-1250 bytes. Up to 30 characters fit at offsets 77 to 106, and offset 107 is
        // filler before the next number.
        QCOMPARE(head.at(4 + 76), '\7');
        QCOMPARE(head.mid(4 + 77, 7), QByteArray("J\xE1t\xE9kos"));
        QCOMPARE(int32At(head, 4 + 108), 345);
        QCOMPARE(int32At(head, 4 + 112), 125);
        const HeaderBytes expected = encodeHeader(game.header);
        // The 116 bytes are the whole record without its first four, so the block must be exactly
        // what encodeHeader produces.
        QCOMPARE(head.mid(4), QByteArray(reinterpret_cast<const char*>(expected.data()), 116));

        // Cell records in index order, talon records head first; all the
        // rest of every record repeats the header record.
        for (int n = 1; n < 28; ++n) {
            const QByteArray r = record(file, n);
            const bool cell = n <= 25;
            QCOMPARE(r.at(0), cell ? '\1' : '\2');
            QCOMPARE(r.mid(1, 3), QByteArray(3, '\0'));
            // Records 1 to 25 map to cells 0 to 24, and records 26 and 27 to talon places 0 and 1.
            const int index = cell ? n - 1 : n - 26;
            QCOMPARE(int32At(r, 4), index);
            QCOMPARE(int32At(r, 8), cell ? game.cells[index] : game.talon[index]);
            // Index and value take the place of the first two header numbers, Tipus and Szint, so
            // the repeated header bytes begin at 12, with Oszlop.
            QCOMPARE(r.mid(12), head.mid(12));
        }
        // A literal check that an empty cell is written as -1; the loop above only compares the
        // file with the game it came from.
        QCOMPARE(int32At(record(file, 1), 8), -1);
    }

    void decodesItsOwnFile()
    {
        // The largest board, talon and base, so the limits themselves must be accepted.
        const SavedGame game = makeGame(25, 25, 5, 16);
        const SavedGameDecode decode = decodeSavedGame(encodeSavedGame(game));
        QVERIFY2(decode.game, qPrintable(decode.reason));
        QVERIFY(decode.reason.isEmpty());
        QCOMPARE(decode.game->header, game.header);
        QCOMPARE(decode.game->cells, game.cells);
        QCOMPARE(decode.game->talon, game.talon);
    }

    // The longest name the file holds comes back whole, accents and all.
    void longestNameRoundTrips()
    {
        SavedGame game = makeGame(5, 5, 1, 3);
        // In Windows-1250 each accented letter is one byte, which makes the name 9 + 1 + 12 + 1 +
        // 7 = 30 bytes long.
        game.header.Nev = std::string("\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p Bajnoka");
        // Guards the test itself: a shorter literal would no longer reach the limit.
        QCOMPARE(game.header.Nev.size(), kNevMaxLength);
        const QByteArray file = encodeSavedGame(game);
        QCOMPARE(static_cast<int>(file[4 + 76]), 30);
        const SavedGameDecode decode = decodeSavedGame(file);
        QVERIFY2(decode.game, qPrintable(decode.reason));
        QCOMPARE(decode.game->header.Nev, game.header.Nev);
        QCOMPARE(decode.game->header, game.header);
    }

    void decodesHandBuiltFile()
    {
        // Built byte by byte: a 5 x 5 board, base 2, talon 1, two cells given.
        QByteArray file(4 * kSaveRecordSize, '\0');
        putInt32(file, 4 + 0, 1);  // Tipus
        putInt32(file, 4 + 4, 0);  // Szint
        putInt32(file, 4 + 8, 5);  // Oszlop
        putInt32(file, 4 + 12, 5); // Sor
        putInt32(file, 4 + 16, 2); // Szamjegy
        putInt32(file, 4 + 20, 1); // Talon
        file[4 + 76] = 3;
        file.replace(4 + 77, 3, "Ann");
        file[4 + 107] = '\x33'; // filler, ignored
        file[1] = '\x44';       // filler, ignored
        // The cell records come out of order and with the talon record between them, so the
        // decoder must place cells by their stored index. The 23 cells without a record stay -1.
        setRecord(file, 1, 1, 24, 1);
        setRecord(file, 2, 2, 0, 1);
        setRecord(file, 3, 1, 0, 0);
        const SavedGameDecode decode = decodeSavedGame(file);
        QVERIFY2(decode.game, qPrintable(decode.reason));
        QCOMPARE(decode.game->header.Tipus, 1);
        QCOMPARE(decode.game->header.Nev, std::string("Ann"));
        std::vector<std::int32_t> cells(25, -1);
        cells[0] = 0;
        cells[24] = 1;
        QCOMPARE(decode.game->cells, cells);
        QCOMPARE(decode.game->talon, std::vector<std::int32_t>{1});
    }

    void tolerated_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("emptyCell"); // a cell left without its record
        // 119 bytes is one short of a whole record, the longest tail that still has to be ignored.
        QByteArray partial = smallFile() + QByteArray(119, '\xEE');
        QTest::newRow("trailing part shorter than a record") << partial << -1;
        QByteArray unknown = smallFile();
        // Index and value would both be out of range for a cell of this board, so the row also
        // shows that they are not checked for an unknown kind.
        setRecord(unknown, 7, 9, 12345, 99); // kind 9: skipped, cell 6 stays empty
        QTest::newRow("record of another kind") << unknown << 6;
        QByteArray missing = smallFile();
        // The file now has 27 records instead of 28, yet it loads because the talon is complete.
        // Cell 11 held the digit 1, so the loss shows as -1.
        missing.remove(12 * kSaveRecordSize, kSaveRecordSize); // drops cell 11
        QTest::newRow("cell without a record") << missing << 11;
    }

    void tolerated()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, emptyCell);
        const SavedGameDecode decode = decodeSavedGame(bytes);
        QVERIFY2(decode.game, qPrintable(decode.reason));
        const SavedGame original = makeGame(5, 5, 2, 10);
        // An emptyCell of -1 matches no index, so in that row all 25 cells must equal the
        // original.
        for (int i = 0; i < 25; ++i)
            QCOMPARE(decode.game->cells[i], i == emptyCell ? -1 : original.cells[i]);
        QCOMPARE(decode.game->talon, original.talon);
    }

    // Each row damages a good file and gives the full message expected. Where an input breaks more
    // than one rule, the row also fixes which of them is reported.
    void rejected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = smallFile();

        QTest::newRow("empty") << QByteArray() << QStringLiteral("A fájl nem Mirelda mentés: rövidebb egy rekordnál.");
        QTest::newRow("shorter than a header")
            << good.left(119) << QStringLiteral("A fájl nem Mirelda mentés: rövidebb egy rekordnál.");

        QByteArray b = good;
        b[0] = 1;
        QTest::newRow("first record not a header")
            << b << QStringLiteral("A fájl nem Mirelda mentés: az első rekord nem fejléc.");
        // Starts again from the good file, so damage from one row does not carry over into the
        // next.
        b = good;
        b[10 * kSaveRecordSize] = 0;
        QTest::newRow("second header") << b << QStringLiteral("A fájl hibás: a(z) 11. rekord egy második fejléc.");
        // The appended header has index 28, and messages count records from 1, hence 29. It is
        // refused even though the game before it is complete.
        b = good + record(good, 0);
        QTest::newRow("header at the end") << b << QStringLiteral("A fájl hibás: a(z) 29. rekord egy második fejléc.");

        b = good;
        b[4 + 76] = 31;
        QTest::newRow("name length 31") << b
                                        << QStringLiteral(
                                               "A játékos nevének hossza hibás (31 karakter, legfeljebb 30 lehet).");
        // Returns a changed copy with one header number replaced and leaves the good file alone.
        // The offset counts inside the header block, so the lambda adds the 4 bytes in front of
        // it.
        const auto header = [&good](int offset, std::int32_t value) {
            QByteArray changed = good;
            putInt32(changed, 4 + offset, value);
            return changed;
        };
        // The message shows both sizes, also the one that is right, so each row fills in 5 for the
        // side it did not change.
        const QString size = QStringLiteral("A tábla mérete hibás (%1 × %2; mindkettő 5 és 25 között lehet).");
        QTest::newRow("Oszlop 4") << header(8, 4) << size.arg(4).arg(5);
        QTest::newRow("Oszlop 26") << header(8, 26) << size.arg(26).arg(5);
        QTest::newRow("Sor 0") << header(12, 0) << size.arg(5).arg(0);
        QTest::newRow("Sor 26") << header(12, 26) << size.arg(5).arg(26);
        QTest::newRow("Szamjegy 1") << header(16, 1)
                                    << QStringLiteral("A számrendszer alapja hibás (1; 2 és 16 között lehet).");
        QTest::newRow("Szamjegy 17") << header(16, 17)
                                     << QStringLiteral("A számrendszer alapja hibás (17; 2 és 16 között lehet).");
        QTest::newRow("Talon 0") << header(20, 0) << QStringLiteral("A talon mérete hibás (0; 1 és 5 között lehet).");
        QTest::newRow("Talon 6") << header(20, 6) << QStringLiteral("A talon mérete hibás (6; 1 és 5 között lehet).");
        QTest::newRow("Tipus 7") << header(0, 7) << QStringLiteral("A játék típusa hibás (7; 0 és 6 között lehet).");
        QTest::newRow("Tipus -1") << header(0, -1) << QStringLiteral("A játék típusa hibás (-1; 0 és 6 között lehet).");
        QTest::newRow("Szint 6") << header(4, 6) << QStringLiteral("A játék szintje hibás (6; 0 és 5 között lehet).");

        b = good;
        // A 5 x 5 board has the indexes 0 to 24, so 25 is the first one outside. The message
        // counts the record from 1 but gives the index as stored.
        setRecord(b, 3, 1, 25, 0);
        QTest::newRow("cell index 25 on 5 x 5")
            << b << QStringLiteral("A fájl hibás: a(z) 4. rekord mezőjének sorszáma (25) kívül esik a táblán.");
        b = good;
        setRecord(b, 3, 1, -1, 0);
        QTest::newRow("cell index -1")
            << b << QStringLiteral("A fájl hibás: a(z) 4. rekord mezőjének sorszáma (-1) kívül esik a táblán.");
        b = good;
        // Base 10 allows the digits 0 to 9. Unlike an index error, a value error names the cell
        // and counts it from 1, so index 2 is reported as 3.
        setRecord(b, 3, 1, 2, 10);
        QTest::newRow("digit equal to the base") << b << QStringLiteral("A(z) 3. mező értéke hibás (10).");
        b = good;
        // -1 stands for an empty cell, so -2 is the first wrong value below the range.
        setRecord(b, 3, 1, 2, -2);
        QTest::newRow("value -2") << b << QStringLiteral("A(z) 3. mező értéke hibás (-2).");

        b = good;
        setRecord(b, 27, 3, 1, 1); // the record for position 1 becomes an unknown kind
        QTest::newRow("talon position missing") << b << QStringLiteral("A fájl hibás: a talon 2. helye hiányzik.");
        // A file that stops early is told as cut short, not by the first record it lacks.
        const QString cut = QStringLiteral("A fájl csonka: csak %1 teljes rekord van benne, egy 5 × 5 mezős, "
                                           "2 elemű talonú játék mentése 28 rekord.");
        // Only whole records are counted: the 50 extra bytes do not make an eleventh one.
        QTest::newRow("cut inside the cell records") << good.left(10 * kSaveRecordSize + 50) << cut.arg(10);
        QTest::newRow("cut after the last cell") << good.left(26 * kSaveRecordSize) << cut.arg(26);
        QTest::newRow("cut inside the talon records") << good.left(27 * kSaveRecordSize + 119) << cut.arg(27);
        QTest::newRow("header alone") << good.left(kSaveRecordSize) << cut.arg(1);
        // With 26 + 3 = 29 records the file is long enough for this game, so it is not reported as
        // cut short, and the missing talon place is named instead.
        b = good.left(26 * kSaveRecordSize) + QByteArray(3 * kSaveRecordSize, '\x07');
        QTest::newRow("no talon, foreign records instead")
            << b << QStringLiteral("A fájl hibás: a talon 1. helye hiányzik.");
        b = good;
        // Place 0 is now present twice and place 1 not at all; the repeated place is what gets
        // reported.
        setRecord(b, 27, 2, 0, 1);
        QTest::newRow("talon position twice")
            << b << QStringLiteral("A fájl hibás: a talon 1. helye többször szerepel.");
        b = good;
        // Both places are present and both digits are valid, so only the order of the two records
        // is wrong.
        setRecord(b, 26, 2, 1, 1);
        setRecord(b, 27, 2, 0, 2);
        QTest::newRow("head not first") << b
                                        << QStringLiteral(
                                               "A fájl hibás: a talon első helye nem az első talonrekordban áll.");
        b = good;
        setRecord(b, 27, 2, 2, 1);
        QTest::newRow("talon position outside")
            << b << QStringLiteral("A fájl hibás: a(z) 28. rekord talonhelye (3) kívül esik a talonon.");
        b = good;
        // The message shows the place counted from 1. Adding 1 to the largest 32-bit value needs a
        // wider type; in 32 bits the addition would overflow.
        setRecord(b, 27, 2, std::numeric_limits<std::int32_t>::max(), 1);
        QTest::newRow("talon position at the top of the int range")
            << b << QStringLiteral("A fájl hibás: a(z) 28. rekord talonhelye (2147483648) kívül esik a talonon.");
        b = good;
        setRecord(b, 26, 2, 0, 10);
        QTest::newRow("talon digit equal to the base")
            << b << QStringLiteral("A talon 1. helyének számjegye hibás (10).");
        b = good;
        // A talon place is never empty, so the -1 that is valid for a cell is refused here.
        setRecord(b, 27, 2, 1, -1);
        QTest::newRow("talon digit -1") << b << QStringLiteral("A talon 2. helyének számjegye hibás (-1).");
    }

    void rejected()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const SavedGameDecode decode = decodeSavedGame(bytes);
        QVERIFY(!decode.game);
        QCOMPARE(decode.reason, reason);
    }

    void writeAndReadBack()
    {
        const QString path = m_dir->filePath(QStringLiteral("Save/Vendeg_20240315-1430.mrd"));
        // The folder has to exist before the write, because writeSavedGame does not create it, as
        // failedWriteGivesReport shows.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const SavedGame game = makeGame(12, 9, 4, 7);
        const FileResult written = writeSavedGame(path, game);
        QVERIFY2(written.ok, qPrintable(written.message));
        QCOMPARE(readFile(path), encodeSavedGame(game));

        const SavedGameRead read = readSavedGame(path);
        QVERIFY(read.result.ok);
        QVERIFY(read.decode.game);
        QCOMPARE(read.decode.game->cells, game.cells);

        // Writing again replaces the file whole.
        const SavedGame smaller = makeGame(5, 5, 1, 2);
        // The first game takes 1 + 108 + 4 = 113 records and this one 27, so any tail left over
        // from the first would show in the file size.
        QVERIFY(writeSavedGame(path, smaller).ok);
        QCOMPARE(QFileInfo(path).size(), 27 * kSaveRecordSize);
    }

    void failedWriteGivesReport()
    {
        // A folder in the file's place cannot be replaced.
        const QString path = m_dir->filePath(QStringLiteral("taken.mrd"));
        // The folder inside makes the one in the file's place non-empty, and the check at the end
        // shows that the failed write left it there.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        const FileResult result = writeSavedGame(path, makeGame(5, 5, 1, 10));
        QVERIFY(!result.ok);
        QVERIFY(result.message.startsWith(QStringLiteral("A játékállás nem menthető.\r")));
        QVERIFY(result.message.contains(QDir::toNativeSeparators(path)));
        QVERIFY(QFileInfo::exists(path + QStringLiteral("/inside")));

        const QString missingFolder = m_dir->filePath(QStringLiteral("nincs/x.mrd"));
        QVERIFY(!writeSavedGame(missingFolder, makeGame(5, 5, 1, 10)).ok);
        QVERIFY(!QFileInfo::exists(missingFolder));
    }

    // Two kinds of failure are kept apart: result tells whether the file could be read, and
    // decode.reason why its content is no game. An oversized or damaged file therefore still has
    // an ok result.
    void readRefusals()
    {
        const QString missing = m_dir->filePath(QStringLiteral("nincs.mrd"));
        SavedGameRead read = readSavedGame(missing);
        QVERIFY(!read.result.ok);
        QVERIFY(read.result.message.startsWith(QStringLiteral("A játékállás nem olvasható.\r")));
        QVERIFY(!read.decode.game);

        const QString huge = m_dir->filePath(QStringLiteral("nagy.mrd"));
        QByteArray bytes = smallFile();
        // The file starts with a complete game and goes on with records of unknown kind 9, which
        // would be skipped. Its size, 1 MiB plus 3360 bytes, is thus the only ground for refusing
        // it.
        bytes.append(QByteArray(1024 * 1024, '\x09'));
        writeFile(huge, bytes);
        read = readSavedGame(huge);
        QVERIFY(read.result.ok);
        QVERIFY(!read.decode.game);
        QCOMPARE(read.decode.reason,
                 QStringLiteral("A fájl nem Mirelda mentés: túl nagy (egy mentés legfeljebb 1 MiB lehet)."));

        const QString damaged = m_dir->filePath(QStringLiteral("rossz.mrd"));
        // 500 bytes hold four whole records, so the file is not too short; it fails because its
        // first kind byte is 1 instead of 0.
        writeFile(damaged, QByteArray(500, '\1'));
        read = readSavedGame(damaged);
        QVERIFY(read.result.ok);
        QCOMPARE(read.decode.reason, QStringLiteral("A fájl nem Mirelda mentés: az első rekord nem fejléc."));
    }

    void safeFileNamePart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << QStringLiteral("Vendeg") << QStringLiteral("Vendeg");
        QTest::newRow("Hungarian letters kept")
            << QString::fromUtf8("Kovács Ödön Ű") << QString::fromUtf8("Kovács Ödön Ű");
        QTest::newRow("separators") << QStringLiteral("a/b\\c") << QStringLiteral("a_b_c");
        // The leading dot and both slashes become underscores while the other dots stay. Without a
        // separator, the dots that remain cannot lead to a parent folder.
        QTest::newRow("climbing out") << QStringLiteral("../../x") << QStringLiteral("_._.._x");
        // Each of the seven characters gets its own underscore; runs are not merged.
        QTest::newRow("Windows forbidden") << QStringLiteral("<>:\"|?*") << QStringLiteral("_______");
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc\x7F") << QStringLiteral("a_b_c_");
        QTest::newRow("leading dot") << QStringLiteral(".rejtett") << QStringLiteral("_rejtett");
        QTest::newRow("inner dot kept") << QStringLiteral("a.b") << QStringLiteral("a.b");
        // U+202E reverses the displayed order of the text after it, so a file name could look
        // different from what it is.
        QTest::newRow("right-to-left override") << QString::fromUtf8("a\u202Eb") << QStringLiteral("a_b");
        // An empty name stays empty and no substitute is made up.
        QTest::newRow("empty") << QString() << QString();
    }

    void safeFileNamePart()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(mirelda::safeFileNamePart(name), safe);
    }
};

// Nothing here needs the GUI, so the test runs with a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestSavedGame)
#include "test_saved_game.moc"
