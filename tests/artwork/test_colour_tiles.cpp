// SPDX-License-Identifier: GPL-3.0-or-later
// The colour tile set's drawing: a palette told apart with the common colour-vision deficiencies,
// a red frame and blink that stand out on every tile, and glyphs that read at 16 pixels.
#include "artwork/builtin_tiles.h"
#include "artwork/colour_tiles.h"
#include "tests/support/colour_science.h"

#include <QPainter>
#include <QTest>

#include <array>
#include <cmath>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// The glyph's silhouette at 16 pixels: the pixels nearer the ink than the face.
QImage silhouette16(int n)
{
    const QImage small = colourTile(n).scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QColor face = colourTilePalette()[static_cast<std::size_t>(n)];
    const bool darkInk = colourTileInk(face) == QColor(Qt::black);
    QImage mask(16, 16, QImage::Format_RGB32);
    mask.fill(Qt::black);
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x) {
            const int grey = qGray(small.pixel(x, y));
            const int faceGrey = qGray(face.rgb());
            const int inkGrey = darkInk ? 0 : 255;
            if (std::abs(grey - inkGrey) < std::abs(grey - faceGrey))
                mask.setPixel(x, y, qRgb(255, 255, 255));
        }
    return mask;
}

int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += qGray(a.pixel(x, y)) != qGray(b.pixel(x, y));
    return count;
}

} // namespace

class TestColourTiles : public QObject {
    Q_OBJECT

private slots:
    void paletteToldApartInEverySight()
    {
        const auto& palette = colourTilePalette();
        for (std::size_t s = 0; s < kSights.size(); ++s) {
            double least = 1e9;
            QString pair;
            for (std::size_t i = 0; i < palette.size(); ++i)
                for (std::size_t j = i + 1; j < palette.size(); ++j) {
                    const double d = deltaE(seenAs(palette[i], *kSights[s]), seenAs(palette[j], *kSights[s]));
                    if (d < least) {
                        least = d;
                        pair = QStringLiteral("%1/%2").arg(i, 0, 16).arg(j, 0, 16);
                    }
                }
            qInfo("%s: least CIEDE2000 between two digits %.2f (%s)", kSightNames[s], least, qPrintable(pair));
            // Above 5 two flat colours are plainly different side by side;
            // these read apart at a glance across a full board, and still
            // apart for a dichromat whichever model of the loss is taken.
            QVERIFY2(least >= (s == 0 ? 12.0 : 9.0), qPrintable(QStringLiteral("%1 %2").arg(kSightNames[s], pair)));
        }
    }

    void simulationsKeepTheirAnchors_data()
    {
        QTest::addColumn<int>("sight");
        QTest::addColumn<QColor>("kept");
        QTest::addColumn<bool>("plane");
        QTest::newRow("protan (Machado)") << 1 << QColor(Qt::white) << false;
        QTest::newRow("deutan (Machado)") << 2 << QColor(Qt::white) << false;
        QTest::newRow("tritan (Machado)") << 3 << QColor(Qt::white) << false;
        QTest::newRow("protan (Viénot)") << 4 << QColor(Qt::blue) << true;
        QTest::newRow("deutan (Viénot)") << 5 << QColor(Qt::blue) << true;
        QTest::newRow("tritan (Viénot)") << 6 << QColor(Qt::red) << true;
    }
    void simulationsKeepTheirAnchors()
    {
        // A mistyped figure in a simulation would let any palette pass or
        // fail; what each model keeps unchanged gives it away.
        QFETCH(int, sight);
        QFETCH(QColor, kept);
        QFETCH(bool, plane);
        const Matrix& m = *kSights[static_cast<std::size_t>(sight)];
        const auto apply = [&m](const std::array<double, 3>& v) {
            std::array<double, 3> out{};
            for (std::size_t i = 0; i < 3; ++i)
                out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
            return out;
        };
        const auto near = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
            return std::abs(a[0] - b[0]) < 1e-3 && std::abs(a[1] - b[1]) < 1e-3 && std::abs(a[2] - b[2]) < 1e-3;
        };
        const std::array<double, 3> white{1, 1, 1};
        QVERIFY(near(apply(white), white));
        const std::array<double, 3> anchor{linear(kept.red()), linear(kept.green()), linear(kept.blue())};
        if (plane) {
            QVERIFY(near(apply(anchor), anchor));
            // A plane: what is seen once is seen the same way again.
            const std::array<double, 3> grey{0.3, 0.5, 0.7};
            QVERIFY(near(apply(apply(grey)), apply(grey)));
        }
        // Every simulation loses the one difference its dichromat cannot see:
        // red and green for the protan and deutan, blue and green for the tritan.
        const QColor confused = sight % 3 == 0 ? QColor(0, 90, 255) : QColor(210, 80, 0);
        const QColor partner = sight % 3 == 0 ? QColor(0, 150, 130) : QColor(120, 120, 0);
        const double normal = deltaE(seenAs(confused, kNormal), seenAs(partner, kNormal));
        const double seen = deltaE(seenAs(confused, m), seenAs(partner, m));
        QVERIFY2(seen < normal / 2, qPrintable(QStringLiteral("%1 against %2").arg(seen).arg(normal)));
    }

    void lightnessVaries()
    {
        // From dark to light along the digits, over most of the scale, so
        // the set holds even where hue is lost.
        const auto& palette = colourTilePalette();
        for (std::size_t n = 1; n < palette.size(); ++n)
            QVERIFY(seenAs(palette[n], kNormal).L >= seenAs(palette[n - 1], kNormal).L);
        QVERIFY(seenAs(palette.back(), kNormal).L - seenAs(palette.front(), kNormal).L >= 60);
    }

    void frameAndBlinkStandOut_data()
    {
        QTest::addColumn<int>("n");
        for (int n = 0; n < kTileCount; ++n)
            QTest::addRow("%d", n) << n;
    }
    void frameAndBlinkStandOut()
    {
        QFETCH(int, n);
        const QImage tile = colourTile(n);
        QCOMPARE(tile.size(), QSize(kTileSize, kTileSize));
        const QColor red(Qt::red);
        // The talon head's frame covers the three outer pixels: what lies
        // just inside it must not melt into red for any sight. The blink
        // paints the whole tile red, so the eye meets the change of every
        // pixel, the face's and the digit's, which vanishes under it: the
        // face alone and the tile's pixels on the whole must change plainly.
        const QColor inside = ringMean(tile, 3, 6);
        const QColor face = n < 16 ? colourTilePalette()[static_cast<std::size_t>(n)] : colourTileHole();
        for (std::size_t s = 0; s < kSights.size(); ++s) {
            const Lab redSeen = seenAs(red, *kSights[s]);
            QVERIFY2(deltaE(seenAs(inside, *kSights[s]), redSeen) >= 15, kSightNames[s]);
            QVERIFY2(deltaE(seenAs(face, *kSights[s]), redSeen) >= 15, kSightNames[s]);
            double change = 0;
            int pixels = 0;
            for (int y = 1; y < kTileSize - 1; ++y)
                for (int x = 1; x < kTileSize - 1; ++x) {
                    change += deltaE(seenAs(tile.pixelColor(x, y), *kSights[s]), redSeen);
                    ++pixels;
                }
            change /= pixels;
            QVERIFY2(change >= 15, qPrintable(QStringLiteral("%1: %2").arg(kSightNames[s]).arg(change)));
        }
    }

    void inkReadsOnEveryFace()
    {
        for (const QColor& face : colourTilePalette())
            QVERIFY2(contrast(face, colourTileInk(face)) >= 4.5, qPrintable(face.name()));
    }

    void glyphsReadAtSixteenPixels()
    {
        // Each digit keeps a shape of its own when the tile is shown 16 wide.
        std::array<QImage, 16> shapes;
        for (int n = 0; n < 16; ++n)
            shapes[static_cast<std::size_t>(n)] = silhouette16(n);
        for (int i = 0; i < 16; ++i) {
            int ink = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    ink += qGray(shapes[static_cast<std::size_t>(i)].pixel(x, y)) == 255;
            QVERIFY2(ink >= 12, qPrintable(QStringLiteral("%1: %2 pixels").arg(i, 0, 16).arg(ink)));
            for (int j = i + 1; j < 16; ++j)
                QVERIFY2(differingPixels(shapes[static_cast<std::size_t>(i)], shapes[static_cast<std::size_t>(j)]) >= 4,
                         qPrintable(QStringLiteral("%1/%2").arg(i, 0, 16).arg(j, 0, 16)));
        }
    }

    void emptyTileIsAHole()
    {
        const QImage hole = colourTile(16);
        // Darker inside than around: a well, not a raised face.
        QVERIFY(qGray(ringMean(hole, 10, 31).rgb()) + 40 < qGray(ringMean(hole, 1, 2).rgb()));
        // The upper wall lies in shadow, the lower edge catches the light.
        QVERIFY(qGray(hole.pixel(32, 5)) + 40 < qGray(hole.pixel(32, 59)));
        for (int n = 0; n < 16; ++n) {
            const QImage tile = colourTile(n);
            // A raised tile is lit above and shaded below: the other way round.
            QVERIFY(qGray(tile.pixel(32, 2)) > qGray(tile.pixel(32, 61)));
        }
        QVERIFY(colourTile(17).isNull());
        QVERIFY(colourTile(-1).isNull());
    }
};

QTEST_MAIN(TestColourTiles)
#include "test_colour_tiles.moc"
