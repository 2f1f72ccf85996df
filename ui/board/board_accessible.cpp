// SPDX-License-Identifier: GPL-3.0-or-later
// The board panel as an accessible table of cells and the talon panel as a list of tiles, head first.
#include "ui/board/board_accessible.h"

#include "ui/board/board_panel.h"
#include "ui/board/talon_panel.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <functional>

namespace mirelda {

namespace {

// Gives assistive technology a view of two custom-painted panels through Qt's accessibility
// interfaces. The factory wraps a panel in an interface, which makes a child interface for a cell
// or tile when one is asked for and keeps it in a cache. A child carries only its index and the
// panel's generation number and reads the rest from the panel, so a rebuilt panel outdates its
// children without visiting them. Events go the other way through tellPanelItem, and the naming
// functions at the end supply the Hungarian texts that are read out.
QString digitText(int value)
{
    // Base 16 keeps values up to 15 at one character: 11 becomes "B", while 16 would already take
    // two, "10".
    return QString::number(value, 16).toUpper();
}

// One cell or tile of a painted panel. It holds no pointer into the panel's
// cells: it asks the panel each time, and goes invalid once the panel has
// been rebuilt (another generation) or the index is gone.
class PanelItemAccessible : public QAccessibleInterface {
public:
    // The index is not checked here; isValid() of the derived class judges it together with the
    // generation at each use.
    PanelItemAccessible(QWidget* panel, int index, std::uint64_t generation)
        : panel_(panel), index_(index), generation_(generation)
    {}

    // A painted item has no QObject of its own, so Qt cannot find its interface by object; that is
    // why ChildCache registers it and keeps an id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return panel_ && panel_->window() ? panel_->window()->windowHandle() : nullptr; }
    // Qt hands back the same cached interface for a panel each time, which the pointer comparison
    // in indexOfChild relies on.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(panel_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        // localRect() may look up the index in the panel, so an outdated item has to leave before
        // that call.
        if (!isValid())
            return {};
        const QRect local = localRect();
        return {panel_->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // The validity test comes first because it also covers a destroyed panel; only after it
        // may panel_ be dereferenced.
        if (!isValid() || !panel_->isVisible())
            s.invisible = true;
        if (isValid() && !panel_->isEnabled())
            s.disabled = true;
        return s;
    }

    int index() const { return index_; }

protected:
    virtual QRect localRect() const = 0;

    // Turns null when the panel is destroyed, so an item still held by a client becomes invalid
    // instead of dangling.
    QPointer<QWidget> panel_;
    int index_;
    std::uint64_t generation_;
};

class BoardCellAccessible final : public PanelItemAccessible, public QAccessibleTableCellInterface {
public:
    using PanelItemAccessible::PanelItemAccessible;

    bool isValid() const override
    {
        const BoardPanel* b = board();
        // The index alone is not enough: after a rebuild the same number may exist again but mean
        // another cell, so the generation has to match too.
        return b && b->generation() == generation_ && b->isCell(index_);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        const TSchImage& c = board()->cell(index_);
        return cellAccessibleName(c.column, c.row, c.value);
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s = PanelItemAccessible::state();
        s.focusable = true;
        const BoardPanel* b = board();
        // A cell counts as focused only while the panel has the keyboard focus, its cursor is
        // shown and the cursor stands on this index. isValid() goes first, as b may be null.
        s.focused = isValid() && b->hasFocus() && b->cursorShown() && b->cursorIndex() == index_;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed because the class has two bases: the caller turns the void pointer
        // straight back into a table cell interface, so it must hold the address of that base, not
        // of the object's start.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // The panel counts columns and rows from 1 and the interface from 0, so column 1 is reported
    // as 0; -1 stands for an outdated cell.
    int columnIndex() const override { return isValid() ? board()->cell(index_).column - 1 : -1; }
    int rowIndex() const override { return isValid() ? board()->cell(index_).row - 1 : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    const BoardPanel* board() const { return qobject_cast<const BoardPanel*>(panel_.data()); }
    QRect localRect() const override { return board()->cellRect(index_); }
};

class TalonTileAccessible final : public PanelItemAccessible {
public:
    using PanelItemAccessible::PanelItemAccessible;

    bool isValid() const override
    {
        const TalonPanel* t = talon();
        return t && t->generation() == generation_ && t->isTile(index_);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        // Positions are spoken from 1, so the tile at index 0, the head, is position 1 and gets
        // the special wording.
        return talonTileAccessibleName(index_ + 1, talon()->tile(index_).value);
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        // The focused talon reads its current tile, the head when Tab reaches it.
        QAccessible::State s = PanelItemAccessible::state();
        s.focusable = true;
        s.focused = isValid() && talon()->hasFocus() && talon()->currentTile() == index_;
        return s;
    }

private:
    const TalonPanel* talon() const { return qobject_cast<const TalonPanel*>(panel_.data()); }
    QRect localRect() const override
    {
        const TalonPanel* panel = talon();
        return panel != nullptr ? panel->tileRect(index_) : QRect();
    }
};

// The children of one panel, made when first asked for and kept under their
// accessibility ids until the panel is rebuilt.
class ChildCache {
public:
    using Make = std::function<QAccessibleInterface*(int index, std::uint64_t generation)>;

    ~ChildCache() { clear(); }

    // A changed generation empties the cache before the lookup, so an index never yields an item
    // made for an earlier board or talon. Within one generation, repeated calls return the same
    // interface.
    QAccessibleInterface* get(int index, std::uint64_t generation, const Make& make)
    {
        if (generation != generation_) {
            clear();
            generation_ = generation;
        }
        if (const auto found = ids_.constFind(index); found != ids_.constEnd())
            return QAccessible::accessibleInterface(*found);
        QAccessibleInterface* made = make(index, generation);
        // Registering hands the object over to Qt's accessibility cache; from here on only the id
        // is kept and the object is deleted through it.
        ids_.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

private:
    void clear()
    {
        // as_const keeps the loop from detaching the hash.
        for (const QAccessible::Id id : std::as_const(ids_))
            QAccessible::deleteAccessibleInterface(id);
        ids_.clear();
    }

    QHash<int, QAccessible::Id> ids_;
    std::uint64_t generation_ = 0;
};

class BoardAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardPanel* panel) : QAccessibleWidget(panel, QAccessible::Table)
    {
        panel->setAccessibleQueried();
    }

    QString text(QAccessible::Text t) const override
    {
        // With no board the panel tells how to begin, as it shows.
        if (t == QAccessible::Description && board()->cellCount() == 0)
            return BoardPanel::emptyBoardHint();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return board()->cellCount(); }
    QAccessibleInterface* child(int index) const override
    {
        BoardPanel* b = board();
        if (!b->isCell(index))
            return nullptr;
        return cells_.get(index, b->generation(),
                          [b](int i, std::uint64_t g) { return new BoardCellAccessible(b, i, g); });
    }
    // Answers only for a valid cell of this very panel; a foreign interface, an outdated cell or
    // null gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* cell = dynamic_cast<const BoardCellAccessible*>(child);
        return cell && cell->isValid() && cell->parent() == this ? cell->index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const BoardPanel* b = board();
        // A point that hits no cell needs no test here, since child() returns null for an index
        // the panel does not accept.
        return child(b->cellAt(b->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface* focusChild() const override
    {
        const BoardPanel* b = board();
        if (!b->hasFocus() || !b->cursorShown())
            return nullptr;
        return child(b->cursorIndex());
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        const BoardPanel* b = board();
        // The column must be checked by itself: with 20 columns, row 2 and column 20 would give
        // index 60, the first cell of row 3.
        if (row < 0 || column < 0 || row >= b->rows() || column >= b->columns())
            return nullptr;
        // Cells are numbered row by row: with 20 columns, row 2 and column 3 give 2 * 20 + 3 = 43.
        return child(row * b->columns() + column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return QStringLiteral("%1. oszlop").arg(column + 1); }
    QString rowDescription(int row) const override { return QStringLiteral("%1. sor").arg(row + 1); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return board()->columns(); }
    int rowCount() const override { return board()->rows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cells are asked for afresh; the cache follows the panel's generation.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // The static cast holds because the constructor accepts nothing but a BoardPanel.
    BoardPanel* board() const { return static_cast<BoardPanel*>(widget()); }

    // Mutable because child() is const in Qt's interface yet fills the cache on first use.
    mutable ChildCache cells_;
};

class TalonAccessible final : public QAccessibleWidget {
public:
    explicit TalonAccessible(TalonPanel* panel) : QAccessibleWidget(panel, QAccessible::List)
    {
        panel->setAccessibleQueried();
    }

    int childCount() const override { return talon()->tileCount(); }
    QAccessibleInterface* child(int index) const override
    {
        TalonPanel* t = talon();
        if (!t->isTile(index))
            return nullptr;
        return tiles_.get(index, t->generation(),
                          [t](int i, std::uint64_t g) { return new TalonTileAccessible(t, i, g); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* tile = dynamic_cast<const TalonTileAccessible*>(child);
        return tile && tile->isValid() && tile->parent() == this ? tile->index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const TalonPanel* t = talon();
        return child(t->tileAt(t->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface* focusChild() const override
    {
        // While the talon has focus, its current tile is reported as the focused child, in step
        // with that tile's own focused state.
        return talon()->hasFocus() ? child(talon()->currentTile()) : nullptr;
    }

private:
    TalonPanel* talon() const { return static_cast<TalonPanel*>(widget()); }

    mutable ChildCache tiles_;
};

QAccessibleInterface* boardAccessibleFactory(const QString&, QObject* object)
{
    if (auto* board = qobject_cast<BoardPanel*>(object))
        return new BoardAccessible(board);
    if (auto* talon = qobject_cast<TalonPanel*>(object))
        return new TalonAccessible(talon);
    // Null tells Qt that this factory does not serve the object, so other factories and Qt's own
    // widget interfaces get their turn.
    return nullptr;
}

} // namespace

// Sends an event about the panel itself when child is negative, otherwise about the child with
// that index.
void tellPanelItem(QWidget* panel, bool listens, int child, QAccessible::Event type)
{
    // Nothing is built or sent unless the caller says the panel is listened to or Qt reports
    // accessibility as active.
    if (!listens && !QAccessible::isActive())
        return;
    // A model change needs its own event class, which carries the kind of change; the whole table
    // is reported as reset, so child is ignored here.
    if (type == QAccessible::TableModelChanged) {
        QAccessibleTableModelChangeEvent event(panel, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&event);
        return;
    }
    QAccessibleEvent event(panel, type);
    if (child >= 0)
        event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void installBoardAccessibility()
{
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(boardAccessibleFactory);
}

QString cellAccessibleName(int column, int row, int value)
{
    // Any negative value means an empty cell. Column 3, row 5, value 11 reads "5. sor, 3. oszlop:
    // B", the row first although the column is the first parameter.
    const QString content = value < 0 ? QStringLiteral("üres") : digitText(value);
    return QStringLiteral("%1. sor, %2. oszlop: %3").arg(row).arg(column).arg(content);
}

QString talonTileAccessibleName(int position, int digit)
{
    // Position 1 is the next tile to be played and is announced as such; position 3 with digit 12
    // reads just "3. szám: C".
    if (position == 1)
        return QStringLiteral("1. szám (soron következő): %1").arg(digitText(digit));
    return QStringLiteral("%1. szám: %2").arg(position).arg(digitText(digit));
}

} // namespace mirelda
