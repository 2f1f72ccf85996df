// SPDX-License-Identifier: GPL-3.0-or-later
// The results grid gJatek: title buttons with the sort mark, a fixed first column, score colouring.
#pragma once

#include <QCache>
#include <QColor>
#include <QHeaderView>
#include <QKeySequence>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>

#include <optional>

namespace mirelda {

class Announcer;

inline const QColor kSortedTitleColour{192, 220, 192};

// The title row. A left click is a title button click; a left drag on a
// border resizes; a drag with the right button moves a column. The first
// fixedCount visual positions can be neither moved nor passed.
class ResultsHeader : public QHeaderView {
    Q_OBJECT
public:
    ResultsHeader(int fixedCount, QWidget* parent);

    // The section drawn light green with a downward marker; -1 for none.
    void setMarkedSection(int logicalIndex);
    int markedSection() const { return marked_; }

    // Moves the section at visual position from to position to, unless
    // either is a fixed position. Returns true when it moved.
    bool moveMovableSection(int from, int to);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int dropPosition(int x) const;

    int fixedCount_;
    int marked_ = -1;
    int dragFrom_ = -1; // visual position being dragged with the right button
    int dragTo_ = -1;   // where it would land
};

// The indicator column: a marker at the current row, nothing else.
class IndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit IndicatorHeader(QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// The colouring of a score cell of a game not played with the default scoring.
struct ScoreCellStyle {
    bool bold = true;
    QColor background;
    QColor text;
};

// The laid-out texts of the cells drawn last, so that a repaint of the same
// cells (the current row's, a window grabbed just after it was shown) draws
// them without laying them out again. Keyed by everything a layout follows
// from: the text, the font, the width, the alignment and the direction.
class CellTextLayouts {
public:
    // The one-line layout of text in the option's font at this width, or
    // nullptr where it does not fit on one line.
    const QTextLayout* layoutOf(const QStyleOptionViewItem& option, int width);

private:
    static constexpr int kKept = 1024;
    QCache<QString, QTextLayout> layouts_{kKept};
};

class ResultsCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ResultsCellDelegate(QObject* parent);

    // nullopt: the cell keeps the grid's normal colours.
    static std::optional<ScoreCellStyle> cellStyle(const QModelIndex& index, bool selected);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    mutable CellTextLayouts layouts_;
};

// Draws a cell the way the style draws an item view's item, for a cell of
// one line of text that fits, with no icon and no check box, laying its
// text out once where the style lays it out three times. False, with
// nothing drawn, for any other cell.
// The layouts come from layouts, made there where it has none.
bool paintPlainCell(QPainter* painter, const QStyleOptionViewItem& option, CellTextLayouts& layouts);

class ResultsGrid : public QTableView {
    Q_OBJECT
public:
    explicit ResultsGrid(QWidget* parent);

    void setModel(QAbstractItemModel* model) override;

    ResultsHeader* titleHeader() const { return header_; }
    // The overlay that keeps the first column in place.
    QTableView* frozenView() const { return frozen_; }
    ResultsHeader* frozenHeader() const { return frozenHeader_; }

    // Accessible names for the grid and every part a screen reader can land
    // on: the overlay, the title rows, the indicator column, the corners.
    void describeParts(const QString& name, const QString& description);

    void setMarkedColumn(int logicalIndex);
    // Gives the overlay the first column's width again (after a layout restore).
    void syncFrozenColumn();

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // The key that sorts by the current cell's column, as a click on its title does.
    static QKeySequence sortKey();
    // The order the list is in, as a screen reader says it after that key:
    // "Pontszám szerint csökkenő"; empty while the list is not sorted.
    QString sortedSentence() const;

signals:
    // position: the visual position among the data columns; column: the field's column.
    void titleClicked(int position, int column);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateFrozenGeometry();
    void keepSelectionVisible(QAbstractItemView* view);
    void sortByCurrentColumn();

    ResultsHeader* header_;
    IndicatorHeader* indicator_;
    QTableView* frozen_;
    ResultsHeader* frozenHeader_;
    Announcer* announcer_;
};

} // namespace mirelda
