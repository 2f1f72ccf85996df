// SPDX-License-Identifier: GPL-3.0-or-later
// Tile pictures with their frame and blink, drawn at the device pixel size.
#include "artwork/tile_picture.h"

#include "artwork/builtin_tiles.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>

namespace mirelda {

namespace {

constexpr int kFramePenWidth = 3;
constexpr int kCacheLimit = 512;

// Draws the frame and the fill in picture coordinates; the painter's
// transform maps them onto whatever the picture is shown on.
void drawOverlays(QPainter& painter, const TilePicture& picture)
{
    const QSize size = picture.size();
    if (picture.hasRedFill())
        painter.fillRect(QRect(1, 1, size.width() - 2, size.height() - 2), QColor(kMarkRed));
    if (picture.hasHeadFrame()) {
        QPen pen(QColor(kMarkRed), kFramePenWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPolygonF frame{QPointF(1, 1), QPointF(1, 62), QPointF(62, 62), QPointF(62, 1)};
        painter.drawPolygon(frame);
    }
}

// tile drawn over a fresh bitmap, which shows its masked ground as white.
QImage onWhite(const QImage& tile)
{
    // RGB32 has no alpha channel, so the result is opaque and the tile's transparent pixels stay
    // white.
    QImage base(tile.size(), QImage::Format_RGB32);
    base.fill(Qt::white);
    QPainter painter(&base);
    painter.drawImage(0, 0, tile);
    painter.end();
    return base;
}

} // namespace

// A null tile gives a null picture whatever builtinIndex says. Otherwise bitmap and number are
// both kept: base() and size() use the bitmap, while baseAt() prefers the number. The number is
// not range-checked here, as it is in builtin().
TilePicture TilePicture::fromTile(const QImage& tile, int builtinIndex)
{
    TilePicture picture;
    if (tile.isNull())
        return picture;
    picture.base_ = onWhite(tile);
    picture.builtin_ = builtinIndex;
    return picture;
}

TilePicture TilePicture::builtin(int n)
{
    TilePicture picture;
    if (n >= 0 && n < kTileCount)
        picture.builtin_ = n;
    return picture;
}

QSize TilePicture::size() const
{
    if (base_.isNull() && builtin_ >= 0)
        return {kTileSize, kTileSize};
    return base_.size();
}

QImage TilePicture::base() const
{
    // Drawn anew at each call, as nothing is stored in the picture.
    if (base_.isNull() && builtin_ >= 0)
        return onWhite(builtinTile(builtin_, kTileSize));
    return base_;
}

QImage TilePicture::image() const
{
    const QImage plain = base();
    if (plain.isNull() || (!headFrame_ && !redFill_))
        return plain;
    // The marks go into a copy with pixels of its own, so base_ and the pictures sharing it stay
    // plain.
    QImage out = plain.copy();
    QPainter painter(&out);
    drawOverlays(painter, *this);
    return out;
}

QImage TilePicture::baseAt(QSize pixelSize) const
{
    if (isNull() || pixelSize.isEmpty())
        return {};
    if (pixelSize == base_.size() && builtin_ < 0)
        return base_;
    // builtinTile() takes a single side length, so only a square can be redrawn; for 30 x 20 the
    // base is scaled out of proportion to fill the size exactly.
    if (builtin_ >= 0 && pixelSize.width() == pixelSize.height()) {
        QImage out(pixelSize, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter painter(&out);
        painter.drawImage(0, 0, builtinTile(builtin_, pixelSize.width()));
        return out;
    }
    return base().scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QRect fittedRect(QSize picture, const QRect& target, bool stretch)
{
    if (picture.isEmpty() || target.isEmpty())
        return {target.topLeft(), QSize(0, 0)};
    if (!stretch && picture.width() <= target.width() && picture.height() <= target.height())
        return {target.topLeft(), picture};
    // The tighter side decides: 64 x 64 in a target of 30 x 20 gets 0.3125 and becomes 20 x 20;
    // stretched into 100 x 80 it gets 1.25 and becomes 80 x 80.
    const double scale = std::min(static_cast<double>(target.width()) / picture.width(),
                                  static_cast<double>(target.height()) / picture.height());
    // At least one pixel each way: 64 x 1 in 20 x 20 would otherwise round to a height of 0 and
    // vanish.
    const QSize size(std::max(1, qRound(picture.width() * scale)), std::max(1, qRound(picture.height() * scale)));
    return {target.topLeft(), size.boundedTo(target.size())};
}

// The reference points into cache_ and holds only until the next insertion or clear, so paint()
// uses it at once. Frame and fill are not in the key because baseAt() leaves them out; a blinking
// tile therefore keeps its entry.
const QImage& TileRenderer::cached(const TilePicture& picture, QSize pixelSize)
{
    const bool builtin = picture.builtinIndex() >= 0;
    // The flag keeps a tile number from matching a bitmap whose cache key happens to be equal.
    const Key key{builtin ? picture.builtinIndex() : picture.base().cacheKey(), builtin, pixelSize.width(),
                  pixelSize.height()};
    auto it = cache_.find(key);
    if (it != cache_.end())
        return *it;
    if (cache_.size() >= kCacheLimit)
        cache_.clear();
    return *cache_.insert(key, picture.baseAt(pixelSize));
}

void TileRenderer::paint(QPainter& painter, const QRect& target, const TilePicture& picture, bool stretch)
{
    if (picture.isNull() || target.isEmpty())
        return;
    const QRect shown = fittedRect(picture.size(), target, stretch);
    if (shown.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Device pixels: 20 logical pixels at a ratio of 1.5 ask for a 30-pixel image, which needs no
    // scaling when drawn unless the painter itself scales.
    const QSize pixels(std::max(1, qRound(shown.width() * dpr)), std::max(1, qRound(shown.height() * dpr)));
    painter.drawImage(QRectF(shown), cached(picture, pixels));
    if (!picture.hasHeadFrame() && !picture.hasRedFill())
        return;
    painter.save();
    painter.translate(shown.topLeft());
    // Maps picture coordinates onto the shown rectangle: 64 pixels shown at 32 give 0.5, so the
    // 3-wide frame line becomes 1.5. The divisors are not zero, since shown would then have been
    // empty.
    painter.scale(static_cast<qreal>(shown.width()) / picture.size().width(),
                  static_cast<qreal>(shown.height()) / picture.size().height());
    drawOverlays(painter, picture);
    painter.restore();
}

} // namespace mirelda
