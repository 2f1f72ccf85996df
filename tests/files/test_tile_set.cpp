// SPDX-License-Identifier: GPL-3.0-or-later
// Tile sets on disk: the Default folder written from the built-in artwork,
// loading a set with its size rules, and the set list of the setup dialog.
#include "tests/support/files_test_util.h"

#include "files/tile_set.h"
#include "files/bmp_header.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <optional>

using namespace mirelda;
using mirelda::test::readFile;
using mirelda::test::writeFile;

namespace {

// The RGB32 format carries no transparency, so the colour given is the colour that later pixel
// comparisons see.
QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// QImage::save() does not create folders, so the set's folder is made first. The format is named
// outright rather than taken from the file name.
void saveBmp(const QString& path, const QImage& image)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(image.save(path, "BMP"));
}

// A bitmap of an info header, a palette of grey entries and the given pixel
// bytes, the height as written (negative for rows from the top down).
QByteArray bmpFile(std::int32_t width, std::int32_t height, int bits, int compression, int colours,
                   const QByteArray& pixels)
{
    // 54 bytes are the 14 of the file header plus the 40 of the info header. Fields that are not
    // filled in below stay zero.
    QByteArray b(54, '\0');
    // Stores the low bytes of a number, lowest first, as BMP requires. An offset of 62 in four
    // bytes becomes 3E 00 00 00, and a height of -64, cast to unsigned, becomes C0 FF FF FF.
    const auto put = [&b](int offset, std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            b[offset + i] = static_cast<char>(v >> (8 * i));
    };
    // A palette entry takes four bytes. With two colours the pixel data therefore starts at 54 + 8
    // = 62.
    const auto palette = static_cast<std::uint32_t>(colours) * 4;
    b[0] = 'B';
    b[1] = 'M';
    put(2, 54 + palette + static_cast<std::uint32_t>(pixels.size()), 4); // file size
    put(10, 54 + palette, 4);                                            // pixel data offset
    put(14, 40, 4);                                                      // info header size
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2); // planes
    put(28, static_cast<std::uint32_t>(bits), 2);
    put(30, static_cast<std::uint32_t>(compression), 4);
    put(46, static_cast<std::uint32_t>(colours), 4);
    // Filling the palette with 80 makes all its colours the same grey, 128 in each channel. Tests
    // on palette images can thus expect grey for whichever index a pixel has.
    return b + QByteArray(palette, '\x80') + pixels;
}

// A bitmap header that claims side x side pixels with almost no data.
QByteArray hugeBmpHeader(std::uint32_t side)
{
    // The 16 bytes of pixel data are far too few for the sizes used: 5000 x 5000 at 24 bits would
    // need 75,000,000. A loader has to judge such a file by its header.
    return bmpFile(static_cast<std::int32_t>(side), static_cast<std::int32_t>(side), 24, 0, 0, QByteArray(16, '\0'));
}

// 64 x 64 at 24 bits, every row one colour: blue in the first row of the
// file, red in the others.
QByteArray rows24(int rows)
{
    // BMP stores blue, green, red, so FF 00 00 is blue. A row of 64 pixels is 192 bytes, a
    // multiple of four, and needs no padding. Asking for fewer rows than the header claims gives a
    // file that is cut short.
    QByteArray pixels;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 64; ++x)
            pixels += y == 0 ? QByteArray("\xFF\x00\x00", 3) : QByteArray("\x00\x00\xFF", 3);
    return pixels;
}

} // namespace

// Tests the tile set functions on a temporary program folder whose sets lie under TileSet. Valid
// pictures are written with saveBmp(), while unusual or damaged ones are put together byte by byte
// with bmpFile(). Load tests start from the built-in tiles and then check both the pictures that
// had to change and those that had to stay, since a failed load may leave the list partly
// replaced.
class TestTileSet : public QObject {
    Q_OBJECT

private:
    // The name is joined to the path unchecked, so it is meant for the plain set names the tests
    // choose themselves.
    QString setFolder(const QString& name) const { return m_dir->filePath(QStringLiteral("TileSet/") + name); }
    QString tilePath(const QString& set, int n) const { return setFolder(set) + QLatin1Char('/') + tileFileName(n); }
    // A new folder for each test function and each row, so sets written by one row cannot show up
    // in another. The old one is deleted with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // The numbers 0 to 15 map to one hexadecimal digit in the name, 16 to the empty field's
    // picture. Outside that range the name is empty.
    void fileNames()
    {
        QCOMPARE(tileFileName(0), QStringLiteral("Tile0.bmp"));
        QCOMPARE(tileFileName(9), QStringLiteral("Tile9.bmp"));
        QCOMPARE(tileFileName(10), QStringLiteral("TileA.bmp"));
        QCOMPARE(tileFileName(15), QStringLiteral("TileF.bmp"));
        QCOMPARE(tileFileName(16), QStringLiteral("Empty.bmp"));
        QVERIFY(tileFileName(17).isEmpty());
        QVERIFY(tileFileName(-1).isEmpty());
    }

    // Whether the pixel rows are all there, up to the largest sizes a file
    // can give, where the row count times the row length passes 64 bits, and
    // in run-length streams whose delta escapes skip rows.
    void pixelsComplete_data()
    {
        QTest::addColumn<std::int32_t>("width");
        QTest::addColumn<std::int32_t>("height");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("compression");
        QTest::addColumn<QByteArray>("pixels");
        QTest::addColumn<bool>("complete");
        // At 32 bits a row of this width has 8,589,934,588 bytes, and this many rows exceed what a
        // signed 64-bit number holds. A plain product could wrap round and make an empty file look
        // complete.
        constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
        QTest::newRow("widest and highest, 32 bits") << kMost << kMost << 32 << 0 << QByteArray() << false;
        // The most negative 32-bit height is not used, as its sign cannot be turned round in 32
        // bits.
        QTest::newRow("widest and highest from the top") << kMost << -kMost << 32 << 0 << QByteArray() << false;
        QTest::newRow("widest and highest, 24 bits") << kMost << kMost << 24 << 0 << QByteArray(16, '\0') << false;
        QTest::newRow("widest, one row") << kMost << 1 << 32 << 0 << QByteArray(16, '\0') << false;
        QTest::newRow("one column, highest, 1 bit") << 1 << kMost << 1 << 0 << QByteArray(16, '\0') << false;
        // Three pixels are 9 bytes, padded to 12, so two rows need 24. With 23 the picture is
        // incomplete even though only a padding byte is missing.
        QTest::newRow("3 x 2, a byte short") << 3 << 2 << 24 << 0 << QByteArray(23, '\0') << false;
        QTest::newRow("3 x 2, padded rows whole") << 3 << 2 << 24 << 0 << QByteArray(24, '\0') << true;
        // The pair 40 01 paints 64 pixels with colour 1, and 00 00 ends the row. The streams below
        // thus continue at the start of the second row, row 1 counted from 0.
        const QByteArray firstRow("\x40\x01\x00\x00", 4);
        // A delta is 00 02 followed by the steps right and down. 3F is 63 rows down, from row 1 to
        // row 64, which is past the last row 63, so nothing is left to come.
        QTest::newRow("RLE8, a delta down to past the last row")
            << 64 << 64 << 8 << 1 << firstRow + QByteArray("\x00\x02\x00\x3F", 4) << true;
        // One step less, 3E or 62, ends on row 63. That row was reached but neither filled nor
        // ended, so the picture is not complete.
        QTest::newRow("RLE8, a delta down to the last row, nothing after")
            << 64 << 64 << 8 << 1 << firstRow + QByteArray("\x00\x02\x00\x3E", 4) << false;
        // The step to the right, 63, does not matter here. One row down from row 1 leaves a
        // picture of two rows.
        QTest::newRow("RLE8, a delta far right, one row down")
            << 64 << 2 << 8 << 1 << firstRow + QByteArray("\x00\x02\x3F\x01", 4) << true;
        // The byte for the step down is missing, so the escape must not be counted as a move.
        QTest::newRow("RLE8, cut inside a delta")
            << 64 << 2 << 8 << 1 << firstRow + QByteArray("\x00\x02\x3F", 3) << false;
    }
    void pixelsComplete()
    {
        QFETCH(std::int32_t, width);
        QFETCH(std::int32_t, height);
        QFETCH(int, bits);
        QFETCH(int, compression);
        QFETCH(QByteArray, pixels);
        QFETCH(bool, complete);
        // Images of up to 8 bits take their colours from a palette, so they get two entries. The
        // others have none.
        const QByteArray file = bmpFile(width, height, bits, compression, bits <= 8 ? 2 : 0, pixels);
        const std::optional<BmpHeader> header = readBmpHeader(file);
        // The header itself has to be accepted in all rows, even with the largest sizes. Whether
        // the pixels are there is a separate question, answered by the next call.
        QVERIFY(header);
        QCOMPARE(bmpPixelsComplete(*header, file), complete);
    }

    // Besides the names, the test compares the pixels with the built-in artwork, because
    // transparent parts have to be drawn on white before they go into a BMP.
    void exportWritesSeventeenBitmaps()
    {
        const FileResult result = exportDefaultTileSet(m_dir->path(), builtinTiles());
        QVERIFY2(result.ok, qPrintable(result.message));
        const QDir dir(setFolder(QStringLiteral("Default")));
        QStringList expected;
        for (int n = 0; n < kTileCount; ++n)
            expected << tileFileName(n);
        // The folder listing comes sorted by name, so the expected names are sorted too. Comparing
        // the whole list also shows any temporary file left behind.
        expected.sort();
        QCOMPARE(dir.entryList(QDir::Files, QDir::Name), expected);
        for (int n = 0; n < kTileCount; ++n) {
            const QString path = dir.filePath(tileFileName(n));
            QCOMPARE(readFile(path).left(2), QByteArray("BM"));
            // The format is named so that the file has to decode as a BMP, not as some other kind
            // of picture under that name.
            QImageReader reader(path, "bmp");
            const QImage image = reader.read();
            QCOMPARE(image.size(), QSize(64, 64));
            QVERIFY(!image.hasAlphaChannel());
            // A black corner and a white point just inside it show at once whether the frame and
            // the ground came out in the right colours.
            QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
            QCOMPARE(image.pixel(2, 2), qRgb(255, 255, 255)); // the masked ground comes out white
            // Exactly the built-in picture drawn on white.
            QImage expectedImage(64, 64, QImage::Format_RGB32);
            expectedImage.fill(Qt::white);
            // The painter is a temporary and ends with this statement, so the drawing is finished
            // before the images are compared.
            QPainter(&expectedImage).drawImage(0, 0, builtinTile(n, 64));
            QCOMPARE(image.convertToFormat(QImage::Format_RGB32), expectedImage);
        }
    }

    // The second export meets an edited tile, a missing one and unchanged ones. It has to restore
    // the missing file and leave the edited one byte for byte as it was.
    void exportNeverOverwrites()
    {
        QVERIFY(exportDefaultTileSet(m_dir->path(), builtinTiles()).ok);
        const QString edited = tilePath(QStringLiteral("Default"), 5);
        saveBmp(edited, filled(64, 64, Qt::red));
        const QByteArray editedBytes = readFile(edited);
        const QString deleted = tilePath(QStringLiteral("Default"), 10);
        QVERIFY(QFile::remove(deleted));

        QVERIFY(exportDefaultTileSet(m_dir->path(), builtinTiles()).ok);
        QCOMPARE(readFile(edited), editedBytes);
        QVERIFY(QFileInfo::exists(deleted));
        QCOMPARE(QImage(deleted).size(), QSize(64, 64));
    }

    void exportFailureNamesTheFile()
    {
        // A plain file where the TileSet folder belongs.
        writeFile(m_dir->filePath(QStringLiteral("TileSet")), "not a folder");
        const FileResult result = exportDefaultTileSet(m_dir->path(), builtinTiles());
        QVERIFY(!result.ok);
        const QStringList parts = result.message.split(QLatin1Char('\r'));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), QStringLiteral("A csempekép nem menthető."));
        // The report names tile 16, Empty.bmp, as the file that could not be written, although the
        // real obstacle is higher up in the path. A change in the export's order would change this
        // name.
        QCOMPARE(parts.at(1), QDir::toNativeSeparators(tilePath(QStringLiteral("Default"), 16)));
    }

    // A set need not be complete. Tiles without a file keep the picture they had, so the letters
    // and the empty field stay built-in here.
    void loadOnlyDigitsPresent()
    {
        // Each digit gets its own shade of red, from 0 to 180, so tiles loaded into the wrong
        // places would be noticed.
        for (int n = 0; n < 10; ++n)
            saveBmp(tilePath(QStringLiteral("Retro"), n), filled(64, 64, QColor(n * 20, 0, 0)));
        QList<QImage> tiles = builtinTiles();
        const QList<QImage> before = tiles;
        const FileResult result = LoadTileSet(m_dir->path(), QStringLiteral("Retro"), tiles);
        QVERIFY2(result.ok, qPrintable(result.message));
        for (int n = 0; n < 10; ++n) {
            QCOMPARE(tiles.at(n).size(), QSize(64, 64));
            QCOMPARE(tiles.at(n).pixel(30, 30), qRgb(n * 20, 0, 0));
        }
        for (int n = 10; n < kTileCount; ++n)
            QCOMPARE(tiles.at(n), before.at(n));
    }

    // The empty tile is neither scaled nor complained about: any size but 64 x 64 is passed over
    // and the load still succeeds. The row with 64 x 65 shows that one extra row is enough.
    void emptyTileOnlyAtExactSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("32 x 32") << QSize(32, 32) << false;
        QTest::newRow("64 x 65") << QSize(64, 65) << false;
        QTest::newRow("100 x 100") << QSize(100, 100) << false;
        QTest::newRow("64 x 64") << QSize(64, 64) << true;
    }

    void emptyTileOnlyAtExactSize()
    {
        QFETCH(QSize, size);
        QFETCH(bool, replaced);
        saveBmp(tilePath(QStringLiteral("Set"), 16), filled(size.width(), size.height(), Qt::green));
        QList<QImage> tiles = builtinTiles();
        const FileResult result = LoadTileSet(m_dir->path(), QStringLiteral("Set"), tiles);
        QVERIFY(result.ok);
        // The two sides must agree: the tile equals the built-in one exactly when it was not
        // replaced.
        QCOMPARE(tiles.at(16) == builtinTile(16, 64), !replaced);
        if (replaced)
            QCOMPARE(tiles.at(16).pixel(10, 10), qRgb(0, 255, 0));
    }

    void headerPathsLoad_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRgb>("top");
        QTest::addColumn<QRgb>("bottom");
        const QRgb blue = qRgb(0, 0, 255);
        const QRgb red = qRgb(255, 0, 0);
        // The file's first row is the picture's bottom row, or its top row
        // when the height is negative.
        QTest::newRow("bottom up") << bmpFile(64, 64, 24, 0, 0, rows24(64)) << red << blue;
        QTest::newRow("top down") << bmpFile(64, -64, 24, 0, 0, rows24(64)) << blue << red;
        QByteArray rle;
        // The first row of the file uses colour 0 and the others colour 1. Each is one run of 64
        // pixels and a row end, and the stream stops after the last row end without an end mark.
        for (int y = 0; y < 64; ++y)
            rle += QByteArray("\x40", 1) + static_cast<char>(y == 0 ? 0 : 1) + QByteArray("\x00\x00", 2);
        QTest::newRow("RLE8, two colours, end of each row")
            << bmpFile(64, 64, 8, 1, 2, rle) << qRgb(128, 128, 128) << qRgb(128, 128, 128);
        QByteArray marked;
        // Here the last row closes with 00 01, the end of the picture, instead of a row end. Both
        // ways of finishing must count as complete.
        for (int y = 0; y < 64; ++y)
            marked += QByteArray("\x40\x01", 2) + (y < 63 ? QByteArray("\x00\x00", 2) : QByteArray("\x00\x01", 2));
        QTest::newRow("RLE8 ended by its end mark")
            << bmpFile(64, 64, 8, 1, 2, marked) << qRgb(128, 128, 128) << qRgb(128, 128, 128);
        // Three pixels one by one take a pad byte to the next 16-bit boundary.
        QByteArray literal;
        // 00 03 announces three pixels, 01 00 01, and a 00 pads them to an even length. The run 3D
        // 01 adds 61, which makes the full 64. A reader that forgot the padding would take the
        // following bytes in the wrong pairs.
        for (int y = 0; y < 64; ++y)
            literal += QByteArray("\x00\x03\x01\x00\x01\x00\x3D\x01\x00", 9) +
                       (y < 63 ? QByteArray("\x00", 1) : QByteArray("\x01", 1));
        QTest::newRow("RLE8, a three-pixel literal run and its pad byte")
            << bmpFile(64, 64, 8, 1, 2, literal) << qRgb(128, 128, 128) << qRgb(128, 128, 128);
    }

    // The same bytes serve as digit 4 and as the empty tile, because the two follow different size
    // rules. At 64 x 64 both have to be loaded, the right way up.
    void headerPathsLoad()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QRgb, top);
        QFETCH(QRgb, bottom);
        writeFile(tilePath(QStringLiteral("Set"), 4), bytes);
        writeFile(tilePath(QStringLiteral("Set"), 16), bytes);
        QList<QImage> tiles = builtinTiles();
        const FileResult result = LoadTileSet(m_dir->path(), QStringLiteral("Set"), tiles);
        QVERIFY2(result.ok, qPrintable(result.message));
        for (const int n : {4, 16}) {
            QCOMPARE(tiles.at(n).size(), QSize(64, 64));
            QCOMPARE(tiles.at(n).pixel(5, 0), top);
            QCOMPARE(tiles.at(n).pixel(5, 63), bottom);
        }
    }

    // In all these rows the pixel data is missing or cut short, but the size is not 64 x 64
    // either. The size must be judged first, or the files would be reported as damaged.
    void emptyTileOfAnotherSizeIgnoredUndecoded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("100000 x 100000 header") << hugeBmpHeader(100000);
        QTest::newRow("4096 x 4096 header without data") << hugeBmpHeader(4096);
        QTest::newRow("64 x 65, rows missing") << bmpFile(64, 65, 24, 0, 0, rows24(3));
        QTest::newRow("64 x -2147483647") << bmpFile(64, -2147483647, 24, 0, 0, {});
    }

    void emptyTileOfAnotherSizeIgnoredUndecoded()
    {
        QFETCH(QByteArray, bytes);
        writeFile(tilePath(QStringLiteral("Set"), 16), bytes);
        QList<QImage> tiles = builtinTiles();
        const FileResult result = LoadTileSet(m_dir->path(), QStringLiteral("Set"), tiles);
        QVERIFY2(result.ok, qPrintable(result.message));
        // The load succeeds and the tiles stay as they were, just as if the file were not there.
        QCOMPARE(tiles, builtinTiles());
    }

    // With the size right, the file is meant to be used, so the 24 missing rows are an error here.
    // The built-in picture must remain in place rather than a partly filled one.
    void cutShortEmptyTileIsReported()
    {
        writeFile(tilePath(QStringLiteral("Set"), 16), bmpFile(64, 64, 24, 0, 0, rows24(40)));
        QList<QImage> tiles = builtinTiles();
        const FileResult result = LoadTileSet(m_dir->path(), QStringLiteral("Set"), tiles);
        QVERIFY(!result.ok);
        QVERIFY(result.message.endsWith(QStringLiteral("A kép csonka: a képpontok egy része hiányzik a fájlból.")));
        QCOMPARE(tiles, builtinTiles());
    }

    // Digit tiles larger than 64 x 64 are scaled down instead of ignored. Both corners have to be
    // pure blue, so no foreign colour may come in at the edges.
    void largerTileIsScaled()
    {
        QImage big = filled(100, 100, Qt::blue);
        saveBmp(tilePath(QStringLiteral("Set"), 3), big);
        QList<QImage> tiles = builtinTiles();
        QVERIFY(LoadTileSet(m_dir->path(), QStringLiteral("Set"), tiles).ok);
        QCOMPARE(tiles.at(3).size(), QSize(64, 64));
        QCOMPARE(tiles.at(3).pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(tiles.at(3).pixel(63, 63), qRgb(0, 0, 255));
    }

    void badTileStopsWithReport_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QByteArray small;
        {
            // The buffer lives in a block of its own, so it is closed before the bytes are passed
            // to the row.
            QBuffer buffer(&small);
            buffer.open(QIODevice::WriteOnly);
            filled(64, 63, Qt::yellow).save(&buffer, "BMP");
        }
        QTest::newRow("64 x 63") << small << QStringLiteral("A kép kisebb 64 × 64 képpontnál (64 × 63).");
        QTest::newRow("not a bitmap") << QByteArray("hello, not a picture")
                                      << QStringLiteral("A fájl nem olvasható BMP kép.");
        // A valid picture in another format must be refused too: the contents decide, and they
        // have to be BMP.
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            filled(64, 64, Qt::yellow).save(&buffer, "PNG");
        }
        QTest::newRow("a PNG under a BMP name") << png << QStringLiteral("A fájl nem olvasható BMP kép.");
        // The limit is 4096 on a side. It has to be checked on the header, as the file holds next
        // to no pixel data and would otherwise be reported as cut short.
        QTest::newRow("header claims 5000 x 5000")
            << hugeBmpHeader(5000)
            << QStringLiteral("A kép túl nagy (5000 × 5000 képpont; legfeljebb 4096 × 4096 lehet).");
        QTest::newRow("header claims 100000 x 100000")
            << hugeBmpHeader(100000)
            << QStringLiteral("A kép túl nagy (100000 × 100000 képpont; legfeljebb 4096 × 4096 lehet).");
        // The height is stored as -64 for rows from the top down, but the message must show 64.
        QTest::newRow("header claims 70000 x 64, top down")
            << bmpFile(70000, -64, 24, 0, 0, {})
            << QStringLiteral("A kép túl nagy (70000 × 64 képpont; legfeljebb 4096 × 4096 lehet).");
        const QString cut = QStringLiteral("A kép csonka: a képpontok egy része hiányzik a fájlból.");
        QTest::newRow("pixel rows missing") << bmpFile(64, 64, 24, 0, 0, rows24(63)) << cut;
        QTest::newRow("pixel rows missing, top down") << bmpFile(64, -64, 24, 0, 0, rows24(10)) << cut;
        // 65 pixels of 3 bytes are 195 bytes a row, padded to 196.
        QTest::newRow("65 x 65 at 24 bits, three bytes short")
            << bmpFile(65, 65, 24, 0, 0, QByteArray(196 * 65 - 3, '\x40')) << cut;
        // 4096 itself is still allowed, so this file gets past the size check and is refused for
        // its missing pixels.
        QTest::newRow("4096 x 4096 header without data") << hugeBmpHeader(4096) << cut;
        // The second run fills row 1, but the stream ends there and the remaining rows never come.
        QTest::newRow("RLE8 stream cut short")
            << bmpFile(64, 64, 8, 1, 2, QByteArray("\x40\x01\x00\x00\x40\x01", 6)) << cut;
        // Three pixels are announced and only two follow.
        QTest::newRow("RLE8 stream cut inside a three-pixel literal run")
            << bmpFile(64, 64, 8, 1, 2, QByteArray("\x00\x03\x01\x01", 4)) << cut;
        // A delta escape moves right and down; the rows it skips still count.
        QTest::newRow("RLE8 stream cut right after a delta escape")
            << bmpFile(64, 64, 8, 1, 2, QByteArray("\x40\x01\x00\x00\x00\x02\x05\x03", 8)) << cut;
        // Only the step to the right, 05, is there; the step down is missing.
        QTest::newRow("RLE8 stream cut inside a delta escape")
            << bmpFile(64, 64, 8, 1, 2, QByteArray("\x40\x01\x00\x00\x00\x02\x05", 7)) << cut;
        // Compression 2 is RLE4, with two pixels to a byte. The 16 pixels announced by 10 need
        // eight bytes, and only one is there.
        QTest::newRow("RLE4 stream cut inside a literal run")
            << bmpFile(64, 64, 4, 2, 2, QByteArray("\x00\x10\x11", 3)) << cut;
        // The header puts the pixels at byte 62, behind two palette entries, but the file ends
        // after the 54 header bytes. The offset points past the end.
        QTest::newRow("no pixel data behind the offset") << bmpFile(64, 64, 8, 0, 2, {}).left(54) << cut;
    }

    // Tiles are loaded in the order of their numbers, and the bad one sits between good ones. That
    // shows both that the earlier pictures are kept and that nothing after the failure is loaded,
    // the empty tile included.
    void badTileStopsWithReport()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        saveBmp(tilePath(QStringLiteral("Set"), 0), filled(64, 64, Qt::red));
        saveBmp(tilePath(QStringLiteral("Set"), 1), filled(64, 64, Qt::red));
        writeFile(tilePath(QStringLiteral("Set"), 2), bytes);
        saveBmp(tilePath(QStringLiteral("Set"), 3), filled(64, 64, Qt::red));
        saveBmp(tilePath(QStringLiteral("Set"), 16), filled(64, 64, Qt::red));
        QList<QImage> tiles = builtinTiles();
        const FileResult result = LoadTileSet(m_dir->path(), QStringLiteral("Set"), tiles);
        QVERIFY(!result.ok);
        // The report has a heading, the path of the bad file and the reason, separated by CR
        // characters. The path must name the tile that failed, not just the set.
        const QStringList parts = result.message.split(QLatin1Char('\r'));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), QStringLiteral("A csempekép nem tölthető be."));
        QCOMPARE(parts.at(1), QDir::toNativeSeparators(tilePath(QStringLiteral("Set"), 2)));
        QCOMPARE(parts.at(2), reason);
        // Pictures before the bad one keep their new images; the rest stay.
        QCOMPARE(tiles.at(0).pixel(5, 5), qRgb(255, 0, 0));
        QCOMPARE(tiles.at(1).pixel(5, 5), qRgb(255, 0, 0));
        QCOMPARE(tiles.at(2), builtinTile(2, 64));
        QCOMPARE(tiles.at(3), builtinTile(3, 64));
        QCOMPARE(tiles.at(16), builtinTile(16, 64));
    }

    // A wrong size is passed over in silence, but a file whose size cannot be read at all is an
    // error for the empty tile too.
    void unreadableEmptyTileIsReported()
    {
        writeFile(tilePath(QStringLiteral("Set"), 16), "garbage");
        QList<QImage> tiles = builtinTiles();
        const FileResult result = LoadTileSet(m_dir->path(), QStringLiteral("Set"), tiles);
        QVERIFY(!result.ok);
        QVERIFY(result.message.contains(QDir::toNativeSeparators(tilePath(QStringLiteral("Set"), 16))));
        QCOMPARE(tiles, builtinTiles());
    }

    // A set name must be one plain folder name directly under TileSet. Anything else counts as a
    // set that does not exist, not as an error.
    void namesOutsideTheFolderLoadNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("climbing out") << QStringLiteral("../x");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("empty") << QString();
        QTest::newRow("nested") << QStringLiteral("TileSet/Retro");
        QTest::newRow("backslash") << QStringLiteral("..\\x");
        QTest::newRow("absolute") << QString(); // filled in below with the real folder
        QTest::newRow("NUL") << QStringLiteral("Retro") + QChar(0);
        QTest::newRow("missing folder") << QStringLiteral("Nincs");
    }

    void namesOutsideTheFolderLoadNothing()
    {
        QFETCH(QString, name);
        // The real path can only be filled in here, because init() makes a new folder for each row
        // after the table has been built.
        if (QByteArray(QTest::currentDataTag()) == "absolute")
            name = setFolder(QStringLiteral("Retro"));
        // Sets that such names could reach if they were taken as paths.
        saveBmp(m_dir->filePath(QStringLiteral("x/Tile0.bmp")), filled(64, 64, Qt::red));
        // Red tiles lie wherever a name might lead: x for "../x", the program folder for "..",
        // TileSet itself for "." and the empty name, and Retro for the absolute path and the name
        // with a NUL. A single red tile in the result gives the mistake away.
        saveBmp(tilePath(QStringLiteral("Retro"), 0), filled(64, 64, Qt::red));
        saveBmp(m_dir->filePath(QStringLiteral("TileSet/Tile0.bmp")), filled(64, 64, Qt::red));
        saveBmp(m_dir->filePath(QStringLiteral("Tile0.bmp")), filled(64, 64, Qt::red));
        QList<QImage> tiles = builtinTiles();
        const FileResult result = LoadTileSet(m_dir->path(), name, tiles);
        QVERIFY(result.ok);
        // No message is given either, so the caller simply goes on with the tiles it had.
        QVERIFY(result.message.isEmpty());
        QCOMPARE(tiles, builtinTiles());
    }

    // The caller may pass an empty list. It is filled up with the built-in pictures to its full
    // length, so that tile 15 has a place to go and tile 14 is still usable.
    void shortTileListIsCompleted()
    {
        saveBmp(tilePath(QStringLiteral("Set"), 15), filled(64, 64, Qt::red));
        QList<QImage> tiles;
        QVERIFY(LoadTileSet(m_dir->path(), QStringLiteral("Set"), tiles).ok);
        QCOMPARE(tiles.size(), kTileCount);
        QCOMPARE(tiles.at(15).pixel(5, 5), qRgb(255, 0, 0));
        QCOMPARE(tiles.at(14), builtinTile(14, 64));
    }

    // The built-in entry comes first whatever the sorting. Default is not listed a second time,
    // and the hidden folder and the plain file are left out. alpha stands before Retro because
    // case does not decide the order.
    void setListExample()
    {
        QDir root(m_dir->path());
        for (const char* folder : {"TileSet/Retro", "TileSet/alpha", "TileSet/.svn", "TileSet/Default"})
            QVERIFY(root.mkpath(QString::fromLatin1(folder)));
        writeFile(m_dir->filePath(QStringLiteral("TileSet/notes.txt")), "x");
        QCOMPARE(tileSetList(m_dir->path()),
                 (QStringList{QStringLiteral(".Default."), QStringLiteral("alpha"), QStringLiteral("Retro")}));
    }

    // Only "Default" itself stands for the built-in set: a folder whose name
    // differs from it in case is a set of its own.
    void setListLeavesOutLinksAndDefault()
    {
        QDir root(m_dir->path());
        // DEFAULT, default and Default can exist side by side only on a file system that tells
        // upper and lower case apart, and this test relies on that.
        for (const char* folder :
             {"TileSet/Default", "TileSet/DEFAULT", "TileSet/default", "elsewhere", "TileSet/!first"})
            QVERIFY(root.mkpath(QString::fromLatin1(folder)));
        // The link leads to a real folder outside TileSet. It must not be listed, even though it
        // would pass for a folder if links were followed.
        QVERIFY(
            QFile::link(m_dir->filePath(QStringLiteral("elsewhere")), m_dir->filePath(QStringLiteral("TileSet/Link"))));
        QCOMPARE(tileSetList(m_dir->path()), (QStringList{QStringLiteral(".Default."), QStringLiteral("!first"),
                                                          QStringLiteral("DEFAULT"), QStringLiteral("default")}));
    }

    // A missing TileSet folder is no error: the built-in entry alone remains, so the list is never
    // empty.
    void setListWithoutFolder() { QCOMPARE(tileSetList(m_dir->path()), QStringList{QStringLiteral(".Default.")}); }

    void setListSortsInTheUsersLocale()
    {
        // The default locale applies to the whole process, so it is remembered here. It is put
        // back before the comparison, because a failing QCOMPARE leaves the function at once and
        // later tests would run with Hungarian sorting.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        QDir root(m_dir->path());
        // cukor and csiga show the Hungarian rule: letter by letter "cs" would come before "cu",
        // but here csiga has to follow cukor.
        for (const char* folder : {"zöld", "cukor", "csiga", "Ábra", "alma", "Béka"})
            QVERIFY(root.mkpath(QStringLiteral("TileSet/") + QString::fromUtf8(folder)));
        const QStringList list = tileSetList(m_dir->path());
        QLocale::setDefault(previous);
        // "cs" is a letter of its own after "c"; "Á" sorts with "a".
        const QStringList expected{QStringLiteral(".Default."), QString::fromUtf8("Ábra"), QStringLiteral("alma"),
                                   QString::fromUtf8("Béka"),   QStringLiteral("cukor"),   QStringLiteral("csiga"),
                                   QString::fromUtf8("zöld")};
        QCOMPARE(list, expected);
    }

    // The name Default in exactly this spelling means entry 0. Other names are looked up in the
    // list without regard to case, so dEFAULT finds the set default at 2. A name that is not
    // found, such as a removed set, falls back to 0, which keeps the index valid.
    void selection_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("index");
        QTest::newRow("Default") << QStringLiteral("Default") << 0;
        QTest::newRow("default in another case is a set") << QStringLiteral("default") << 2;
        QTest::newRow("and matches without regard to case") << QStringLiteral("dEFAULT") << 2;
        QTest::newRow("case-insensitive match") << QStringLiteral("retro") << 3;
        QTest::newRow("exact match") << QStringLiteral("alpha") << 1;
        QTest::newRow("removed set") << QStringLiteral("Nincs") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("the entry itself") << QStringLiteral(".Default.") << 0;
    }

    void selection()
    {
        QFETCH(QString, chosen);
        QFETCH(int, index);
        // The list has to begin with the built-in entry, as tileSetList() returns it, because
        // index 0 stands for both the default and the fallback.
        const QStringList list{QStringLiteral(".Default."), QStringLiteral("alpha"), QStringLiteral("default"),
                               QStringLiteral("Retro")};
        QCOMPARE(tileSetSelection(list, chosen), index);
    }
};

// Unlike the settings tests, these work with images and painting, so the main function for tests
// with Qt's GUI classes is used.
QTEST_MAIN(TestTileSet)
#include "test_tile_set.moc"
