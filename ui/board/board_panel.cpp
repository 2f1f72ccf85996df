// SPDX-License-Identifier: GPL-3.0-or-later
// The board panel: cells painted in one widget, clicks routed to the cell under the pointer.
#include "ui/board/board_panel.h"
#include "ui/board/board_accessible.h"

#include "engine/board.h"
#include "ui/common/panel_paint.h"

#include <QAccessibleEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace mirelda {

namespace {

constexpr Qt::KeyboardModifiers kPeekModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// The cursor frame: a dark line inside a light one, so it stands out on dark
// and light tiles alike; thinner on small cells so the digit stays readable.
int cursorLineWidth(int cellSize)
{
    return cellSize >= 32 ? 3 : cellSize >= 12 ? 2 : 1;
}

} // namespace

BoardPanel::BoardPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pTabla"));
    setAccessibleName(QStringLiteral("Tábla"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Takes the focus when a board is built and when the info bar hands it
    // over; a click gives it too, which a mouse player never notices.
    setFocusPolicy(Qt::StrongFocus);
}

QString BoardPanel::emptyBoardHint()
{
    return QStringLiteral("Új játék: a mosolygó arc gomb vagy Ctrl+N. A játék szabályai: F1.");
}

int BoardPanel::cellSizeFor(QSize panel, int cols, int rows)
{
    if (cols <= 0 || rows <= 0)
        return 0;
    const int s = std::min((panel.width() - 2) / cols, (panel.height() - 2) / rows);
    return std::clamp(s, 0, kMaxCellSize);
}

void BoardPanel::build(int cols, int rows, int cellSize, const TilePicture& empty)
{
    clearPeek();
    pressedCell_ = -1;
    ++generation_;
    cols_ = cols;
    rows_ = rows;
    cellSize_ = std::max(0, cellSize);
    cells_.clear();
    cells_.reserve(cols * rows);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= cols; ++column) {
            TSchImage cell;
            cell.tag = linearIndex(cols, column, row);
            cell.value = -1;
            cell.column = column;
            cell.row = row;
            cell.picture = empty;
            cells_.push_back(cell);
        }
    }
    cursorIndex_ = 0;
    cursorShown_ = false;
    tellAccessibility(-1, QAccessible::TableModelChanged);
    update();
}

void BoardPanel::freeCells()
{
    clearPeek();
    pressedCell_ = -1;
    ++generation_;
    cells_.clear();
    cols_ = 0;
    rows_ = 0;
    cursorIndex_ = 0;
    cursorShown_ = false;
    renderer_.clear();
    tellAccessibility(-1, QAccessible::TableModelChanged);
    update();
}

void BoardPanel::placeCells(int cellSize)
{
    cellSize_ = std::max(0, cellSize);
    update();
}

void BoardPanel::showCell(int index, int value, const TilePicture& picture)
{
    if (!isCell(index))
        return;
    // A move on the peeked cell makes its kept picture stale.
    if (cells_[index].column == peekColumn_ && cells_[index].row == peekRow_)
        clearPeek();
    const bool changed = cells_[index].value != value;
    cells_[index].value = value;
    setCellPicture(index, picture);
    if (changed)
        tellAccessibility(index, QAccessible::NameChanged);
}

void BoardPanel::setCellPicture(int index, const TilePicture& picture)
{
    if (!isCell(index))
        return;
    cells_[index].picture = picture;
    update(cellRect(index));
}

void BoardPanel::fillCellRed(int index)
{
    if (!isCell(index))
        return;
    cells_[index].picture.fillRed();
    update(cellRect(index));
}

void BoardPanel::paintCellNow(int index)
{
    if (isCell(index))
        repaint(cellRect(index));
}

QRect BoardPanel::cellRect(int index) const
{
    if (!isCell(index))
        return {};
    const TSchImage& c = cells_[index];
    return {(c.column - 1) * cellSize_, (c.row - 1) * cellSize_, cellSize_, cellSize_};
}

int BoardPanel::cellAt(const QPoint& pos) const
{
    if (cellSize_ <= 0 || pos.x() < 0 || pos.y() < 0)
        return -1;
    const int column = pos.x() / cellSize_ + 1;
    const int row = pos.y() / cellSize_ + 1;
    if (column > cols_ || row > rows_)
        return -1;
    return linearIndex(cols_, column, row);
}

void BoardPanel::clearPeek()
{
    peekKept_ = TilePicture();
    peekColumn_ = 0;
    peekRow_ = 0;
}

void BoardPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    // The cells lie over the bevel's top and left.
    paintRaisedPanel(painter, *this, dirty);

    if (cells_.isEmpty()) {
        paintEmptyHint(painter);
        return;
    }
    if (cellSize_ <= 0)
        return;
    const int firstColumn = std::max(1, dirty.left() / cellSize_ + 1);
    const int lastColumn = std::min(cols_, dirty.right() / cellSize_ + 1);
    const int firstRow = std::max(1, dirty.top() / cellSize_ + 1);
    const int lastRow = std::min(rows_, dirty.bottom() / cellSize_ + 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int index = linearIndex(cols_, column, row);
            renderer_.paint(painter, cellRect(index), cells_[index].picture, true);
        }
    }
    if (cursorShown_ && dirty.intersects(cursorArea()))
        paintCursor(painter);
}

void BoardPanel::paintCursor(QPainter& painter) const
{
    const QRect cell = cellRect(cursorIndex_);
    const int w = cursorLineWidth(cellSize_);
    if (cell.width() < 4 * w)
        return;
    // Filled bands, not pen strokes: a stroke is centred on its line and, at
    // a scale factor above 1, spills into the neighbouring cells.
    const auto band = [&painter, w](const QRect& r, const QColor& colour) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), w), colour);
        painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), colour);
        painter.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), colour);
        painter.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), colour);
    };
    band(cell, QColor(kCursorLight));
    band(cell.adjusted(w, w, -w, -w), QColor(kCursorDark));
}

void BoardPanel::paintEmptyHint(QPainter& painter) const
{
    painter.save();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, emptyBoardHint());
    painter.restore();
}

void BoardPanel::mousePressEvent(QMouseEvent* event)
{
    // The mouse took over: the cursor stays where it was, out of sight.
    hideCursor();
    const int index = cellAt(event->position().toPoint());
    if (index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        pressedCell_ = index;
        pressedGeneration_ = generation_;
    }
    CellMouseDown(index, event->button(), event->modifiers());
}

void BoardPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    CellMouseUp(button);
    if (button != Qt::LeftButton)
        return;
    const int pressed = pressedCell_;
    pressedCell_ = -1;
    if (pressed < 0 || pressedGeneration_ != generation_)
        return;
    if (cellAt(event->position().toPoint()) != pressed)
        return;
    // Last thing done here: the move may open windows and free the board.
    emit cellActivated(pressed);
}

void BoardPanel::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts with Ctrl or Alt belong to the window; Shift is let through
    // so a held Shift does not make the keys dead.
    if (cells_.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (moveCursor(key)) {
        event->accept();
        return;
    }
    const bool play = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (!play && key != Qt::Key_Backspace) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key is one click, not a click per repeat.
    if (event->isAutoRepeat())
        return;
    if (key == Qt::Key_Backspace) {
        emit talonHeadRequested();
        return;
    }
    // An unseen cursor is shown first; the move comes with the next press.
    if (!cursorShown_) {
        placeCursor(cursorIndex_, true);
        return;
    }
    // Last thing done here: the move may open windows and free the board.
    if (isVisible() && isEnabled())
        emit cellActivated(cursorIndex_);
}

bool BoardPanel::moveCursor(int key)
{
    if (!isCell(cursorIndex_))
        return false;
    const TSchImage& at = cells_[cursorIndex_];
    int column = at.column;
    int row = at.row;
    switch (key) {
    case Qt::Key_Left:
        column = std::max(1, column - 1);
        break;
    case Qt::Key_Right:
        column = std::min(cols_, column + 1);
        break;
    case Qt::Key_Up:
        row = std::max(1, row - 1);
        break;
    case Qt::Key_Down:
        row = std::min(rows_, row + 1);
        break;
    case Qt::Key_Home:
        column = 1;
        break;
    case Qt::Key_End:
        column = cols_;
        break;
    default:
        return false;
    }
    const bool arrow = key != Qt::Key_Home && key != Qt::Key_End;
    // The first arrow only shows where the cursor is.
    if (!cursorShown_ && arrow)
        placeCursor(cursorIndex_, true);
    else
        placeCursor(linearIndex(cols_, column, row), true);
    return true;
}

void BoardPanel::placeCursor(int index, bool shown)
{
    if (!isCell(index))
        return;
    const bool moved = index != cursorIndex_ || shown != cursorShown_;
    update(cursorArea());
    cursorIndex_ = index;
    cursorShown_ = shown;
    update(cursorArea());
    if (moved && shown)
        tellAccessibility(index, QAccessible::Focus);
}

void BoardPanel::hideCursor()
{
    if (!cursorShown_)
        return;
    cursorShown_ = false;
    update(cursorArea());
}

QRect BoardPanel::cursorArea() const
{
    // A fractional scale factor rounds the frame's edges outward by a pixel.
    return cellRect(cursorIndex_).adjusted(-1, -1, 1, 1);
}

void BoardPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Back from a pause, the board takes the keys again if nothing else has them.
    if (!cells_.isEmpty() && window() && !window()->focusWidget())
        setFocus(Qt::OtherFocusReason);
}

void BoardPanel::tellAccessibility(int child, QAccessible::Event type) const
{
    tellPanelItem(const_cast<BoardPanel*>(this), accessibleQueried_, child, type);
}

void BoardPanel::CellMouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::RightButton || (modifiers & kPeekModifiers) != kPeekModifiers)
        return;
    if (!isCell(index) || cells_[index].value != -1 || !peekTile_)
        return;
    // A peek whose release went astray is put back before the next one.
    CellMouseUp(Qt::RightButton);
    const TSchImage& c = cells_[index];
    const TilePicture shown = peekTile_(c.column, c.row);
    if (shown.isNull())
        return;
    peekKept_ = c.picture;
    peekColumn_ = c.column;
    peekRow_ = c.row;
    setCellPicture(index, shown);
}

void BoardPanel::CellMouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton || peekColumn_ + peekRow_ == 0)
        return;
    const int index = linearIndex(cols_, peekColumn_, peekRow_);
    const TilePicture kept = peekKept_;
    clearPeek();
    setCellPicture(index, kept);
}

} // namespace mirelda
