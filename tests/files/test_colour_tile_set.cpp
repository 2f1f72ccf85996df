// SPDX-License-Identifier: GPL-3.0-or-later
// The colour tile set on disk: written whole, loaded, listed and stored with its accent, shipped by
// the build next to the program, and measured from the shipped bitmaps as the eye meets them: faces
// apart also for the three dichromacies, most of them saturated, digits in contrast, a calm neutral
// hole, and the head frame, the blink and the keyboard cursor seen on every tile.
#include "tests/support/colour_science.h"
#include "tests/support/files_test_util.h"

#include "artwork/colour_tiles.h"
#include "artwork/tile_picture.h"
#include "engine/gameheader.h"
#include "files/colour_tile_set.h"
#include "files/settings_file.h"
#include "files/tile_set.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace mirelda;
using namespace mirelda::test;

namespace {

constexpr int kEmpty = kTileCount - 1;

QImage shippedTile(int n)
{
    const QString path =
        QStringLiteral(MIRELDA_BIN_DIR "/TileSet/") + colourTileSetName() + QLatin1Char('/') + tileFileName(n);
    QImage image(path);
    return image.convertToFormat(QImage::Format_RGB32);
}

QColor meanOf(const QList<QColor>& colours)
{
    double r = 0, g = 0, b = 0;
    for (const QColor& c : colours) {
        r += c.red();
        g += c.green();
        b += c.blue();
    }
    const auto n = static_cast<double>(colours.size());
    return QColor(int(r / n + 0.5), int(g / n + 0.5), int(b / n + 0.5));
}

QList<QColor> patch(const QImage& tile, int left, int top)
{
    QList<QColor> colours;
    for (int y = top; y < top + 3; ++y)
        for (int x = left; x < left + 3; ++x)
            colours.append(tile.pixelColor(x, y));
    return colours;
}

// A digit tile's face: the four corners just inside the bevel, which the
// digit never reaches.
QList<QColor> faceCorners(const QImage& tile)
{
    return {meanOf(patch(tile, 7, 7)), meanOf(patch(tile, 54, 7)), meanOf(patch(tile, 7, 54)),
            meanOf(patch(tile, 54, 54))};
}

// A digit's colour: the pixels of the face farthest from the face's colour.
QColor inkOf(const QImage& tile, const QColor& face)
{
    const Lab faceLab = seenAs(face, kNormal);
    QList<std::pair<double, QColor>> pixels;
    for (int y = 8; y < 56; ++y)
        for (int x = 8; x < 56; ++x)
            pixels.append({cie76(seenAs(tile.pixelColor(x, y), kNormal), faceLab), tile.pixelColor(x, y)});
    std::sort(pixels.begin(), pixels.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<QColor> farthest;
    for (qsizetype i = 0; i < 16; ++i)
        farthest.append(pixels.at(i).second);
    return meanOf(farthest);
}

struct Faces {
    std::array<QColor, 16> digits;
    QColor hole;
};

Faces shippedFaces()
{
    Faces faces;
    for (int n = 0; n < 16; ++n)
        faces.digits[static_cast<std::size_t>(n)] = meanOf(faceCorners(shippedTile(n)));
    faces.hole = ringMean(shippedTile(kEmpty), 10, 31);
    return faces;
}

QString pairName(std::size_t i, std::size_t j)
{
    return QStringLiteral("%1/%2").arg(i, 0, 16).arg(j, 0, 16);
}

} // namespace

class TestColourTileSet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void writtenSetLoadsWhole()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString setFolder = folder + QStringLiteral("TileSet/") + colourTileSetName();
        QVERIFY(writeColourTileSet(setFolder));
        QList<QImage> tiles = builtinTiles();
        QVERIFY(LoadTileSet(folder, colourTileSetName(), tiles));
        for (int n = 0; n < kTileCount; ++n) {
            QVERIFY(QFileInfo(setFolder + QLatin1Char('/') + tileFileName(n)).isFile());
            QCOMPARE(tiles.at(n).convertToFormat(QImage::Format_RGB32),
                     colourTile(n).convertToFormat(QImage::Format_RGB32));
        }
    }

    void listedSelectedAndStoredWithItsAccent()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QVERIFY(QDir().mkpath(folder + QStringLiteral("TileSet/Default")));
        QVERIFY(writeColourTileSet(folder + QStringLiteral("TileSet/") + colourTileSetName()));
        const QStringList list = tileSetList(folder);
        QCOMPARE(list, QStringList({QStringLiteral(".Default."), QStringLiteral("Színes")}));
        QCOMPARE(tileSetSelection(list, QStringLiteral("SZÍNES")), 1);

        Settings settings;
        settings.tileSet = list.at(1);
        QVERIFY(SaveSettings(folder, settings));
        // Windows-1250 holds "í" as the single byte 0xED.
        QVERIFY(readFile(folder + QStringLiteral("Mirelda.ini")).contains("Skin=Sz\xEDnes"));
        Settings read;
        readSettings(folder, read);
        const QString skin = read.tileSet;
        QCOMPARE(skin, QStringLiteral("Színes"));
        QList<QImage> tiles = builtinTiles();
        QVERIFY(LoadTileSet(folder, skin, tiles));
        QCOMPARE(tiles.at(5).convertToFormat(QImage::Format_RGB32),
                 colourTile(5).convertToFormat(QImage::Format_RGB32));
    }

    void facesApartInEverySight_data()
    {
        // Each dichromacy as two models see it; the least distance between
        // two faces by CIEDE2000, which weighs hue and lightness as the eye
        // does, and by the plain CIELAB distance.
        QTest::addColumn<int>("sight");
        QTest::addColumn<double>("least2000");
        QTest::addColumn<double>("least76");
        QTest::newRow("normal") << 0 << 12.0 << 25.0;
        for (int sight = 1; sight < int(kSights.size()); ++sight)
            QTest::newRow(kSightNames[sight]) << sight << 9.0 << 15.0;
    }
    void facesApartInEverySight()
    {
        QFETCH(int, sight);
        QFETCH(double, least2000);
        QFETCH(double, least76);
        const Faces faces = shippedFaces();
        const Matrix& m = *kSights[static_cast<std::size_t>(sight)];
        double closest2000 = 1e9, closest76 = 1e9;
        QString pair2000, pair76;
        for (std::size_t i = 0; i < 16; ++i)
            for (std::size_t j = i + 1; j < 16; ++j) {
                const Lab a = seenAs(faces.digits[i], m), b = seenAs(faces.digits[j], m);
                if (deltaE(a, b) < closest2000) {
                    closest2000 = deltaE(a, b);
                    pair2000 = pairName(i, j);
                }
                if (cie76(a, b) < closest76) {
                    closest76 = cie76(a, b);
                    pair76 = pairName(i, j);
                }
            }
        qInfo("closest faces %s: %.1f CIEDE2000, %s: %.1f CIELAB units", qPrintable(pair2000), closest2000,
              qPrintable(pair76), closest76);
        QVERIFY2(closest2000 >= least2000, qPrintable(pair2000));
        QVERIFY2(closest76 >= least76, qPrintable(pair76));
    }

    void facesSpreadOverTheWheelAndTheLightness()
    {
        int saturated = 0;
        QList<double> hues;
        bool orange = false, brownOrOlive = false;
        double darkest = 100, lightest = 0;
        for (int n = 0; n < 16; ++n) {
            // The four corners agree: the face is one colour.
            const QList<QColor> corners = faceCorners(shippedTile(n));
            for (const QColor& c : corners)
                QVERIFY2(cie76(seenAs(c, kNormal), seenAs(corners.front(), kNormal)) <= 2,
                         qPrintable(QString::number(n)));
            const Lab face = seenAs(meanOf(corners), kNormal);
            darkest = std::min(darkest, face.L);
            lightest = std::max(lightest, face.L);
            const double hue = std::fmod(std::atan2(face.b, face.a) * 180 / M_PI + 360, 360);
            // Orange lies between red (about 40 degrees) and yellow (about
            // 100), strong; brown and olive are that stretch of hue made dark.
            orange = orange || (chroma(face) >= 45 && hue >= 50 && hue <= 80 && face.L >= 55);
            brownOrOlive = brownOrOlive || (chroma(face) >= 20 && hue >= 45 && hue <= 110 && face.L <= 45);
            if (chroma(face) >= 30) {
                ++saturated;
                hues.append(hue);
            }
        }
        QVERIFY2(saturated >= 12, qPrintable(QString::number(saturated)));
        QVERIFY(orange);
        QVERIFY(brownOrOlive);
        QVERIFY2(lightest - darkest >= 60, qPrintable(QStringLiteral("%1 to %2").arg(darkest).arg(lightest)));
        // Spread around the colour wheel: no wide stretch of hues left out,
        // and no quarter of it crowded.
        std::sort(hues.begin(), hues.end());
        double widestGap = hues.front() + 360 - hues.back();
        for (qsizetype i = 1; i < hues.size(); ++i)
            widestGap = std::max(widestGap, hues.at(i) - hues.at(i - 1));
        QVERIFY2(widestGap <= 75, qPrintable(QString::number(widestGap)));
        for (const double from : hues) {
            const auto inQuarter = std::count_if(hues.cbegin(), hues.cend(),
                                                 [from](double hue) { return std::fmod(hue - from + 360, 360) <= 90; });
            QVERIFY2(inQuarter <= 5, qPrintable(QStringLiteral("%1 from %2").arg(inQuarter).arg(from)));
        }
    }

    void digitsStandOutOnTheirFaces()
    {
        for (int n = 0; n < 16; ++n) {
            const QImage tile = shippedTile(n);
            const QColor face = meanOf(faceCorners(tile));
            const double ratio = contrast(face, inkOf(tile, face));
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(n, 0, 16).arg(ratio)));
        }
    }

    void emptyCellACalmNeutralHole()
    {
        const Faces faces = shippedFaces();
        const Lab hole = seenAs(faces.hole, kNormal);
        QVERIFY2(chroma(hole) <= 4, qPrintable(faces.hole.name()));
        double darkest = 100, lightest = 0;
        for (const QColor& face : faces.digits) {
            darkest = std::min(darkest, seenAs(face, kNormal).L);
            lightest = std::max(lightest, seenAs(face, kNormal).L);
        }
        // Between the faces, never darker than the darkest.
        QVERIFY2(hole.L >= darkest && hole.L <= lightest, qPrintable(QString::number(hole.L)));
        // Calm: the hole's floor is one even grey.
        const QImage tile = shippedTile(kEmpty);
        for (int y = 12; y < 52; ++y)
            for (int x = 12; x < 52; ++x)
                QVERIFY(cie76(seenAs(tile.pixelColor(x, y), kNormal), hole) <= 3);
        // And no face is taken for it.
        for (std::size_t s = 0; s < kSights.size(); ++s)
            for (const QColor& face : faces.digits)
                QVERIFY2(cie76(seenAs(face, *kSights[s]), seenAs(faces.hole, *kSights[s])) >= 10,
                         qPrintable(QStringLiteral("%1 %2").arg(face.name(), QString::fromUtf8(kSightNames[s]))));
    }

    void marksSeenOnEveryTile_data()
    {
        QTest::addColumn<int>("n");
        for (int n = 0; n < kTileCount; ++n)
            QTest::addRow("%s", qPrintable(tileFileName(n))) << n;
    }
    void marksSeenOnEveryTile()
    {
        QFETCH(int, n);
        const QImage tile = shippedTile(n);
        const QColor face = n == kEmpty ? ringMean(tile, 10, 31) : meanOf(faceCorners(tile));
        // Just inside the head frame, which covers the three outer pixels.
        const QColor inside = ringMean(tile, 3, 5);
        for (std::size_t s = 0; s < kSights.size(); ++s) {
            const Matrix& m = *kSights[s];
            const QString where = QString::fromUtf8(kSightNames[s]);
            const Lab red = seenAs(QColor(kMarkRed), m);
            // The blink turns the face red, the frame lies beside the rim.
            QVERIFY2(cie76(seenAs(face, m), red) >= 25, qPrintable(where));
            QVERIFY2(cie76(seenAs(inside, m), red) >= 20, qPrintable(where));
            // One of the cursor's two bands stands out plainly.
            const double light = cie76(seenAs(face, m), seenAs(QColor(kCursorLight), m));
            const double dark = cie76(seenAs(face, m), seenAs(QColor(kCursorDark), m));
            QVERIFY2(std::max(light, dark) >= 40, qPrintable(where));
        }
    }

    void buildShipsTheSet()
    {
        // The build draws the set into the program's folder.
        const QString built = QStringLiteral(MIRELDA_BIN_DIR "/TileSet/") + colourTileSetName();
        QList<QImage> tiles = builtinTiles();
        QVERIFY(LoadTileSet(QStringLiteral(MIRELDA_BIN_DIR "/"), colourTileSetName(), tiles));
        for (int n = 0; n < kTileCount; ++n) {
            QVERIFY2(QFileInfo(built + QLatin1Char('/') + tileFileName(n)).isFile(), qPrintable(tileFileName(n)));
            QCOMPARE(tiles.at(n).convertToFormat(QImage::Format_RGB32),
                     colourTile(n).convertToFormat(QImage::Format_RGB32));
        }
    }
};

QTEST_MAIN(TestColourTileSet)
#include "test_colour_tile_set.moc"
