// SPDX-License-Identifier: GPL-3.0-or-later
// The colour tile set's drawing: a palette told apart with the common colour-vision deficiencies,
// a red frame and blink that stand out on every tile, and glyphs that read at 16 pixels.
#include "artwork/builtin_tiles.h"
#include "artwork/colour_tiles.h"

#include <QPainter>
#include <QTest>

#include <array>
#include <cmath>

using namespace mirelda;

namespace {

struct Lab {
    double L, a, b;
};
using Matrix = std::array<std::array<double, 3>, 3>;

// Full dichromacy as simulated on linear RGB (Machado, Oliveira and
// Fernandes 2009, severity 1).
const Matrix kProtan{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Matrix kDeutan{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Matrix kTritan{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
const Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const std::array<const Matrix*, 4> kSights{&kNormal, &kProtan, &kDeutan, &kTritan};
const char* const kSightNames[] = {"normal", "protan", "deutan", "tritan"};

double linear(int v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab seenAs(const QColor& colour, const Matrix& m)
{
    const std::array<double, 3> in{linear(colour.red()), linear(colour.green()), linear(colour.blue())};
    std::array<double, 3> rgb{};
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    const double x = (0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2]) / 0.95047;
    const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double z = (0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2]) / 1.08883;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// CIEDE2000 colour difference.
double deltaE(const Lab& p, const Lab& q)
{
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cMean = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    const auto hue = [](double b, double a) {
        const double h = std::atan2(b, a) * 180.0 / M_PI;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dL = q.L - p.L, dC = c2p - c1p;
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2));
    const double lMean = (p.L + q.L) / 2, cpMean = (c1p + c2p) / 2;
    double hMean = h1 + h2;
    if (c1p * c2p != 0)
        hMean = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
    const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
                     0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(radians(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

double contrast(const QColor& a, const QColor& b)
{
    const auto y = [](const QColor& c) {
        return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    };
    const double ya = y(a), yb = y(b);
    return (std::max(ya, yb) + 0.05) / (std::min(ya, yb) + 0.05);
}

// The mean colour of the pixels whose distance from the edge lies in [from, to].
QColor ringMean(const QImage& image, int from, int to)
{
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int edge = std::min({x, y, image.width() - 1 - x, image.height() - 1 - y});
            if (edge < from || edge > to)
                continue;
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++count;
        }
    return QColor(int(r / count + 0.5), int(g / count + 0.5), int(b / count + 0.5));
}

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
            // Above 5 two flat colours are plainly different side by side.
            QVERIFY2(least >= 9.0, qPrintable(pair));
        }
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
        // The talon head's frame covers the three outer pixels; what lies
        // just inside it, and the tile as a whole under the blink, must not
        // melt into red for any sight.
        const QColor inside = ringMean(tile, 3, 6);
        const QColor whole = ringMean(tile, 1, 31);
        for (std::size_t s = 0; s < kSights.size(); ++s) {
            const Lab redSeen = seenAs(red, *kSights[s]);
            QVERIFY2(deltaE(seenAs(inside, *kSights[s]), redSeen) >= 15, kSightNames[s]);
            QVERIFY2(deltaE(seenAs(whole, *kSights[s]), redSeen) >= 15, kSightNames[s]);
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
