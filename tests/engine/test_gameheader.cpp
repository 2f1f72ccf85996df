// SPDX-License-Identifier: GPL-3.0-or-later
// The 116-byte settings block: every offset against hand-built bytes, and the name's short string.
#include "engine/gameheader.h"

#include <QTest>

#include <climits>
#include <cstdint>
#include <vector>

using namespace mirelda;

namespace {

// Each field differs from every other and uses more than its low byte, so a
// field written at the wrong place or with the wrong byte order shows.
GameHeader distinctHeader()
{
    // Tipus, Szamjegy and Talon stay small here; the other integers fill higher bytes too.
    // fieldOffsets_data() and the encode tests both call this function, so a value changed here
    // changes on both sides of those checks.
    GameHeader h;
    h.Tipus = 6;
    h.Szint = 0x0105;
    h.Oszlop = 0x00010019;
    h.Sor = 0x01000018;
    h.Szamjegy = 16;
    h.Talon = 5;
    h.IdoEgyseg = INT32_MAX;
    // The eight entries run from 0x11223301 to 0x11223308 and differ just in their low byte, so a
    // table shifted by one element shows at once.
    for (int k = 1; k <= 8; ++k)
        h.PontEl[static_cast<std::size_t>(k - 1)] = 0x11223300 + k;
    h.PontIdo = -5;
    h.PontKirak = -10;
    h.PontNemKell = -50;
    h.SugoHiba = INT32_MIN;
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the c
    // of "cs" would be read as part of the escape and the value would not fit a char.
    h.Nev = "Kov\xE1"
            "cs"; // "Kovács" in Windows-1250
    h.Pont = -123456789;
    h.IdoMp = 0x0A0B0C0D;
    return h;
}

// The field at a byte offset of the block, as the layout table places them.
std::int32_t fieldAt(const GameHeader& h, int offset)
{
    // Offsets 76 to 107 have no case on purpose: they hold the name's length byte, its 30 bytes
    // and the filler, none of which is an integer field.
    switch (offset) {
    case 0:
        return h.Tipus;
    case 4:
        return h.Szint;
    case 8:
        return h.Oszlop;
    case 12:
        return h.Sor;
    case 16:
        return h.Szamjegy;
    case 20:
        return h.Talon;
    case 24:
        return h.IdoEgyseg;
    case 60:
        return h.PontIdo;
    case 64:
        return h.PontKirak;
    case 68:
        return h.PontNemKell;
    case 72:
        return h.SugoHiba;
    case 108:
        return h.Pont;
    case 112:
        return h.IdoMp;
    default:
        break;
    }
    // pontEl() counts from 1, hence 24 and not 28: offset 28 gives (28 - 24) / 4 = 1 and offset 56
    // gives 8.
    if (offset >= 28 && offset < 60 && offset % 4 == 0)
        return h.pontEl((offset - 24) / 4);
    // qFail() records the failure but does not leave this function, so a value must still be
    // returned.
    QTest::qFail("no field at this offset", __FILE__, __LINE__);
    return 0;
}

// Writes the low byte first. The caller must leave room for four bytes from the offset on, as the
// indexing is unchecked.
void putLittleEndian(std::vector<std::uint8_t>& bytes, int offset, std::int32_t value)
{
    // Going through the unsigned type makes the shifts well defined for negative values: -5
    // becomes 0xFFFFFFFB and is stored as FB FF FF FF.
    const auto u = static_cast<std::uint32_t>(value);
    bytes[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(u & 0xFF);
    bytes[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>((u >> 8) & 0xFF);
    bytes[static_cast<std::size_t>(offset) + 2] = static_cast<std::uint8_t>((u >> 16) & 0xFF);
    bytes[static_cast<std::size_t>(offset) + 3] = static_cast<std::uint8_t>((u >> 24) & 0xFF);
}

std::vector<std::uint8_t> zeroBlock()
{
    // The parentheses matter: with braces the two arguments would be taken as the elements of a
    // two-byte vector.
    return std::vector<std::uint8_t>(kGameHeaderSize, 0);
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, to fill its rows. The round trip alone would miss a mistake made alike in encoding and
// decoding, so the other tests compare with bytes and offsets written out here.
class TestGameHeader : public QObject {
    Q_OBJECT

private slots:
    // The literal 116 is meant: comparing with kGameHeaderSize would let the constant and the
    // block change together unnoticed.
    void sizeIs116() { QCOMPARE(encodeHeader(GameHeader{}).size(), std::size_t{116}); }

    void roundTrip_data();
    void roundTrip();

    void encodeWritesFieldAtOffset();
    // Encoding and decoding share one table, so both directions are held to the same offsets.
    void encodeWritesFieldAtOffset_data() { fieldOffsets_data(); }
    void decodeReadsFieldAtOffset();
    void decodeReadsFieldAtOffset_data() { fieldOffsets_data(); }

    void encodeWholeBlockByHand();
    void nameLayout();
    void longNameIsCutOnEncode();
    void decodeClampsNameLength_data();
    void decodeClampsNameLength();
    void decodeIgnoresBytesAfterName();
    void decodeIgnoresFiller();
    void shortSpanGivesNothing_data();
    void shortSpanGivesNothing();
    void longerSpanReadsFirstBlock();

    void wrappingAdd_data();
    void wrappingAdd();

private:
    // Kept out of the slots because it belongs to no single test; the two _data slots above
    // forward to it.
    static void fieldOffsets_data();
};

// A row carries just a case number and roundTrip() builds the header for it; 0 leaves the header
// as constructed.
void TestGameHeader::roundTrip_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("all zero") << 0;
    QTest::newRow("distinct, negatives, extremes") << 1;
    QTest::newRow("30-byte name with high bytes") << 2;
    QTest::newRow("defaults of a fresh setup") << 3;
}

void TestGameHeader::roundTrip()
{
    QFETCH(int, which);
    GameHeader h;
    if (which == 1)
        h = distinctHeader();
    // A name of exactly 30 bytes fills its field to the last byte. The marks 0x01 and 0xFF at its
    // ends and the extreme values in the two fields behind it show a name that is cut short or
    // runs over.
    if (which == 2) {
        h = distinctHeader();
        h.Nev = std::string(30, '\xF0');
        h.Nev[0] = '\x01';
        h.Nev[29] = '\xFF';
        h.Pont = INT32_MAX;
        h.IdoMp = INT32_MIN;
    }
    if (which == 3) {
        h.Szint = 1;
        h.Oszlop = h.Sor = 10;
        h.Szamjegy = 10;
        h.Talon = 5;
        h.IdoEgyseg = 20;
        h.PontEl = {5, 10, 20, 40, 80, 160, 320, 640};
        h.PontIdo = -5;
        h.PontKirak = -10;
        h.PontNemKell = -50;
        h.SugoHiba = -100;
    }
    const HeaderBytes bytes = encodeHeader(h);
    const std::optional<GameHeader> back = decodeHeader(bytes);
    QVERIFY(back.has_value());
    QVERIFY(*back == h);
    // The name is compared on its own too, so the check on it does not rest on operator== alone.
    QCOMPARE(QByteArray::fromStdString(back->Nev), QByteArray::fromStdString(h.Nev));
}

void TestGameHeader::fieldOffsets_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    const GameHeader h = distinctHeader();
    QTest::newRow("Tipus at 0") << 0 << h.Tipus;
    QTest::newRow("Szint at 4") << 4 << h.Szint;
    QTest::newRow("Oszlop at 8") << 8 << h.Oszlop;
    QTest::newRow("Sor at 12") << 12 << h.Sor;
    QTest::newRow("Szamjegy at 16") << 16 << h.Szamjegy;
    QTest::newRow("Talon at 20") << 20 << h.Talon;
    QTest::newRow("IdoEgyseg at 24") << 24 << h.IdoEgyseg;
    // PontEl[1] lands at 24 + 4 = 28 and PontEl[8] at 24 + 32 = 56, right before PontIdo at 60.
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("PontEl[%d] at %d", n, 24 + 4 * n) << 24 + 4 * n << h.pontEl(n);
    QTest::newRow("PontIdo at 60, negative") << 60 << h.PontIdo;
    QTest::newRow("PontKirak at 64, negative") << 64 << h.PontKirak;
    QTest::newRow("PontNemKell at 68, negative") << 68 << h.PontNemKell;
    QTest::newRow("SugoHiba at 72, INT32_MIN") << 72 << h.SugoHiba;
    QTest::newRow("Pont at 108, negative") << 108 << h.Pont;
    QTest::newRow("IdoMp at 112") << 112 << h.IdoMp;
}

// Checks the four bytes one by one, low byte first: Oszlop, 0x00010019 at offset 8, must give 19
// 00 01 00. The expected value comes from the same distinctHeader() that is encoded.
void TestGameHeader::encodeWritesFieldAtOffset()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    const HeaderBytes bytes = encodeHeader(distinctHeader());
    const auto u = static_cast<std::uint32_t>(value);
    const auto at = static_cast<std::size_t>(offset);
    QCOMPARE(bytes[at], static_cast<std::uint8_t>(u & 0xFF));
    QCOMPARE(bytes[at + 1], static_cast<std::uint8_t>((u >> 8) & 0xFF));
    QCOMPARE(bytes[at + 2], static_cast<std::uint8_t>((u >> 16) & 0xFF));
    QCOMPARE(bytes[at + 3], static_cast<std::uint8_t>((u >> 24) & 0xFF));
}

void TestGameHeader::decodeReadsFieldAtOffset()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    // Only this field is set; every other one must come out 0.
    std::vector<std::uint8_t> bytes = zeroBlock();
    putLittleEndian(bytes, offset, value);
    const std::optional<GameHeader> h = decodeHeader(bytes);
    QVERIFY(h.has_value());
    QCOMPARE(fieldAt(*h, offset), value);
    for (int other = 0; other < 116; other += 4) {
        // Offsets 76 to 107 are skipped because fieldAt() fails the test for them; the name is
        // checked after the loop, where a zero length byte must give an empty string.
        if (other == offset || (other >= 76 && other < 108))
            continue;
        if (fieldAt(*h, other) != 0)
            QFAIL(qPrintable(QStringLiteral("field at %1 is %2").arg(other).arg(fieldAt(*h, other))));
    }
    QVERIFY(h->Nev.empty());
}

void TestGameHeader::encodeWholeBlockByHand()
{
    std::vector<std::uint8_t> expected = zeroBlock();
    const GameHeader h = distinctHeader();
    // These are all the integer fields. The bytes not written here, the unused part of the name
    // and the filler, stay 0 in the expected block, so the encoder has to clear them.
    for (int offset : {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 108, 112})
        putLittleEndian(expected, offset, fieldAt(h, offset));
    expected[76] = 6;
    const char name[] = "Kov\xE1"
                        "cs";
    // Stops after six characters, so the literal's closing zero is not copied; the name takes
    // bytes 77 to 82.
    for (int i = 0; i < 6; ++i)
        expected[77 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(name[i]);

    const HeaderBytes bytes = encodeHeader(h);
    for (std::size_t i = 0; i < kGameHeaderSize; ++i) {
        if (bytes[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("byte %1 is %2, expected %3").arg(i).arg(bytes[i]).arg(expected[i])));
    }
    // And the hand-built block decodes to the same header.
    const std::optional<GameHeader> back = decodeHeader(expected);
    QVERIFY(back.has_value());
    QVERIFY(*back == h);
}

void TestGameHeader::nameLayout()
{
    GameHeader h;
    h.Nev = "Kov\xE1"
            "cs";
    const HeaderBytes bytes = encodeHeader(h);
    QCOMPARE(bytes[76], std::uint8_t{6});
    QCOMPARE(bytes[77], std::uint8_t{'K'});
    QCOMPARE(bytes[80], std::uint8_t{0xE1});
    QCOMPARE(bytes[82], std::uint8_t{'s'});
    // Covers the 24 unused name bytes, 83 to 106, and the filler at 107.
    for (std::size_t i = 83; i <= 107; ++i)
        QCOMPARE(bytes[i], std::uint8_t{0});
}

void TestGameHeader::longNameIsCutOnEncode()
{
    GameHeader h;
    // The tail uses letters other than 'a', so a byte kept beyond the 30th would be told apart
    // from the name.
    h.Nev = std::string(30, 'a') + "BCDEFGHIJK"; // 40 bytes
    h.Pont = -1;
    const HeaderBytes bytes = encodeHeader(h);
    QCOMPARE(bytes[76], std::uint8_t{30});
    for (std::size_t i = 77; i < 107; ++i)
        QCOMPARE(bytes[i], std::uint8_t{'a'});
    QCOMPARE(bytes[107], std::uint8_t{0});    // the filler is not overwritten by the 31st byte
    QCOMPARE(bytes[108], std::uint8_t{0xFF}); // Pont still where it belongs
    const std::optional<GameHeader> back = decodeHeader(bytes);
    QVERIFY(back.has_value());
    QCOMPARE(QByteArray::fromStdString(back->Nev), QByteArray(30, 'a'));
    QCOMPARE(back->Pont, -1);
}

// 30 is the longest length taken as it is and 31 the first that is held back. 200 and 255 also
// have the top bit set, so a length read as signed would turn negative.
void TestGameHeader::decodeClampsNameLength_data()
{
    QTest::addColumn<int>("lengthByte");
    QTest::addColumn<int>("expectedLength");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("29") << 29 << 29;
    QTest::newRow("30") << 30 << 30;
    QTest::newRow("31 is held to 30") << 31 << 30;
    QTest::newRow("200 is held to 30") << 200 << 30;
    QTest::newRow("255 is held to 30") << 255 << 30;
}

void TestGameHeader::decodeClampsNameLength()
{
    QFETCH(int, lengthByte);
    QFETCH(int, expectedLength);
    // Exactly 116 bytes on the heap: a read past the block trips the sanitizer.
    std::vector<std::uint8_t> bytes = zeroBlock();
    bytes[76] = static_cast<std::uint8_t>(lengthByte);
    // The 30 name bytes run A to Z and then A to D, so a wrong start or length changes the text.
    for (std::size_t i = 77; i < 107; ++i)
        bytes[i] = static_cast<std::uint8_t>('A' + (i - 77) % 26);
    bytes[107] = '#'; // the filler never becomes part of the name
    // 0x23232323 is four '#' characters, which carries the mark from the filler on through Pont: a
    // name read too far would contain one.
    putLittleEndian(bytes, 108, 0x23232323);
    const std::optional<GameHeader> h = decodeHeader(bytes);
    QVERIFY(h.has_value());
    QCOMPARE(int(h->Nev.size()), expectedLength);
    QVERIFY(h->Nev.find('#') == std::string::npos);
    QCOMPARE(QByteArray::fromStdString(h->Nev),
             QByteArray(reinterpret_cast<const char*>(bytes.data()) + 77, expectedLength));
}

void TestGameHeader::decodeIgnoresBytesAfterName()
{
    std::vector<std::uint8_t> bytes = zeroBlock();
    // The length byte alone ends the name: with 3 stored, the seven characters after "abc" are
    // left out although no zero byte separates them.
    bytes[76] = 3;
    const char text[] = "abcGARBAGE";
    for (std::size_t i = 0; i < 10; ++i)
        bytes[77 + i] = static_cast<std::uint8_t>(text[i]);
    const std::optional<GameHeader> h = decodeHeader(bytes);
    QVERIFY(h.has_value());
    QCOMPARE(QByteArray::fromStdString(h->Nev), QByteArray("abc"));
}

void TestGameHeader::decodeIgnoresFiller()
{
    HeaderBytes bytes = encodeHeader(distinctHeader());
    bytes[107] = 0xAB;
    const std::optional<GameHeader> h = decodeHeader(bytes);
    QVERIFY(h.has_value());
    QVERIFY(*h == distinctHeader());
}

// 77 bytes reach just past the length byte, so the name itself is missing; 115 is one byte short
// of a whole block.
void TestGameHeader::shortSpanGivesNothing_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("1 byte") << 1;
    QTest::newRow("up to the name") << 77;
    QTest::newRow("115 bytes") << 115;
}

void TestGameHeader::shortSpanGivesNothing()
{
    QFETCH(int, size);
    const HeaderBytes full = encodeHeader(distinctHeader());
    const std::vector<std::uint8_t> part(full.begin(), full.begin() + size);
    QVERIFY(!decodeHeader(part).has_value());
}

void TestGameHeader::longerSpanReadsFirstBlock()
{
    const HeaderBytes full = encodeHeader(distinctHeader());
    std::vector<std::uint8_t> longer(full.begin(), full.end());
    // Only the 84 added bytes become 0x77. Extra data must neither be refused nor leak into the
    // fields.
    longer.resize(200, 0x77);
    const std::optional<GameHeader> h = decodeHeader(longer);
    QVERIFY(h.has_value());
    QVERIFY(*h == distinctHeader());
}

void TestGameHeader::wrappingAdd_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("sum");
    QTest::newRow("plain") << 100 << -150 << -50;
    // The true sum is 2147484287; less 2^32 that is -2147483009, which equals INT32_MIN + 639.
    QTest::newRow("max + 640 wraps") << INT32_MAX << 640 << INT32_MIN + 639;
    QTest::newRow("min - 100 wraps") << INT32_MIN << -100 << INT32_MAX - 99;
    QTest::newRow("min + min") << INT32_MIN << INT32_MIN << 0;
    QTest::newRow("max + 0") << INT32_MAX << 0 << INT32_MAX;
}

void TestGameHeader::wrappingAdd()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, sum);
    // The namespace is needed: inside the class the plain name finds this test slot, which takes
    // no arguments.
    QCOMPARE(mirelda::wrappingAdd(a, b), sum);
}

// The main function made here creates no application object. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestGameHeader)
#include "test_gameheader.moc"
