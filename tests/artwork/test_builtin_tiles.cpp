// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in tile pictures: their frame and ground, glyphs centred and sized at any pixel size,
// smoothed and all different.
#include "artwork/builtin_tiles.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace mirelda;

namespace {

bool isOpaqueBlack(QRgb p)
{
    return qAlpha(p) == 255 && qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0;
}

// The rows and columns holding ink (dark, visible pixels) inside the frame.
QRect inkBox(const QImage& image)
{
    // Past the frame, which is one pixel per 64 of the picture, rounded.
    const int margin = std::max(1, (image.width() + 32) / 64) + 1;
    // Starts as a null rectangle and grows by one pixel at a time. Without any ink it stays null,
    // so its height of 0 fails the caller's height check.
    QRect box;
    // At 64 pixels the margin is 1 + 1 = 2, so 2 to 61 are scanned; at 160 it is 3 + 1 = 4, so 4
    // to 155.
    for (int y = margin; y < image.height() - margin; ++y)
        for (int x = margin; x < image.width() - margin; ++x) {
            // A fully transparent black pixel is dark too, so the alpha test is what keeps a clear
            // ground from counting as ink.
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 128 && qGray(p) < 128)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

class TestBuiltinTiles : public QObject {
    Q_OBJECT

private slots:
    void builtinPictures()
    {
        const QList<QImage> tiles = builtinTiles();
        // A failed QCOMPARE returns from the test, so the indexing below stays within the list.
        QCOMPARE(tiles.size(), kTileCount);
        for (int n = 0; n < kTileCount; ++n) {
            const QImage& t = tiles.at(n);
            QCOMPARE(t.size(), QSize(64, 64));
            QCOMPARE(t.format(), QImage::Format_ARGB32);
            // One index walks all four edges at once.
            for (int i = 0; i < 64; ++i) {
                QVERIFY(isOpaqueBlack(t.pixel(i, 0)));
                QVERIFY(isOpaqueBlack(t.pixel(i, 63)));
                QVERIFY(isOpaqueBlack(t.pixel(0, i)));
                QVERIFY(isOpaqueBlack(t.pixel(63, i)));
            }
            // The ground just inside the frame.
            const QRgb ground = t.pixel(2, 2);
            if (n >= 10 && n <= 15)
                QCOMPARE(ground, qRgba(255, 255, 255, 255));
            else
                QCOMPARE(qAlpha(ground), 0);
        }
        const QImage& empty = tiles.at(16);
        for (int y = 1; y < 63; ++y)
            for (int x = 1; x < 63; ++x)
                QCOMPARE(qAlpha(empty.pixel(x, y)), 0);
    }

    void glyphsAreCentredAndSized_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("size");
        // Stops before 16, the empty tile, which has no glyph to measure. Size 160 is 2.5 times
        // 64, so it also covers a scale that is not whole.
        for (int n = 0; n < 16; ++n) {
            QTest::addRow("%d at 64", n) << n << 64;
            QTest::addRow("%d at 160", n) << n << 160;
        }
    }

    void glyphsAreCentredAndSized()
    {
        QFETCH(int, tile);
        QFETCH(int, size);
        const QImage image = builtinTile(tile, size);
        QCOMPARE(image.size(), QSize(size, size));
        const QRect ink = inkBox(image);
        // At 160 this is 115, give or take 5; at 64 it is 46, give or take 2.
        const double expectedHeight = 46.0 * size / 64.0;
        QVERIFY2(std::abs(ink.height() - expectedHeight) <= 2.0 * size / 64.0,
                 qPrintable(QStringLiteral("ink height %1").arg(ink.height())));
        // Measured between pixel edges, not pixel centres: ink 46 wide starting at 9 gives 9 + 23
        // = 32, exactly half of 64.
        const double centreX = ink.left() + ink.width() / 2.0;
        const double centreY = ink.top() + ink.height() / 2.0;
        QVERIFY(std::abs(centreX - size / 2.0) <= 1.5 * size / 64.0);
        QVERIFY(std::abs(centreY - size / 2.0) <= 1.5 * size / 64.0);
        QVERIFY(ink.width() >= 16 * size / 64);

        // Smoothed edges: some pixels are neither ground nor ink.
        int partial = 0;
        for (int y = 1; y < size - 1; ++y)
            for (int x = 1; x < size - 1; ++x) {
                const QRgb p = image.pixel(x, y);
                // Tiles below 10 have a clear ground, so coverage shows in alpha; the others are
                // opaque white, so it shows as darkness.
                const int level = tile < 10 ? qAlpha(p) : 255 - qGray(p);
                if (level > 20 && level < 235)
                    ++partial;
            }
        QVERIFY(partial > 10);
    }

    void glyphsDiffer()
    {
        // Compares the pictures' contents, each pair once; the empty tile is left out.
        const QList<QImage> tiles = builtinTiles();
        for (int a = 0; a < 16; ++a)
            for (int b = a + 1; b < 16; ++b)
                QVERIFY2(tiles.at(a) != tiles.at(b), qPrintable(QStringLiteral("%1 == %2").arg(a).arg(b)));
    }

    void builtinTileBounds()
    {
        QVERIFY(builtinTile(-1, 64).isNull());
        QVERIFY(builtinTile(17, 64).isNull());
        QVERIFY(builtinTile(3, 0).isNull());
        QVERIFY(builtinTile(3, 100000).isNull());
        QCOMPARE(builtinTile(16, 1).size(), QSize(1, 1));
        // Scaled artwork, not a scaled bitmap: the frame stays one share wide.
        const QImage big = builtinTile(5, 128);
        // At 128 pixels the frame is two wide: column 1 is still black and column 2 already clear.
        QVERIFY(isOpaqueBlack(big.pixel(1, 64)));
        QCOMPARE(qAlpha(big.pixel(2, 64)), 0);
    }
};

// The class is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestBuiltinTiles)
#include "test_builtin_tiles.moc"
