// SPDX-License-Identifier: GPL-3.0-or-later
// pTabla: the painted board panel holding the cells, their pictures and the peek.
#pragma once

#include "ui/board/sch_image.h"
#include "artwork/tile_picture.h"

#include <QAccessible>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace mirelda {

inline constexpr int kMaxCellSize = 64;

class BoardPanel : public QWidget {
    Q_OBJECT
public:
    explicit BoardPanel(QWidget* parent = nullptr);

    // min((width - 2) div cols, (height - 2) div rows), at most 64 and never
    // below 0 (a panel narrower than its border gives no room at all).
    static int cellSizeFor(QSize panel, int cols, int rows);
    int fittingCellSize() const { return cellSizeFor(size(), cols_, rows_); }

    // cols x rows cells of the given size, all empty and showing empty.
    void build(int cols, int rows, int cellSize, const TilePicture& empty);
    // No cells any more; the panel is repainted.
    void freeCells();
    // Every cell takes its place for the new size.
    void placeCells(int cellSize);

    bool hasCells() const { return !cells_.isEmpty(); }
    int columns() const { return cols_; }
    int rows() const { return rows_; }
    int cellCount() const { return static_cast<int>(cells_.size()); }
    int cellSize() const { return cellSize_; }
    // Changes with every build and free, so code that waited inside an event
    // loop can tell whether the cells it worked on still exist.
    std::uint64_t generation() const { return generation_; }

    bool isCell(int index) const { return index >= 0 && index < cells_.size(); }
    const TSchImage& cell(int index) const { return cells_[index]; }
    // Value -1 for an empty cell; the picture replaces the cell's own.
    void showCell(int index, int value, const TilePicture& picture);
    void setCellPicture(int index, const TilePicture& picture);
    void fillCellRed(int index);
    // Paints the cell at once, without waiting for the event loop.
    void paintCellNow(int index);

    // The one pair that maps cells to pixels and back.
    QRect cellRect(int index) const;
    int cellAt(const QPoint& pos) const; // -1 outside every cell

    // The peek asks for the tile of the digit the talon head would need at
    // (column, row); a null picture means none.
    using PeekTile = std::function<TilePicture(int column, int row)>;
    void setPeekTile(PeekTile peekTile) { peekTile_ = std::move(peekTile); }
    // Forgets a peek under way without touching any cell.
    void clearPeek();
    int peekColumn() const { return peekColumn_; }
    int peekRow() const { return peekRow_; }

    // The keyboard cursor: the cell Enter and Space play. It starts hidden on
    // the top-left cell of every new board; a mouse press hides it, the next
    // arrow key shows it again where it was.
    bool cursorShown() const { return cursorShown_; }
    int cursorIndex() const { return cursorIndex_; }

    // The line the empty panel shows on how to begin.
    static QString emptyBoardHint();

    // A screen reader asked for this panel: from now on its changes are told.
    void setAccessibleQueried() { accessibleQueried_ = true; }

signals:
    // The left button clicked the cell with this linear index, or Enter or
    // Space was pressed on the cursor's cell.
    void cellActivated(int index);
    // Backspace: what a click on the talon's head does.
    void talonHeadRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CellMouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void CellMouseUp(Qt::MouseButton button);
    // True when the key moved or showed the cursor.
    bool moveCursor(int key);
    void placeCursor(int index, bool shown);
    void hideCursor();
    void paintCursor(QPainter& painter) const;
    QRect cursorArea() const;
    void paintEmptyHint(QPainter& painter) const;
    void tellAccessibility(int child, QAccessible::Event type) const;

    QVector<TSchImage> cells_; // linear-index order, row by row
    int cols_ = 0;
    int rows_ = 0;
    int cellSize_ = 0;
    std::uint64_t generation_ = 0;
    TileRenderer renderer_;

    int pressedCell_ = -1;
    std::uint64_t pressedGeneration_ = 0;

    int cursorIndex_ = 0;
    bool cursorShown_ = false;
    bool accessibleQueried_ = false;

    PeekTile peekTile_;
    TilePicture peekKept_;
    int peekColumn_ = 0;
    int peekRow_ = 0;
};

} // namespace mirelda
