// SPDX-License-Identifier: GPL-3.0-or-later
// The colour tile set "Színes", drawn from the built-in glyphs: a raised, softly bevelled face in
// the digit's own colour with the glyph in black or white, and a sunken hole for the empty cell.
#include "artwork/colour_tiles.h"

#include "artwork/builtin_tiles.h"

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

double channelLuminance(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& c)
{
    return 0.2126 * channelLuminance(c.red()) + 0.7152 * channelLuminance(c.green()) +
           0.0722 * channelLuminance(c.blue());
}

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
    // The top of the tile, a touch brighter above than below.
    QLinearGradient top(0, 6, 0, kTileSize - 6);
    top.setColorAt(0.0, face.lighter(108));
    top.setColorAt(1.0, face.darker(106));
    painter.setBrush(top);
    painter.drawRoundedRect(QRectF(5, 5, kTileSize - 10, kTileSize - 10), 5, 5);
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
    QImage image(kTileSize, kTileSize, QImage::Format_ARGB32);
    image.fill(QColor(40, 42, 46));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // The surface around the hole, at the height of the tiles' rims.
    painter.setBrush(QColor(112, 116, 122));
    painter.drawRect(QRectF(1, 1, kTileSize - 2, kTileSize - 2));
    // The hole: dark, its upper wall in shadow, its lower edge catching light.
    const QRectF hole(4, 4, kTileSize - 8, kTileSize - 8);
    QLinearGradient depth(0, hole.top(), 0, hole.bottom());
    depth.setColorAt(0.0, QColor(22, 23, 26));
    depth.setColorAt(0.35, QColor(38, 40, 44));
    depth.setColorAt(1.0, QColor(58, 61, 66));
    painter.setBrush(depth);
    painter.drawRoundedRect(hole, 6, 6);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(170, 174, 180), 1.2));
    QPainterPath lit;
    lit.moveTo(hole.left() + 5, hole.bottom() - 0.5);
    lit.lineTo(hole.right() - 5, hole.bottom() - 0.5);
    lit.moveTo(hole.right() - 0.5, hole.top() + 5);
    lit.lineTo(hole.right() - 0.5, hole.bottom() - 5);
    painter.drawPath(lit);
    painter.setPen(QPen(QColor(0, 0, 0, 150), 3));
    QPainterPath wall;
    wall.moveTo(hole.left() + 6, hole.top() + 1.5);
    wall.lineTo(hole.right() - 6, hole.top() + 1.5);
    wall.moveTo(hole.left() + 1.5, hole.top() + 6);
    wall.lineTo(hole.left() + 1.5, hole.bottom() - 6);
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
    // Dark to light from 0 to F; the set whose closest pair, in CIEDE2000 as
    // seen with normal sight and each of the three dichromacies, lies farthest
    // apart, with none near the frame's red.
    static const std::array<QColor, 16> palette{
        QColor(64, 64, 96),    QColor(64, 32, 192),   QColor(96, 64, 64),    QColor(128, 0, 255),
        QColor(64, 96, 160),   QColor(160, 96, 128),  QColor(0, 128, 255),   QColor(160, 128, 192),
        QColor(64, 160, 128),  QColor(192, 128, 160), QColor(128, 192, 160), QColor(192, 176, 208),
        QColor(224, 160, 255), QColor(0, 255, 160),   QColor(224, 224, 255), QColor(255, 224, 224),
    };
    return palette;
}

QColor colourTileInk(const QColor& face)
{
    // Contrast ratios after the usual definition; black wins on light faces.
    const double y = relativeLuminance(face);
    const double onBlack = (y + 0.05) / 0.05;
    const double onWhite = 1.05 / (y + 0.05);
    return onBlack >= onWhite ? QColor(Qt::black) : QColor(Qt::white);
}

QImage colourTile(int n)
{
    if (n < 0 || n > kEmptyTile)
        return {};
    return n == kEmptyTile ? emptyTile() : digitTile(n);
}

} // namespace mirelda
