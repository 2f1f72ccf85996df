// SPDX-License-Identifier: GPL-3.0-or-later
// Every reader of the files layer fed with damaged and random input: none
// may crash, read out of bounds or hand out values outside their ranges.
// Meant to run under the sanitizer build as well; the inputs are seeded, so
// every run sees the same bytes.
#include "tests/support/files_test_util.h"

#include "engine/MrdConst.h"
#include "files/delphi_date.h"
#include "files/results_file.h"
#include "files/saved_game.h"
#include "files/settings_file.h"
#include "files/tile_set.h"

#include <QBuffer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <random>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace mirelda;
using mirelda::test::writeFile;

namespace {

// Draws the length first and then the content, both from the caller's generator, so successive
// calls continue one repeatable sequence. The length range is inclusive at both ends, which makes
// an empty array a possible input.
QByteArray randomBytes(std::mt19937& rng, int maxLength)
{
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray bytes(length(rng), '\0');
    for (char& c : bytes)
        c = static_cast<char>(byte(rng));
    return bytes;
}

// Random text built mostly from the characters INI syntax cares about.
QByteArray randomIni(std::mt19937& rng)
{
    // No piece holds a NUL byte, so in settingsRandomFiles text from here has to be merged, and
    // only randomBytes can lead to a backup. The number 2147483648 is one more than a signed
    // 32-bit integer can hold, and the bytes F5 and FF never occur in valid UTF-8.
    static const char* const pieces[] = {
        "[",       "]",      "=",     "\r\n",  "\n",     "\r",  ";",          "#",     " ",     "\t",   "Jatek",
        "Tabla",   "Pontok", "Egyeb", "Szint", "Oszlop", "Sor", "Szamjegy",   "Talon", "Tipus", "Skin", "IdoEgyseg",
        "PontEl3", "-",      "+",     "0",     "7",      "99",  "2147483648", "\xF5",  "\xFF",  "\"",   "<<<"};
    std::uniform_int_distribution<int> count(0, 200);
    // The upper bound of the distribution is inclusive, hence the minus one; without it the pick
    // could land one past the last piece.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    QByteArray text;
    for (int i = count(rng); i > 0; --i)
        text += pieces[pick(rng)];
    return text;
}

// The number of changes is an upper limit: a position can be drawn twice, and the new byte can
// equal the old one.
void mutate(std::mt19937& rng, QByteArray& bytes, int changes)
{
    // An empty array would give the distribution the range 0 to -1, which breaks its precondition.
    if (bytes.isEmpty())
        return;
    std::uniform_int_distribution<qsizetype> at(0, bytes.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < changes; ++i)
        bytes[at(rng)] = static_cast<char>(byte(rng));
}

// A failed QVERIFY or QCOMPARE returns only from this helper. The test is marked as failed, but
// the calling loop goes on with its next input.
void checkLoadable(const SavedGame& game)
{
    const GameHeader& h = game.header;
    QVERIFY(h.Oszlop >= kMinSize && h.Oszlop <= kMaxSize && h.Sor >= kMinSize && h.Sor <= kMaxSize);
    QVERIFY(h.Szamjegy >= kMinSzamjegy && h.Szamjegy <= kMaxSzamjegy);
    QVERIFY(h.Talon >= kMinTalon && h.Talon <= kMaxTalon);
    QVERIFY(h.Tipus >= kMinTipus && h.Tipus <= kMaxTipus && h.Szint >= kMinSzint && h.Szint <= kMaxSzint);
    QVERIFY(h.Nev.size() <= kNevMaxLength);
    // The sizes were range-checked above, so this product is small and cannot overflow an int.
    QCOMPARE(game.cells.size(), static_cast<std::size_t>(h.Oszlop * h.Sor));
    QCOMPARE(game.talon.size(), static_cast<std::size_t>(h.Talon));
    // A cell is either empty (-1) or a digit below the base: with base 10 the values run from -1
    // to 9. Talon entries, checked next, have no empty state.
    for (const std::int32_t v : game.cells)
        QVERIFY(v == -1 || (v >= 0 && v < h.Szamjegy));
    for (const std::int32_t v : game.talon)
        QVERIFY(v >= 0 && v < h.Szamjegy);
}

// Builds a game that the decoder has to accept until it is damaged. The base is drawn before the
// digits, because the digit range depends on it; header fields not set here keep their defaults.
SavedGame validGame(std::mt19937& rng)
{
    std::uniform_int_distribution<int> size(5, 25), base(2, 16), talon(1, 5);
    SavedGame game;
    game.header.Oszlop = size(rng);
    game.header.Sor = size(rng);
    game.header.Szamjegy = base(rng);
    game.header.Talon = talon(rng);
    std::uniform_int_distribution<int> digit(-1, game.header.Szamjegy - 1);
    for (int i = 0; i < game.header.Oszlop * game.header.Sor; ++i)
        game.cells.push_back(digit(rng));
    // The digit range includes -1 for empty cells, which the talon does not allow, so -1 is raised
    // to 0. With base 2 the draws -1, 0 and 1 become 0, 0 and 1.
    for (int i = 0; i < game.header.Talon; ++i)
        game.talon.push_back(std::max(0, digit(rng)));
    return game;
}

} // namespace

// Each random test seeds its own generator with its own number, so a test run alone sees the same
// bytes as in a full run. Tests that need files work inside m_dir, which is new for each test
// function.
class TestRobustness : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    // Test mode points the writable QStandardPaths locations at separate test folders, away from
    // the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Assigning the new pointer destroys the previous QTemporaryDir, which deletes its folder,
        // so no file is carried from one test to the next.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void savedGameRandomBytes()
    {
        std::mt19937 rng(1);
        for (int i = 0; i < 3000; ++i) {
            const SavedGameDecode decode = decodeSavedGame(randomBytes(rng, 1500));
            // Exactly one of the two must be present: a game comes without a reason, and a refusal
            // has to give one.
            QCOMPARE(decode.game.has_value(), decode.reason.isEmpty());
            if (decode.game)
                checkLoadable(*decode.game);
        }
    }

    void savedGameDamagedCopies()
    {
        std::mt19937 rng(2);
        std::uniform_int_distribution<int> changes(1, 8);
        // Counts the copies that still load. Without a lower limit on it, a decoder that refused
        // everything would pass, since checkLoadable would never run.
        int accepted = 0;
        for (int i = 0; i < 2000; ++i) {
            QByteArray bytes = encodeSavedGame(validGame(rng));
            // One copy in four is cut, 500 of the 2000; the others keep their length and get one
            // to eight byte changes.
            if (i % 4 == 0) {
                // Cut anywhere, also in the middle of a record.
                std::uniform_int_distribution<qsizetype> cut(0, bytes.size());
                bytes.truncate(cut(rng));
            } else {
                mutate(rng, bytes, changes(rng));
            }
            const SavedGameDecode decode = decodeSavedGame(bytes);
            QCOMPARE(decode.game.has_value(), decode.reason.isEmpty());
            if (decode.game) {
                checkLoadable(*decode.game);
                ++accepted;
            }
        }
        // Most single changes hit cell bodies' repeated header bytes, which
        // are ignored, so a good share still loads.
        QVERIFY(accepted > 100);
    }

    void savedGameLengthByteAboveThirty()
    {
        std::mt19937 rng(3);
        // The counter is an int because an unsigned char could never reach 256 and the loop would
        // not end.
        for (int length = 31; length < 256; ++length) {
            QByteArray bytes = encodeSavedGame(validGame(rng));
            // Byte 80 is the length prefix of the name: four bytes before the header block, then
            // offset 76 inside it.
            bytes[4 + 76] = static_cast<char>(length);
            QVERIFY(!decodeSavedGame(bytes).game);
        }
    }

    void resultsRandomBytes()
    {
        std::mt19937 rng(4);
        for (int i = 0; i < 2000; ++i) {
            const QByteArray bytes = randomBytes(rng, 2000);
            const QVector<ResultRecord> records = decodeResults(bytes);
            // Integer division drops a partial record at the end, so this is the largest number of
            // whole records the input can hold.
            QVERIFY(records.size() <= bytes.size() / kResultRecordSize);
            for (const ResultRecord& r : records) {
                QVERIFY(r.Nev.size() <= 30);
                QVERIFY(r.Ido.size() <= 9);
                QVERIFY(r.Header.Tipus >= kMinTipus && r.Header.Tipus <= kMaxTipus);
                QVERIFY(r.Header.Szint >= kMinSzint && r.Header.Szint <= kMaxSzint);
                fromDelphiDate(r.Datum); // any stored double, NaN included
            }
        }
    }

    void resultsFileCutInHalf()
    {
        GameHeader header;
        header.Szint = 2;
        const QByteArray one = encodeResultRecord(makeResultRecord(QStringLiteral("Név"), QDateTime::currentDateTime(),
                                                                   7, QStringLiteral("0:00:10"), header));
        const QString path = m_dir->filePath(QString::fromLatin1(kResultsFileName));
        // Steps of 11 bytes give cuts inside records as well as the empty file at 0. A partial
        // last record is no error: the read succeeds and returns the whole records before it.
        for (int cut = 0; cut <= 3 * kResultRecordSize; cut += 11) {
            writeFile(path, (one + one + one).left(cut));
            const ResultsRead read = readResults(m_dir->path());
            QVERIFY(read.result.ok);
            QCOMPARE(read.records.size(), cut / kResultRecordSize);
        }
    }

    void delphiDateAnyBits()
    {
        std::mt19937_64 rng(5);
        for (int i = 0; i < 20000; ++i) {
            // All 64 bits are random, so the double can be a NaN, an infinity or far outside any
            // calendar. Such values may give an invalid date, but a valid one must stay within the
            // years checked below.
            const double days = std::bit_cast<double>(rng());
            const QDateTime when = fromDelphiDate(days);
            if (when.isValid())
                QVERIFY(when.date().year() >= 1 && when.date().year() <= 10000);
        }
    }

    void settingsRandomFiles()
    {
        std::mt19937 rng(6);
        for (int i = 0; i < 400; ++i) {
            // Every third file is raw bytes, the rest is INI-like text, so both the backup and the
            // merge path are taken.
            const QByteArray bytes = i % 3 == 0 ? randomBytes(rng, 800) : randomIni(rng);
            writeFile(m_dir->filePath(QString::fromLatin1(kSettingsFileName)), bytes);
            Settings headerRead;
            readSettings(m_dir->path(), headerRead);
            const GameHeader& header = headerRead.header;
            const QString& skin = headerRead.tileSet;
            QVERIFY(header.Tipus >= kMinTipus && header.Tipus <= kMaxTipus);
            QVERIFY(header.Szint >= kMinSzint && header.Szint <= kMaxSzint);
            QVERIFY(header.Oszlop >= kMinSize && header.Oszlop <= kMaxSize);
            QVERIFY(header.Sor >= kMinSize && header.Sor <= kMaxSize);
            QVERIFY(header.Szamjegy >= kMinSzamjegy && header.Szamjegy <= kMaxSzamjegy);
            QVERIFY(header.Talon >= kMinTalon && header.Talon <= kMaxTalon);

            // Whatever the file held, what we write reads back the same.
            const FileResult saved = SaveSettings(m_dir->path(), headerRead);
            QVERIFY2(saved.ok, qPrintable(saved.message));
            // A file with NUL bytes is put aside, and said so; any other is merged.
            const QString backup = m_dir->filePath(QString::fromLatin1(kSettingsFileName) + QStringLiteral(".bak"));
            QCOMPARE(!saved.notice.isEmpty(), bytes.contains('\0'));
            QCOMPARE(QFile::exists(backup), bytes.contains('\0'));
            // The folder is shared by all 400 rounds; a backup left here would make the existence
            // check wrong in a later round.
            QFile::remove(backup);
            Settings againRead;
            readSettings(m_dir->path(), againRead);
            const GameHeader& again = againRead.header;
            const QString& skinAgain = againRead.tileSet;
            QCOMPARE(again, header);
            // The INI format is line based, so a name with a line break in it is exempt from the
            // comparison.
            if (!skin.contains(QLatin1Char('\r')) && !skin.contains(QLatin1Char('\n')))
                QCOMPARE(skinAgain, skin);
        }
    }

    void pipesAreNotRead()
    {
#ifdef Q_OS_UNIX
        // A reader that opened one of these would wait for a writer for ever.
        const QStringList pipes{QString::fromLatin1(kSettingsFileName), QString::fromLatin1(kResultsFileName),
                                QStringLiteral("game.mrd"), QStringLiteral("TileSet/P/Tile0.bmp"),
                                QStringLiteral("TileSet/Q/Empty.bmp")};
        // mkfifo does not create parent folders, so both tile set folders must exist first. P
        // holds only a tile pipe and Q only the Empty pipe, so each file name is tried by itself.
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("TileSet/P")));
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("TileSet/Q")));
        for (const QString& pipe : pipes)
            QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath(pipe)).constData(), 0600), 0);

        Settings headerRead;
        readSettings(m_dir->path(), headerRead);
        QCOMPARE(headerRead.header.Szint, 1);
        QVERIFY(!SaveSettings(m_dir->path(), headerRead).ok);
        const ResultsRead results = readResults(m_dir->path());
        // The file counts as existing although it cannot be read, which keeps this case apart from
        // a missing results file.
        QVERIFY(results.fileExists);
        QVERIFY(!results.result.ok);
        QVERIFY(!appendResult(m_dir->path(), WonGame{}).ok);
        QVERIFY(!readSavedGame(m_dir->filePath(QStringLiteral("game.mrd"))).result.ok);
        QList<QImage> tiles = builtinTiles();
        QVERIFY(!LoadTileSet(m_dir->path(), QStringLiteral("P"), tiles).ok);
        QVERIFY(!LoadTileSet(m_dir->path(), QStringLiteral("Q"), tiles).ok);
        // Both failed loads were given the same list, and it must come out unchanged.
        QCOMPARE(tiles, builtinTiles());
#else
        QSKIP("Named pipes are a Unix matter.");
#endif
    }

    void tileFilesRandomAndDamaged()
    {
        std::mt19937 rng(7);
        QByteArray bmp;
        {
            // The picture is not square while a tile is, so a loaded picture cannot pass the size
            // check below unless it was fitted.
            QImage image(70, 64, QImage::Format_RGB32);
            image.fill(Qt::cyan);
            QBuffer buffer(&bmp);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(image.save(&buffer, "BMP"));
        }
        const QList<QImage> builtin = builtinTiles();
        const QString folder = m_dir->filePath(QStringLiteral("TileSet/Fuzz"));
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < 300; ++i) {
            QByteArray bytes = bmp;
            if (i % 3 == 0) {
                bytes = randomBytes(rng, 300);
            } else if (i % 3 == 1) {
                mutate(rng, bytes, 4);
                // Keep the damage in the header now and then.
                std::uniform_int_distribution<int> at(0, 53), byte(0, 255);
                // Indexes 0 to 53 cover the 14-byte file header and the 40-byte info header of a
                // BMP. Random positions over the whole file would mostly hit pixels.
                bytes[at(rng)] = static_cast<char>(byte(rng));
            } else {
                std::uniform_int_distribution<qsizetype> cut(0, bytes.size());
                bytes.truncate(cut(rng));
            }
            writeFile(folder + QStringLiteral("/Tile7.bmp"), bytes);
            writeFile(folder + QStringLiteral("/Empty.bmp"), bytes);
            // Each round starts from the built-in tiles again. Count and tile size must hold
            // afterwards whether the load succeeded or not.
            QList<QImage> tiles = builtin;
            const FileResult result = LoadTileSet(m_dir->path(), QStringLiteral("Fuzz"), tiles);
            QCOMPARE(tiles.size(), kTileCount);
            for (const QImage& tile : tiles)
                QCOMPARE(tile.size(), QSize(kTileSize, kTileSize));
            QCOMPARE(result.ok, result.message.isEmpty());
        }
    }
};

QTEST_MAIN(TestRobustness)
#include "test_robustness.moc"
