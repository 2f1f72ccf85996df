// SPDX-License-Identifier: GPL-3.0-or-later
// The colour tile set "Színes", drawn from the built-in glyphs: a raised, softly bevelled face in
// the digit's own colour with the glyph in black or white, and a sunken hole for the empty cell.
#include "artwork/colour_tiles.h"

#include "artwork/builtin_tiles.h"
#include "artwork/contrast.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mirelda {

namespace {

// The glyphs are cut from built-in tiles drawn this many times larger, so
// thickening them and scaling down keeps their edges smooth.
constexpr int kWorkFactor = 4;
constexpr int kWorkSize = kTileSize * kWorkFactor;
// Past the built-in frame (one pixel per 64) with a little room.
constexpr int kFrameMargin = 2 * kWorkFactor;
// The glyph strokes are widened by this much on each side (work pixels),
// a pixel and a half of the tile, so the digit still reads at 16 pixels.
constexpr int kThicken = kWorkFactor * 3 / 2;
// The width of a tile's rim: its flat top starts this far in.
constexpr int kBevel = 5;

// The glyph's ink as coverage 0..255, thickened, at the work size.
std::vector<int> glyphCoverage(int n)
{
    const QImage builtin = builtinTile(n, kWorkSize);
    std::vector<int> ink(static_cast<std::size_t>(kWorkSize * kWorkSize), 0);
    for (int y = kFrameMargin; y < kWorkSize - kFrameMargin; ++y) {
        for (int x = kFrameMargin; x < kWorkSize - kFrameMargin; ++x) {
            const QRgb p = builtin.pixel(x, y);
            ink[static_cast<std::size_t>(y * kWorkSize + x)] = qAlpha(p) * (255 - qGray(p)) / 255;
        }
    }
    // A round thickening: each pixel takes the most ink within the radius,
    // one pass along rows and one along columns of a square, then the
    // corners rounded off by the second pass's reach.
    std::vector<int> rows(ink.size(), 0);
    for (int y = 0; y < kWorkSize; ++y)
        for (int x = 0; x < kWorkSize; ++x) {
            int most = 0;
            for (int d = -kThicken; d <= kThicken; ++d) {
                const int xx = x + d;
                if (xx >= 0 && xx < kWorkSize)
                    most = std::max(most, ink[static_cast<std::size_t>(y * kWorkSize + xx)]);
            }
            rows[static_cast<std::size_t>(y * kWorkSize + x)] = most;
        }
    std::vector<int> thick(ink.size(), 0);
    for (int y = 0; y < kWorkSize; ++y)
        for (int x = 0; x < kWorkSize; ++x) {
            int most = 0;
            for (int d = -kThicken; d <= kThicken; ++d) {
                const int yy = y + d;
                if (yy >= 0 && yy < kWorkSize)
                    most = std::max(most, rows[static_cast<std::size_t>(yy * kWorkSize + x)]);
            }
            thick[static_cast<std::size_t>(y * kWorkSize + x)] = most;
        }
    return thick;
}

// The glyph in one colour on a transparent ground, at the tile's size.
QImage glyphImage(int n, const QColor& colour)
{
    const std::vector<int> coverage = glyphCoverage(n);
    QImage big(kWorkSize, kWorkSize, QImage::Format_ARGB32);
    for (int y = 0; y < kWorkSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(big.scanLine(y));
        for (int x = 0; x < kWorkSize; ++x)
            line[x] = qRgba(colour.red(), colour.green(), colour.blue(),
                            coverage[static_cast<std::size_t>(y * kWorkSize + x)]);
    }
    return big.scaled(kTileSize, kTileSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void drawRaisedFace(QPainter& painter, const QColor& face)
{
    painter.fillRect(0, 0, kTileSize, kTileSize, face.darker(260));
    // The rim: lit from the top left, in shade towards the bottom right.
    QLinearGradient rim(0, 0, kTileSize, kTileSize);
    rim.setColorAt(0.0, face.lighter(150));
    rim.setColorAt(0.5, face);
    rim.setColorAt(1.0, face.darker(165));
    painter.setPen(Qt::NoPen);
    painter.setBrush(rim);
    painter.drawRoundedRect(QRectF(1, 1, kTileSize - 2, kTileSize - 2), 7, 7);
    // The top of the tile, flat in the digit's own colour, so that colour
    // is what the eye and the digit's contrast meet.
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(kBevel, kBevel, kTileSize - 2 * kBevel, kTileSize - 2 * kBevel), 5, 5);
}

QImage digitTile(int n)
{
    const QColor face = colourTilePalette()[static_cast<std::size_t>(n)];
    const QColor ink = colourTileInk(face);
    QImage image(kTileSize, kTileSize, QImage::Format_ARGB32);
    image.fill(face);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawRaisedFace(painter, face);
    // A faint shadow of the other shade gives the glyph a pressed-in edge.
    QColor shade = ink == QColor(Qt::black) ? QColor(255, 255, 255, 90) : QColor(0, 0, 0, 110);
    painter.drawImage(QPoint(1, 1), glyphImage(n, shade));
    painter.drawImage(QPoint(0, 0), glyphImage(n, ink));
    return image;
}

QImage emptyTile()
{
    const QColor hole = colourTileHole();
    QImage image(kTileSize, kTileSize, QImage::Format_ARGB32);
    image.fill(hole.darker(200));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // The surface around the hole, at the height of the tiles' rims and a
    // little lighter than the hole.
    painter.setBrush(hole.lighter(133));
    painter.drawRect(QRectF(1, 1, kTileSize - 2, kTileSize - 2));
    // The hole: a calm, even grey, its upper wall in shadow and its lower
    // edge catching the light, as the tiles are lit from the top left.
    const QRectF well(kBevel - 1, kBevel - 1, kTileSize - 2 * (kBevel - 1), kTileSize - 2 * (kBevel - 1));
    painter.setBrush(hole);
    painter.drawRoundedRect(well, 6, 6);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(hole.lighter(150), 1.2));
    QPainterPath lit;
    lit.moveTo(well.left() + 5, well.bottom() - 0.5);
    lit.lineTo(well.right() - 5, well.bottom() - 0.5);
    lit.moveTo(well.right() - 0.5, well.top() + 5);
    lit.lineTo(well.right() - 0.5, well.bottom() - 5);
    painter.drawPath(lit);
    painter.setPen(QPen(hole.darker(160), 3));
    QPainterPath wall;
    wall.moveTo(well.left() + 6, well.top() + 1.5);
    wall.lineTo(well.right() - 6, well.top() + 1.5);
    wall.moveTo(well.left() + 1.5, well.top() + 6);
    wall.lineTo(well.left() + 1.5, well.bottom() - 6);
    painter.drawPath(wall);
    return image;
}

} // namespace

QString colourTileSetName()
{
    return QStringLiteral("Színes");
}

const std::array<QColor, 16>& colourTilePalette()
{
    // Dark to light from 0 to F and spread around the whole colour wheel,
    // found by a search: any two at least 12 CIEDE2000 apart (25 CIELAB
    // units) and 9 (15) as seen with protanopia, deuteranopia and tritanopia
    // by both common models of them; thirteen clearly saturated, no quarter
    // of the wheel holding more than five; a brown and an orange among them;
    // none near the red of the head frame and the blink, nor near the hole's
    // grey; each light or dark enough for a black or white digit. Red and
    // orange are one hue to a deuteranope, so the orange is a light one.
    static const std::array<QColor, 16> palette{
        QColor(88, 36, 0),     QColor(10, 37, 173),   QColor(166, 0, 65),    QColor(83, 101, 123),
        QColor(154, 0, 239),   QColor(0, 127, 98),    QColor(214, 84, 182),  QColor(2, 141, 254),
        QColor(143, 185, 192), QColor(255, 149, 136), QColor(38, 196, 255),  QColor(223, 202, 188),
        QColor(255, 196, 115), QColor(4, 252, 242),   QColor(178, 255, 179), QColor(214, 255, 22),
    };
    return palette;
}

QColor colourTileHole()
{
    return {147, 147, 147};
}

QColor colourTileInk(const QColor& face)
{
    // Black wins on light faces.
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(face, black) >= contrastRatio(face, white) ? black : white;
}

QImage colourTile(int n)
{
    if (n < 0 || n > kEmptyTile)
        return {};
    return n == kEmptyTile ? emptyTile() : digitTile(n);
}

} // namespace mirelda
