// pTalon: the painted talon panel, a column of 64 x 64 tiles with the head framed.
#pragma once

#include "ui/board/sch_image.h"
#include "ui/board/tile_picture.h"

#include <QVector>
#include <QWidget>

namespace mirelda {

class TalonPanel : public QWidget {
    Q_OBJECT
public:
    explicit TalonPanel(QWidget* parent = nullptr);

    // Tile i (0 is the head) stands at left 10, top 10 + 64 i, 64 x 64.
    static QRect tileRect(int index);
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

signals:
    // A mouse button, any of them, was released over the tile at this
    // 1-based position.
    void tileReleased(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QVector<TSchImage> tiles_; // position order, head first
    TileRenderer renderer_;
};

} // namespace mirelda
