// SPDX-License-Identifier: GPL-3.0-or-later
// The talon panel: tiles painted in one widget, releases routed to the tile under the pointer.
#include "ui/board/talon_panel.h"
#include "ui/board/board_accessible.h"

#include "ui/common/panel_paint.h"
#include "files/tile_set.h"

#include <QAccessibleEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace mirelda {

namespace {

constexpr int kTalonMargin = 10;

} // namespace

TalonPanel::TalonPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pTalon"));
    setAccessibleName(QStringLiteral("Talon"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Reached by Tab, so that a keyboard player hears the digits to come;
    // a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

int TalonPanel::tileSize() const
{
    const int count = std::max(1, static_cast<int>(tiles_.size()));
    const int room = std::min((height() - 2 * kTalonMargin) / count, width() - 2 * kTalonMargin);
    return std::clamp(room, 1, kTileSize);
}

QRect TalonPanel::tileRect(int index) const
{
    const int size = tileSize();
    return {kTalonMargin, kTalonMargin + size * index, size, size};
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
    const int sizeBefore = tileSize();
    if (index >= tiles_.size())
        tiles_.resize(index + 1);
    // A tile more may make them all smaller.
    if (tileSize() != sizeBefore)
        update();
    TSchImage& t = tiles_[index];
    t.tag = index;
    t.value = digit;
    t.column = 1;
    t.row = index + 1;
    t.picture = picture;
    update(tileRect(index));
    tellAccessibility(index, QAccessible::NameChanged);
}

void TalonPanel::FreeTalon()
{
    tiles_.clear();
    current_ = 0;
    ++generation_;
    pressedTile_ = -1;
    renderer_.clear();
    update();
    tellAccessibility(-1, QAccessible::ObjectReorder);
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
    // Every tile changed, the panel around them did not.
    update(tileRect(0).united(tileRect(static_cast<int>(tiles_.size()) - 1)));
    for (int i = 0; i < tiles_.size(); ++i)
        tellAccessibility(i, QAccessible::NameChanged);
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
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = isTile(current_) ? focusArea() : rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TalonPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void TalonPanel::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    current_ = 0;
    update();
    // Told once Qt has told of the panel's own focus, which follows this
    // handler, so that the reader lands on the head and reads its digit.
    QMetaObject::invokeMethod(
        this, [this] { tellCurrentTile(); }, Qt::QueuedConnection);
}

void TalonPanel::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (step == 0 || event->modifiers() != Qt::NoModifier || tiles_.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const int next = std::clamp(current_ + step, 0, tileCount() - 1);
    if (next == current_)
        return;
    update(focusArea());
    current_ = next;
    update(focusArea());
    tellCurrentTile();
}

void TalonPanel::tellCurrentTile() const
{
    if (hasFocus() && isTile(current_))
        tellAccessibility(current_, QAccessible::Focus);
}

QRect TalonPanel::focusArea() const
{
    return tileRect(current_).adjusted(-3, -3, 3, 3);
}

void TalonPanel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TalonPanel::mousePressEvent(QMouseEvent* event)
{
    // Each tile is a control of its own: a press outside every tile, or a
    // second button on another tile, binds no release to it.
    if (event->buttons() == event->button()) {
        pressedTile_ = tileAt(event->position().toPoint());
        pressedGeneration_ = generation_;
    }
    if (pressedTile_ < 0)
        QWidget::mousePressEvent(event);
}

void TalonPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = pressedTile_;
    const bool sameTalon = pressedGeneration_ == generation_;
    if (event->buttons() == Qt::NoButton)
        pressedTile_ = -1;
    if (index < 0 || !sameTalon || !isTile(index)) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Last thing done here: the skip may end in anything.
    emit tileReleased(index + 1);
}

void TalonPanel::releaseHead()
{
    if (!isVisible() || !isEnabled() || tiles_.isEmpty())
        return;
    emit tileReleased(1);
}

void TalonPanel::tellAccessibility(int child, QAccessible::Event type) const
{
    tellPanelItem(const_cast<TalonPanel*>(this), accessibleQueried_, child, type);
}

} // namespace mirelda
