// SPDX-License-Identifier: GPL-3.0-or-later
// A cell's tile picture: painted at the device's pixels, frame and blink scaled along, fitted in
// proportion, and a built-in picture drawn only when asked giving what a drawn one gives.
#include "artwork/builtin_tiles.h"
#include "artwork/tile_picture.h"

#include <QPainter>
#include <QTest>

using namespace mirelda;

namespace {

constexpr int kEmptyPicture = kTileCount - 1;

} // namespace

class TestTilePicture : public QObject {
    Q_OBJECT

private slots:
    void tilesPaintedAtDevicePixels();
    void builtinPictureDrawnWhenAsked();
};

void TestTilePicture::tilesPaintedAtDevicePixels()
{
    const QList<QImage> tiles = builtinTiles();
    for (const qreal dpr : {1.0, 2.0, 1.5}) {
        const int px = qRound(64 * dpr);
        QImage canvas(px, px, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(dpr);
        canvas.fill(Qt::blue);
        TileRenderer renderer;
        {
            QPainter painter(&canvas);
            renderer.paint(painter, QRect(0, 0, 64, 64), TilePicture::fromTile(tiles[5], 5), true);
        }
        // The built-in artwork drawn afresh at the device size, not a scaled bitmap.
        QImage expected(px, px, QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.drawImage(0, 0, builtinTile(5, px));
        }
        QImage painted = canvas.convertToFormat(QImage::Format_RGB32);
        painted.setDevicePixelRatio(1.0);
        QCOMPARE(painted, expected);

        // The head frame and the blink are scaled along.
        TilePicture framed = TilePicture::fromTile(tiles[5], 5);
        framed.drawHeadFrame();
        framed.fillRed();
        canvas.fill(Qt::blue);
        {
            QPainter painter(&canvas);
            renderer.paint(painter, QRect(0, 0, 64, 64), framed, true);
        }
        QCOMPARE(canvas.pixelColor(px / 2, px / 2), QColor(Qt::red));
        QCOMPARE(canvas.pixelColor(qRound(1 * dpr), px / 3), QColor(Qt::red));
    }

    // A loaded picture of another size is fitted in proportion.
    QImage wide(100, 50, QImage::Format_RGB32);
    wide.fill(Qt::green);
    QCOMPARE(fittedRect(wide.size(), QRect(0, 0, 64, 64), true), QRect(0, 0, 64, 32));
    QCOMPARE(fittedRect(QSize(64, 64), QRect(10, 10, 64, 64), false), QRect(10, 10, 64, 64));
    QCOMPARE(fittedRect(QSize(32, 32), QRect(10, 10, 64, 64), false), QRect(10, 10, 32, 32));
    QCOMPARE(TilePicture::fromTile(wide, -1).baseAt(QSize(64, 32)).size(), QSize(64, 32));
}

void TestTilePicture::builtinPictureDrawnWhenAsked()
{
    // A built-in picture without its bitmap gives what one made from the
    // drawn tile gives, frame and blink included, and paints the same.
    const QList<QImage> tiles = builtinTiles();
    for (const int n : {0, 7, 10, 15, kEmptyPicture}) {
        const TilePicture drawn = TilePicture::fromTile(tiles[n], n);
        TilePicture lazy = TilePicture::builtin(n);
        QVERIFY(!lazy.isNull());
        QCOMPARE(lazy.builtinIndex(), n);
        QCOMPARE(lazy.size(), QSize(64, 64));
        QCOMPARE(lazy.image(), drawn.image());
        QCOMPARE(lazy.baseAt(QSize(40, 40)), drawn.baseAt(QSize(40, 40)));
        QCOMPARE(lazy.baseAt(QSize(64, 32)), drawn.baseAt(QSize(64, 32)));
        TilePicture framed = drawn;
        framed.drawHeadFrame();
        lazy.drawHeadFrame();
        QCOMPARE(lazy.image(), framed.image());
        framed.fillRed();
        lazy.fillRed();
        QCOMPARE(lazy.image(), framed.image());
    }
    QVERIFY(TilePicture::builtin(-1).isNull());
    QVERIFY(TilePicture::builtin(kTileCount).isNull());
    QVERIFY(TilePicture::builtin(kTileCount).image().isNull());
}

QTEST_MAIN(TestTilePicture)
#include "test_tile_picture.moc"
