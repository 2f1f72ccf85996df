// SPDX-License-Identifier: GPL-3.0-or-later
// Mirelda.dat: the 176-byte record against hand-built bytes, the time and
// name rules of a new record, appending at a whole-record boundary and
// reading past damaged records.
#include "tests/support/files_test_util.h"

#include "engine/MrdConst.h"
#include "files/delphi_date.h"
#include "files/results_file.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cstring>
#include <memory>
#include <set>

using namespace mirelda;
using mirelda::test::readFile;
using mirelda::test::writeFile;

namespace {

// These values must stay in step with handBuiltRecord(), which spells out the same header in
// bytes. A change here without one there breaks encodesEveryFieldAtItsOffset and
// decodesHandBuiltBytes.
GameHeader sampleHeader()
{
    GameHeader h;
    h.Tipus = 3;
    h.Szint = 2;
    h.Oszlop = 10;
    h.Sor = 11;
    h.Szamjegy = 10;
    h.Talon = 3;
    h.IdoEgyseg = 20;
    // Fills the eight points and four penalties that handBuiltRecord() lists from offset 84 to
    // 131, and makes the default-scoring flag of a record built from this header true.
    setDefaultScoring(h);
    h.Nev = "Mentett";
    h.Pont = -7;
    h.IdoMp = 99;
    return h;
}

// Writes the low byte first, whatever the byte order of the machine. 1234 is 0x4D2 and becomes D2
// 04 00 00. Negative numbers come in as their unsigned two's complement, so -7 becomes F9 FF FF
// FF. The caller sees to it that four bytes exist at offset.
void putInt32(QByteArray& bytes, int offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// The record of sampleHeader() for "Kovács Ödön", 1234 points, "  0:05:07",
// written out field by field.
QByteArray handBuiltRecord(double datum)
{
    // Starting from zeros settles the filler too. Comparing an encoded record with this one
    // therefore also demands zeros after the end of each short string and in the gaps between
    // fields.
    QByteArray r(176, '\0');
    // The literal is split because a hex escape takes in every hex digit that follows. Unsplit,
    // the c after \xE1 and the d after \xD6 would be read as part of the escape. The name has 11
    // characters, one byte each, so the length byte is 11.
    const QByteArray name("Kov\xE1"
                          "cs \xD6"
                          "d\xF6n");
    r[0] = static_cast<char>(name.size());
    std::memcpy(r.data() + 1, name.constData(), static_cast<std::size_t>(name.size()));
    // The date is a 64-bit double at offsets 32 to 39. Shifting its bit pattern puts the low byte
    // first on any machine.
    const auto bits = std::bit_cast<std::uint64_t>(datum);
    for (int i = 0; i < 8; ++i)
        r[32 + i] = static_cast<char>(bits >> (8 * i));
    // The score of the record, 1234, differs from the -7 in its header at offset 164, so an
    // encoder that mixed up the two would be noticed.
    putInt32(r, 40, 1234);
    r[44] = 1;
    r[45] = 9;
    std::memcpy(r.data() + 46, "  0:05:07", 9);
    // The header at 56: settings, points, penalties, name, score, seconds.
    const std::uint32_t leading[] = {3, 2, 10, 11, 10, 3, 20, 5, 10, 20, 40, 80, 160, 320, 640};
    // Seven settings and eight points, four bytes each, fill offsets 56 to 115. The penalties
    // follow at 116.
    for (int i = 0; i < 15; ++i)
        putInt32(r, 56 + 4 * i, leading[i]);
    putInt32(r, 56 + 60, static_cast<std::uint32_t>(-5));
    putInt32(r, 56 + 64, static_cast<std::uint32_t>(-10));
    putInt32(r, 56 + 68, static_cast<std::uint32_t>(-50));
    putInt32(r, 56 + 72, static_cast<std::uint32_t>(-100));
    // The header's name is a length byte at 132 and room for 30 characters up to 162. Byte 163 is
    // filler, which brings the score to 164, a multiple of four.
    r[56 + 76] = 7;
    std::memcpy(r.data() + 56 + 77, "Mentett", 7);
    putInt32(r, 56 + 108, static_cast<std::uint32_t>(-7));
    putInt32(r, 56 + 112, 99);
    return r;
}

} // namespace

// Each test gets an empty folder of its own from init(), so no results file carries over from one
// test to the next and the order of the tests does not matter.
class TestResultsFile : public QObject {
    Q_OBJECT

private:
    QString datPath() const { return m_dir->filePath(QString::fromLatin1(kResultsFileName)); }
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    // Qt's test mode turns the standard paths to separate test locations, away from the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Assigning the new folder destroys the one before it, which removes that folder from
        // disk. The last one goes with the test object.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Goes from values to bytes. The expected bytes are written by hand and do not come from the
    // decoder, so an error made alike in encoder and decoder cannot hide.
    void encodesEveryFieldAtItsOffset()
    {
        const QDateTime when(QDate(2024, 3, 15), QTime(14, 30), Qt::LocalTime);
        const WonGame record =
            makeResultRecord(QString::fromUtf8("Kovács Ödön"), when, 1234, QStringLiteral("0:05:07"), sampleHeader());
        QCOMPARE(record.Ido.text(), QStringLiteral("  0:05:07"));
        QVERIFY(record.AlapPontok);
        // 45366 days after 1899-12-30, and 14:30 is 29/48 of a day.
        QCOMPARE(record.Datum, 45366.0 + 29.0 / 48.0);
        // QCOMPARE lets doubles differ by a tiny fraction, but the comparison of bytes does not:
        // here the date must match to the last bit.
        QCOMPARE(encodeResultRecord(record), handBuiltRecord(45366.0 + 29.0 / 48.0));
    }

    void decodesHandBuiltBytes()
    {
        QByteArray bytes = handBuiltRecord(45366.5);
        // Filler and the bytes after a short string's end carry no meaning.
        bytes[31] = 'x';
        // The name ends at byte 11, so byte 25 lies inside its field but past its length. A reader
        // that took the whole field would bring the y into the text.
        bytes[25] = 'y';
        bytes[55] = 'z';
        bytes[172] = bytes[175] = '\x7F';
        // Byte 163, the filler between the header's name and its score.
        bytes[56 + 107] = '\x55';
        const std::optional<ResultRecord> record = decodeResultRecord(bytes);
        QVERIFY(record);
        QCOMPARE(record->Nev.text(), QString::fromUtf8("Kovács Ödön"));
        QCOMPARE(record->Datum, 45366.5);
        QCOMPARE(record->Pont, 1234);
        QVERIFY(record->AlapPontok);
        QCOMPARE(record->Ido.text(), QStringLiteral("  0:05:07"));
        // The decoded record keeps only the HeaderSettings part of a header, so the sample is
        // compared through that base type.
        QCOMPARE(record->Header, static_cast<const HeaderSettings&>(sampleHeader()));
    }

    // The stored time is nine characters wide. Seven characters get two spaces in front and eight
    // get one; nine fit exactly, ten lose the last one, and an empty time becomes nine spaces.
    void timeIsRightAlignedToNine_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("0:00:00") << QStringLiteral("0:00:00") << QStringLiteral("  0:00:00");
        QTest::newRow("9:59:59") << QStringLiteral("9:59:59") << QStringLiteral("  9:59:59");
        QTest::newRow("10:00:00") << QStringLiteral("10:00:00") << QStringLiteral(" 10:00:00");
        QTest::newRow("100:00:00") << QStringLiteral("100:00:00") << QStringLiteral("100:00:00");
        QTest::newRow("1000:00:00 cut") << QStringLiteral("1000:00:00") << QStringLiteral("1000:00:0");
        QTest::newRow("empty") << QString() << QStringLiteral("         ");
    }

    void timeIsRightAlignedToNine()
    {
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        const WonGame record =
            makeResultRecord(QStringLiteral("A"), QDateTime::currentDateTime(), 0, shown, sampleHeader());
        QCOMPARE(record.Ido.text(), stored);
        const QByteArray bytes = encodeResultRecord(record);
        // The length byte is 9 for each row, even the empty one, since the padding counts as text.
        QCOMPARE(int(static_cast<std::uint8_t>(bytes[45])), 9);
        QCOMPARE(bytes.mid(46, 9), stored.toLatin1());
    }

    void nameIsCutToThirty()
    {
        const QString thirty = QString(30, QChar(u'ő'));
        WonGame record = makeResultRecord(thirty + QStringLiteral("xyz"), QDateTime::currentDateTime(), 0,
                                          QStringLiteral("0:00:01"), sampleHeader());
        QCOMPARE(record.Nev.text(), thirty);
        QByteArray bytes = encodeResultRecord(record);
        QCOMPARE(int(static_cast<std::uint8_t>(bytes[0])), 30);
        // Each ő takes a single byte, F5, in the file, so 30 characters fill the 30 bytes exactly.
        QCOMPARE(bytes.mid(1, 30), QByteArray(30, '\xF5'));
        // Byte 31 is the first one past the name's field. A 31st character would land here, just
        // before the date.
        QCOMPARE(bytes.at(31), '\0');

        // A longer name handed to the record keeps its first 30 characters.
        record.Nev = StoredText<30>::fromText(thirty + QStringLiteral("!"));
        bytes = encodeResultRecord(record);
        QCOMPARE(int(static_cast<std::uint8_t>(bytes[0])), 30);
        QCOMPARE(bytes.at(31), '\0');
    }

    // The flag is true only while the header's scoring equals the defaults. One value off by one,
    // among the points or the penalties, is enough to clear it.
    void scoringFlagFollowsDefaults()
    {
        GameHeader header = sampleHeader();
        QVERIFY(makeResultRecord({}, {}, 0, {}, header).AlapPontok);
        header.PontEl[7] = 641;
        QVERIFY(!makeResultRecord({}, {}, 0, {}, header).AlapPontok);
        QCOMPARE(encodeResultRecord(makeResultRecord({}, {}, 0, {}, header)).at(44), '\0');
        // Puts the points back first, so that the penalty alone is what clears the flag in the
        // last check.
        setDefaultScoring(header);
        header.SugoHiba = -99;
        QVERIFY(!makeResultRecord({}, {}, 0, {}, header).AlapPontok);
    }

    // Length bytes too large for their field, 255 and 200 here, are held to 30 and 9 and the
    // record is kept. The name then has size 30 though only 11 characters were written, because
    // the rest of its field is counted in.
    void readerHoldsLengthsAndFlag()
    {
        QByteArray bytes = handBuiltRecord(1.0);
        bytes[0] = '\xFF';  // name length above 30
        bytes[45] = '\xC8'; // time length above 9
        bytes[44] = '\x07'; // any non-zero flag
        const std::optional<ResultRecord> record = decodeResultRecord(bytes);
        QVERIFY(record);
        QCOMPARE(record->Nev.size(), 30);
        QCOMPARE(record->Ido.size(), 9);
        QVERIFY(record->AlapPontok);
    }

    // Offset 56 holds Tipus, 60 Szint and 64 Oszlop. The rows sit at both sides of the limits: 6
    // is the largest Tipus kept, and Szint is kept from 0 to 5.
    void damagedRecordsAreSkipped_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Tipus 6") << 56 << 6 << true;
        QTest::newRow("Tipus 7") << 56 << 7 << false;
        QTest::newRow("Tipus -1") << 56 << -1 << false;
        QTest::newRow("Szint 0") << 60 << 0 << true;
        QTest::newRow("Szint 5") << 60 << 5 << true;
        QTest::newRow("Szint 6") << 60 << 6 << false;
        QTest::newRow("Szint -1") << 60 << -1 << false;
        QTest::newRow("Oszlop 0 is not checked") << 64 << 0 << true;
    }

    void damagedRecordsAreSkipped()
    {
        QFETCH(int, offset);
        QFETCH(int, value);
        QFETCH(bool, kept);
        QByteArray damaged = handBuiltRecord(2.0);
        putInt32(damaged, offset, static_cast<std::uint32_t>(value));
        QCOMPARE(decodeResultRecord(damaged).has_value(), kept);
        // The doubtful record stands between two sound ones, and the dates 1, 2 and 3 tell them
        // apart. Skipping it must move the reader on by one whole record, or the third would be
        // lost or misread.
        const QByteArray file = handBuiltRecord(1.0) + damaged + handBuiltRecord(3.0);
        const QVector<ResultRecord> records = decodeResults(file);
        QCOMPARE(records.size(), kept ? 3 : 2);
        QCOMPARE(records.front().Datum, 1.0);
        QCOMPARE(records.back().Datum, 3.0);
    }

    void shortInputIsNoRecord()
    {
        // One byte short of the 176 a record needs.
        QVERIFY(!decodeResultRecord(handBuiltRecord(1.0).left(175)));
        QVERIFY(!decodeResultRecord(QByteArray()));
        QVERIFY(decodeResults(QByteArray(175, '\0')).isEmpty());
    }

    // A missing file is no error: the result is ok and the list empty, and only fileExists tells
    // it from a file without records.
    void missingFileReadsEmpty()
    {
        const ResultsRead read = readResults(m_dir->path());
        QVERIFY(!read.fileExists);
        QVERIFY(read.records.isEmpty());
        QVERIFY(read.result.ok);
    }

    void appendCreatesAndGrows()
    {
        const GameHeader header = sampleHeader();
        const WonGame first = makeResultRecord(QStringLiteral("Első"), QDateTime::currentDateTime(), 10,
                                               QStringLiteral("0:01:00"), header);
        QVERIFY(appendResult(m_dir->path(), first).ok);
        QCOMPARE(QFileInfo(datPath()).size(), 176);
        const WonGame second = makeResultRecord(QStringLiteral("Második"), QDateTime::currentDateTime(), -20,
                                                QStringLiteral("12:34:56"), header);
        QVERIFY(appendResult(m_dir->path(), second).ok);
        QCOMPARE(QFileInfo(datPath()).size(), 352);
        // Comparing the whole file shows that the second append left the first record's bytes as
        // they were.
        QCOMPARE(readFile(datPath()), encodeResultRecord(first) + encodeResultRecord(second));

        const ResultsRead read = readResults(m_dir->path());
        QVERIFY(read.fileExists);
        QVERIFY(read.result.ok);
        QCOMPARE(read.records.size(), 2);
        QCOMPARE(read.records.at(0).Nev.text(), QStringLiteral("Első"));
        QCOMPARE(read.records.at(1).Nev.text(), QStringLiteral("Második"));
        QCOMPARE(read.records.at(1).Pont, -20);
        QCOMPARE(read.records.at(1).Ido.text(), QStringLiteral(" 12:34:56"));
    }

    void partialTrailingRecordIsIgnoredThenOverwritten()
    {
        const QByteArray whole = handBuiltRecord(10.0);
        // The file is 276 bytes long: one record and 100 stray bytes.
        writeFile(datPath(), whole + QByteArray(100, '\x5A'));
        ResultsRead read = readResults(m_dir->path());
        QCOMPARE(read.records.size(), 1);
        QVERIFY(read.result.ok);

        const WonGame next = makeResultRecord(QStringLiteral("Új"), QDateTime::currentDateTime(), 5,
                                              QStringLiteral("0:00:09"), sampleHeader());
        QVERIFY(appendResult(m_dir->path(), next).ok);
        // The new record starts at 176, the last whole-record boundary, and covers the stray
        // bytes, giving 352 bytes in all. Written at 276 instead, it would be out of step with the
        // 176-byte grid and unreadable.
        QCOMPARE(readFile(datPath()), whole + encodeResultRecord(next));
        read = readResults(m_dir->path());
        QCOMPARE(read.records.size(), 2);
        QCOMPARE(read.records.at(1).Nev.text(), QStringLiteral("Új"));
    }

    // Room handed in is emptied and filled again where it holds the file;
    // a larger file gets an array of its own.
    void readsIntoTheRoomGiven()
    {
        writeFile(datPath(), handBuiltRecord(1.0) + handBuiltRecord(2.0));
        QVector<ResultRecord> room(5);
        room.reserve(40);
        // Taken after reserve(), which may move the array. The same address after the read shows
        // that no new array was made.
        const ResultRecord* const memory = room.constData();
        ResultsRead read = readResults(m_dir->path(), std::move(room));
        QCOMPARE(read.records.size(), 2);
        QCOMPARE(read.records.constData(), memory);
        QCOMPARE(read.records.at(1).Datum, 2.0);

        QByteArray many;
        // 50 records are more than the 40 places asked for above. Only the contents are checked
        // this time, not the address.
        for (int i = 0; i < 50; ++i)
            many += handBuiltRecord(static_cast<double>(i));
        writeFile(datPath(), many);
        read = readResults(m_dir->path(), std::move(read.records));
        QCOMPARE(read.records.size(), 50);
        QCOMPARE(read.records.at(49).Datum, 49.0);
    }

    void readsManyRecordsAcrossChunks()
    {
        // More records than one read step holds, with a partial one at the end.
        QByteArray file;
        const int count = 5000;
        for (int i = 0; i < count; ++i)
            file += handBuiltRecord(static_cast<double>(i));
        writeFile(datPath(), file + QByteArray(17, '\1'));
        const ResultsRead read = readResults(m_dir->path());
        QCOMPARE(read.records.size(), count);
        // Each date equals the record's index, so a record lost or read twice would shift those
        // after it. These two checks stand on either side of the 4096th record.
        QCOMPARE(read.records.at(4095).Datum, 4095.0);
        QCOMPARE(read.records.at(4096).Datum, 4096.0);
        QCOMPARE(read.records.back().Datum, double(count - 1));
    }

    // A long list is read by several threads at once; the records, their
    // order and the damaged ones left out are what one reader finds, also
    // where the damage sits at the edges between the threads' parts.
    void readsALongListAsOneReaderWould()
    {
        const int count = 40'000;
        const QByteArray sound = handBuiltRecord(0.0);
        QByteArray damaged = sound;
        putInt32(damaged, 56, 99); // no such game type
        QByteArray file;
        file.reserve(qsizetype{count} * kResultRecordSize + 17);
        // Besides the first and last records, the damage lies around the cuts that halves, thirds
        // and quarters of 40,000 would make: 20,000, then 13,333 and 26,666, then 10,000 and
        // 30,000.
        const std::set<int> damagedAt{0,      1,      9'999,  10'000, 10'001, 13'333,
                                      19'999, 20'000, 26'666, 29'999, 30'000, 39'999};
        // The changes made to each record leave Tipus at offset 56 alone, so a damaged one stays
        // damaged. The level i % 6 stays within 0 to 5, so no sound record is rejected for it.
        for (int i = 0; i < count; ++i) {
            QByteArray r = damagedAt.count(i) ? damaged : sound;
            const double datum = i;
            std::memcpy(r.data() + 32, &datum, sizeof datum);
            putInt32(r, 40, static_cast<std::uint32_t>(i * 7 - 1000)); // score
            r[44] = i % 3 == 0 ? 1 : 0;                                // default scoring
            putInt32(r, 60, static_cast<std::uint32_t>(i % 6));        // level
            file += r;
        }
        file += QByteArray(17, '\1');
        writeFile(datPath(), file);
        // Decoding the same bytes in memory gives the list to measure against. The 12 damaged
        // records leave 39,988.
        const QVector<ResultRecord> expected = decodeResults(file);
        QCOMPARE(expected.size(), count - qsizetype(damagedAt.size()));

        // The three records already in the room must not turn up in the result.
        QVector<ResultRecord> room(3);
        for (int round = 0; round < 2; ++round) {
            ResultsRead read = readResults(m_dir->path(), std::move(room));
            QVERIFY(read.result.ok);
            QCOMPARE(read.records.size(), expected.size());
            // The facts made while reading are the records' own, one each.
            QCOMPARE(read.facts.size(), static_cast<std::size_t>(expected.size()));
            // Facts and records share an index. Since dates rise with the position in the file,
            // parts joined in the wrong order would show at the first record out of place.
            for (qsizetype i = 0; i < expected.size(); ++i) {
                const ResultRecord& r = read.records.at(i);
                const RecordFacts& facts = read.facts[static_cast<std::size_t>(i)];
                if (r.Datum != expected.at(i).Datum || !(r.Header == expected.at(i).Header) ||
                    r.Pont != expected.at(i).Pont || r.AlapPontok != expected.at(i).AlapPontok ||
                    facts.Pont != r.Pont || facts.Szint != r.Header.Szint || facts.AlapPontok != r.AlapPontok)
                    QFAIL(qPrintable(QStringLiteral("record %1 differs").arg(i)));
            }
            room = std::move(read.records); // the second round reads into the first one's memory
        }
    }

    void unreadableFileGivesReport()
    {
        // A folder under the file's name makes a path that exists but cannot be read or written as
        // a file, with no need to change permissions.
        QVERIFY(QDir().mkpath(datPath()));
        const ResultsRead read = readResults(m_dir->path());
        QVERIFY(read.fileExists);
        QVERIFY(!read.result.ok);
        QVERIFY(read.result.message.contains(QDir::toNativeSeparators(datPath())));
        QVERIFY(read.records.isEmpty());

        const FileResult append = appendResult(m_dir->path(), makeResultRecord({}, {}, 0, {}, sampleHeader()));
        QVERIFY(!append.ok);
        // The report has three parts with carriage returns between them, and the path in it is
        // written with the system's own separators.
        QCOMPARE(append.message.split(QLatin1Char('\r')).size(), 3);
        QVERIFY(append.message.contains(QDir::toNativeSeparators(datPath())));
    }
};

// Runs the tests under a QCoreApplication, with no need for a display. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestResultsFile)
#include "test_results_file.moc"
