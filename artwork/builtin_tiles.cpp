// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in artwork, drawn from strokes defined here (no system font, so
// it looks the same everywhere) at whatever pixel size it is shown.
#include "artwork/builtin_tiles.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>

namespace mirelda {

namespace {

// Glyphs stand about 46 pixels high in a 64-pixel tile.
constexpr double kGlyphHeightRatio = 46.0 / 64.0;
// Stroke width in glyph units (a glyph's centre line is one unit high).
constexpr double kStrokeWidth = 0.14;
constexpr int kMaxBuiltinPixels = 4096;

QRectF circle(double cx, double cy, double rx, double ry)
{
    return {cx - rx, cy - ry, 2 * rx, 2 * ry};
}

// The centre line of each glyph in a box one unit high, y downwards.
QPainterPath glyphPath(int n)
{
    QPainterPath p;
    switch (n) {
    case 0:
        p.addEllipse(circle(0.28, 0.5, 0.28, 0.5));
        break;
    case 1:
        p.moveTo(0.08, 0.2);
        p.lineTo(0.3, 0.0);
        p.lineTo(0.3, 1.0);
        p.moveTo(0.06, 1.0);
        p.lineTo(0.54, 1.0);
        break;
    case 2:
        p.arcMoveTo(circle(0.28, 0.28, 0.28, 0.28), 160);
        p.arcTo(circle(0.28, 0.28, 0.28, 0.28), 160, -195);
        p.lineTo(0.0, 1.0);
        p.lineTo(0.58, 1.0);
        break;
    case 3:
        p.arcMoveTo(circle(0.27, 0.25, 0.25, 0.25), 150);
        p.arcTo(circle(0.27, 0.25, 0.25, 0.25), 150, -240);
        p.arcTo(circle(0.27, 0.75, 0.27, 0.25), 90, -240);
        break;
    case 4:
        p.moveTo(0.44, 1.0);
        p.lineTo(0.44, 0.0);
        p.lineTo(0.0, 0.68);
        p.lineTo(0.6, 0.68);
        break;
    case 5:
        p.moveTo(0.52, 0.0);
        p.lineTo(0.1, 0.0);
        p.lineTo(0.05, 0.47);
        p.arcTo(circle(0.28, 0.69, 0.29, 0.31), 135, -270);
        break;
    case 6:
        p.addEllipse(circle(0.29, 0.71, 0.29, 0.29));
        p.moveTo(0.5, 0.03);
        p.cubicTo(0.2, 0.06, 0.0, 0.36, 0.0, 0.71);
        break;
    case 7:
        p.moveTo(0.0, 0.0);
        p.lineTo(0.58, 0.0);
        p.lineTo(0.18, 1.0);
        break;
    case 8:
        p.addEllipse(circle(0.29, 0.24, 0.23, 0.24));
        p.addEllipse(circle(0.29, 0.74, 0.28, 0.26));
        break;
    case 9:
        p.addEllipse(circle(0.29, 0.29, 0.29, 0.29));
        p.moveTo(0.08, 0.97);
        p.cubicTo(0.38, 0.94, 0.58, 0.64, 0.58, 0.29);
        break;
    case 10: // A
        p.moveTo(0.0, 1.0);
        p.lineTo(0.31, 0.0);
        p.lineTo(0.62, 1.0);
        p.moveTo(0.1, 0.66);
        p.lineTo(0.52, 0.66);
        break;
    case 11: // B
        p.moveTo(0.0, 0.0);
        p.lineTo(0.0, 1.0);
        p.lineTo(0.32, 1.0);
        p.arcTo(circle(0.32, 0.74, 0.26, 0.26), -90, 180);
        p.lineTo(0.0, 0.48);
        p.moveTo(0.0, 0.0);
        p.lineTo(0.3, 0.0);
        p.arcTo(circle(0.3, 0.24, 0.24, 0.24), 90, -180);
        p.lineTo(0.0, 0.48);
        break;
    case 12: // C
        p.arcMoveTo(circle(0.31, 0.5, 0.31, 0.5), 45);
        p.arcTo(circle(0.31, 0.5, 0.31, 0.5), 45, 270);
        break;
    case 13: // D
        p.moveTo(0.0, 0.0);
        p.lineTo(0.0, 1.0);
        p.lineTo(0.22, 1.0);
        p.arcTo(circle(0.22, 0.5, 0.38, 0.5), -90, 180);
        p.closeSubpath();
        break;
    case 14: // E
        p.moveTo(0.54, 0.0);
        p.lineTo(0.0, 0.0);
        p.lineTo(0.0, 1.0);
        p.lineTo(0.54, 1.0);
        p.moveTo(0.0, 0.5);
        p.lineTo(0.44, 0.5);
        break;
    case 15: // F
        p.moveTo(0.54, 0.0);
        p.lineTo(0.0, 0.0);
        p.lineTo(0.0, 1.0);
        p.moveTo(0.0, 0.5);
        p.lineTo(0.44, 0.5);
        break;
    default:
        break;
    }
    return p;
}

// The filled outline of glyph n, scaled to the glyph height of a tile of
// pixelSize pixels and centred in it.
QPainterPath glyphOutline(int n, int pixelSize)
{
    // Curves are flattened relative to the path's own units, so the outline
    // is made at a thousand units per glyph height and scaled down after.
    constexpr double kWorkScale = 1000.0;
    QPainterPathStroker stroker;
    stroker.setWidth(kStrokeWidth * kWorkScale);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath centreLine = QTransform::fromScale(kWorkScale, kWorkScale).map(glyphPath(n));
    // The stroke's outline overlaps itself where lines cross; it is filled
    // with the winding rule, so no hole appears there.
    QPainterPath outline = stroker.createStroke(centreLine);
    outline.setFillRule(Qt::WindingFill);
    const QRectF box = outline.boundingRect();
    const double scale = kGlyphHeightRatio * pixelSize / box.height();
    QTransform t;
    t.translate(pixelSize / 2.0, pixelSize / 2.0);
    t.scale(scale, scale);
    t.translate(-box.center().x(), -box.center().y());
    return t.map(outline);
}

void drawFrame(QPainter& painter, int pixelSize)
{
    // One pixel at 64, the same share of the picture at any other size.
    const int width = std::max(1, static_cast<int>(pixelSize / 64.0 + 0.5));
    const QColor black(Qt::black);
    painter.fillRect(0, 0, pixelSize, width, black);
    painter.fillRect(0, pixelSize - width, pixelSize, width, black);
    painter.fillRect(0, 0, width, pixelSize, black);
    painter.fillRect(pixelSize - width, 0, width, pixelSize, black);
}

} // namespace

QImage builtinTile(int n, int pixelSize)
{
    if (n < 0 || n >= kTileCount || pixelSize <= 0 || pixelSize > kMaxBuiltinPixels)
        return {};
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32);
    const bool letter = n >= 10 && n < kDigitTiles;
    image.fill(letter ? QColor(Qt::white) : QColor(Qt::transparent));
    QPainter painter(&image);
    drawFrame(painter, pixelSize);
    if (n < kDigitTiles) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPath(glyphOutline(n, pixelSize));
    }
    return image;
}

QList<QImage> builtinTiles()
{
    QList<QImage> tiles;
    tiles.reserve(kTileCount);
    for (int n = 0; n < kTileCount; ++n)
        tiles.append(builtinTile(n, kTileSize));
    return tiles;
}

} // namespace mirelda
