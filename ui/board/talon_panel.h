// SPDX-License-Identifier: GPL-3.0-or-later
// pTalon: the painted talon panel, a column of 64 x 64 tiles with the head framed.
#pragma once

#include "ui/board/sch_image.h"
#include "artwork/tile_picture.h"

#include <QAccessible>
#include <QVector>
#include <QWidget>

#include <cstdint>

namespace mirelda {

class TalonPanel : public QWidget {
    Q_OBJECT
public:
    explicit TalonPanel(QWidget* parent = nullptr);

    // Tile i (0 is the head) stands at left 10, top 10 + s i, s x s, where s
    // is 64 unless the panel is too short or narrow for its tiles at that
    // size: then they shrink until they all fit.
    QRect tileRect(int index) const;
    int tileSize() const;
    int tileAt(const QPoint& pos) const; // -1 outside every tile

    void AddTalonTile(int index, int digit, const TilePicture& picture);
    void FreeTalon();
    // Each tile takes the picture and value of the one behind it; the last
    // shows newDigit.
    void shiftTiles(int newDigit, const TilePicture& picture);
    void MarkTalonHead();

    int tileCount() const { return static_cast<int>(tiles_.size()); }
    bool isTile(int index) const { return index >= 0 && index < tiles_.size(); }
    const TSchImage& tile(int index) const { return tiles_[index]; }
    // Changes whenever the tiles are freed, so a reader of the tiles can tell
    // a new talon from the old one.
    std::uint64_t generation() const { return generation_; }

    // The head released as a click on it would; nothing while the panel
    // takes no clicks (hidden, or disabled during the hint).
    void releaseHead();

    // The tile the keyboard is on: the head when Tab arrives, Up and Down
    // move it along the talon; a screen reader reads it.
    int currentTile() const { return current_; }

    // A screen reader asked for this panel: from now on its changes are told.
    void setAccessibleQueried() { accessibleQueried_ = true; }

signals:
    // A mouse button, any of them, was released on the tile at this 1-based
    // position: the tile that took the press, wherever the pointer is now.
    void tileReleased(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tellAccessibility(int child, QAccessible::Event type) const;
    void tellCurrentTile() const;
    QRect focusArea() const;

    QVector<TSchImage> tiles_; // position order, head first
    TileRenderer renderer_;
    std::uint64_t generation_ = 0;
    // The tile the first held button was pressed on: every release goes there.
    int pressedTile_ = -1;
    std::uint64_t pressedGeneration_ = 0;
    bool accessibleQueried_ = false;
    int current_ = 0;
};

} // namespace mirelda
