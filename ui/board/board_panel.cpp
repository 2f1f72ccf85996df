// The board panel: cells painted in one widget, clicks routed to the cell under the pointer.
#include "ui/board/board_panel.h"

#include "engine/board.h"
#include "ui/common/panel_paint.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace mirelda {

namespace {

constexpr Qt::KeyboardModifiers kPeekModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

} // namespace

BoardPanel::BoardPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pTabla"));
    setAccessibleName(QStringLiteral("Tábla"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Takes the focus only when the info bar hands it over.
    setFocusPolicy(Qt::NoFocus);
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
    renderer_.clear();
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
    cells_[index].value = value;
    setCellPicture(index, picture);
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

    if (cellSize_ <= 0 || cells_.isEmpty())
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
}

void BoardPanel::mousePressEvent(QMouseEvent* event)
{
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
