// SPDX-License-Identifier: GPL-3.0-or-later
// The picture a board cell or talon tile shows, and its crisp painting at any pixel density.
#pragma once

#include <QHash>
#include <QImage>
#include <QRect>
#include <QRgb>

#include <cstdint>

class QPainter;

namespace mirelda {

// The red of the talon head's frame and of the blink.
inline constexpr QRgb kMarkRed = qRgb(255, 0, 0);
// The keyboard cursor's frame: a light band around a dark one, so that one
// of the two stands out on any tile.
inline constexpr QRgb kCursorLight = qRgb(255, 240, 80);
inline constexpr QRgb kCursorDark = qRgb(0, 0, 110);

// A cell's own copy of a tile picture: the picture drawn on white, with the
// head frame or the blink fill drawn into it. It remembers which built-in tile
// it came from while untouched, so painting can draw that tile afresh at the
// screen's pixel size instead of scaling a 64 x 64 bitmap; a built-in picture
// made by builtin() holds no bitmap at all until one is asked for.
class TilePicture {
public:
    TilePicture() = default;
    // tile is a picture of the tile image list; builtinIndex is its built-in
    // tile number when the list still holds the built-in picture, else -1.
    static TilePicture fromTile(const QImage& tile, int builtinIndex);
    // The built-in tile n (0..16) at 64 x 64, the same picture fromTile makes
    // of it, drawn only when its bitmap is asked for; null for any other n.
    static TilePicture builtin(int n);

    bool isNull() const { return base_.isNull() && builtin_ < 0; }
    QSize size() const;
    int builtinIndex() const { return builtin_; }
    bool hasHeadFrame() const { return headFrame_; }
    bool hasRedFill() const { return redFill_; }

    // The red 3-pixel line through (1, 1), (1, 62), (62, 62), (62, 1).
    void drawHeadFrame() { headFrame_ = true; }
    // Red from (1, 1) to (w - 1, h - 1), right and bottom edges excluded.
    void fillRed() { redFill_ = true; }

    // The picture as it stands, at its own size (64 x 64 for a listed tile).
    QImage image() const;

    // The picture's base drawn at exactly pixelSize (device pixels): the
    // built-in artwork redrawn when the picture is still built-in, a smooth
    // scaling of the bitmap otherwise. No frame or fill.
    QImage baseAt(QSize pixelSize) const;

    // The bitmap on white, without the frame or the fill.
    QImage base() const;

private:
    QImage base_;      // on white, never carries the frame or the fill; null for builtin()
    int builtin_ = -1; // built-in tile number, -1 for a loaded picture
    bool headFrame_ = false;
    bool redFill_ = false;
};

// Paints pictures into cells of a panel, keeping each base drawn at the
// device pixel size so that a board of 625 cells does not redraw tiles anew
// on every paint.
class TileRenderer {
public:
    // Draws picture into target (logical pixels) of painter, fitted in
    // proportion from the top-left corner; stretch lets it grow beyond its
    // own size, otherwise it is only shrunk.
    void paint(QPainter& painter, const QRect& target, const TilePicture& picture, bool stretch);

    void clear() { cache_.clear(); }

private:
    const QImage& cached(const TilePicture& picture, QSize pixelSize);

    struct Key {
        std::int64_t source; // built-in number, or the bitmap's cache key
        bool builtin;
        int width;
        int height;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept
    {
        return qHashMulti(seed, key.source, key.builtin, key.width, key.height);
    }
    QHash<Key, QImage> cache_;
};

// The rectangle a picture of size picture takes in target: in proportion,
// from the top-left corner, grown only when stretch is set.
QRect fittedRect(QSize picture, const QRect& target, bool stretch);

} // namespace mirelda
