// The talon panel: tiles painted in one widget, releases routed to the tile under the pointer.
#include "ui/board/talon_panel.h"

#include "ui/common/panel_paint.h"
#include "files/tile_set.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace mirelda {

namespace {

constexpr int kTalonMargin = 10;

} // namespace

TalonPanel::TalonPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pTalon"));
    setAccessibleName(QStringLiteral("Talon"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect TalonPanel::tileRect(int index)
{
    return {kTalonMargin, kTalonMargin + kTileSize * index, kTileSize, kTileSize};
}

int TalonPanel::tileAt(const QPoint& pos) const
{
    for (int i = 0; i < tiles_.size(); ++i)
        if (tileRect(i).contains(pos))
            return i;
    return -1;
}

void TalonPanel::AddTalonTile(int index, int digit, const TilePicture& picture)
{
    if (index < 0)
        return;
    if (index >= tiles_.size())
        tiles_.resize(index + 1);
    TSchImage& t = tiles_[index];
    t.tag = index;
    t.value = digit;
    t.column = 1;
    t.row = index + 1;
    t.picture = picture;
    update(tileRect(index));
}

void TalonPanel::FreeTalon()
{
    tiles_.clear();
    renderer_.clear();
    update();
}

void TalonPanel::shiftTiles(int newDigit, const TilePicture& picture)
{
    if (tiles_.isEmpty())
        return;
    for (int i = 0; i + 1 < tiles_.size(); ++i) {
        tiles_[i].picture = tiles_[i + 1].picture;
        tiles_[i].value = tiles_[i + 1].value;
    }
    tiles_.back().picture = picture;
    tiles_.back().value = newDigit;
    update();
}

void TalonPanel::MarkTalonHead()
{
    if (tiles_.isEmpty())
        return;
    tiles_.front().picture.drawHeadFrame();
    update(tileRect(0));
}

void TalonPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintRaisedPanel(painter, *this, event->rect());
    for (int i = 0; i < tiles_.size(); ++i) {
        const QRect target = tileRect(i);
        if (target.intersects(event->rect()))
            renderer_.paint(painter, target, tiles_[i].picture, false);
    }
}

void TalonPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = tileAt(event->position().toPoint());
    if (index < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Last thing done here: the skip may end in anything.
    emit tileReleased(index + 1);
}

} // namespace mirelda
