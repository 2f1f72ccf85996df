// SPDX-License-Identifier: GPL-3.0-or-later
// The results grid: title buttons, right-drag column moves, the frozen first column, cell colours.
#include "ui/results/results_grid.h"
#include "ui/common/announcer.h"
#include "ui/common/contrast.h"

#include "ui/results/results_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionHeaderV2>
#include <QTextLayout>

#include <limits>
#include <memory>

namespace mirelda {

namespace {

// The marker drawn in this column is 5 pixels wide, which leaves 4.5 pixels free on either side of
// it.
constexpr int kIndicatorWidth = 14;

// Title row and indicator column on the window's background.
void useWindowBackground(QWidget* header)
{
    // The style paints header sections from the Button role, so that role takes the Window colour.
    // All three groups are set, or the header would change colour when its window loses focus or
    // is disabled.
    QPalette p = header->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Button, p.color(group, QPalette::Window));
    header->setPalette(p);
}

void fillTriangle(QPainter* painter, const QPointF (&points)[3], const QColor& colour)
{
    QPainterPath path;
    path.moveTo(points[0]);
    path.lineTo(points[1]);
    path.lineTo(points[2]);
    path.closeSubpath();
    // The antialiasing hint stays between save and restore, so it does not carry over to whatever
    // is painted next with the same painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, colour);
    painter->restore();
}

// Shared by the grid and its frozen overlay, so that both select and space their rows alike. The
// resize mode goes to the vertical header installed at the time of the call, so the grid has to
// set its own header first.
void configureReadOnlyRows(QTableView* view)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next widget instead of walking from cell to cell.
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->setShowGrid(true);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

} // namespace

// ---------------------------------------------------------------------------

ResultsHeader::ResultsHeader(int fixedCount, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), fixedCount_(fixedCount)
{
    // Without this no section would emit sectionClicked, which the grid turns into titleClicked.
    setSectionsClickable(true);
    // Left drags only resize; moves are the right button's.
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setStretchLastSection(false);
    useWindowBackground(this);
}

void ResultsHeader::setMarkedSection(int logicalIndex)
{
    if (marked_ == logicalIndex)
        return;
    marked_ = logicalIndex;
    // Two sections change, the one that loses the mark and the one that gains it, so the whole
    // title row is repainted.
    viewport()->update();
}

bool ResultsHeader::moveMovableSection(int from, int to)
{
    // Both arguments are visual positions. With one fixed position and five sections, 2 to 4 is
    // carried out, while 2 to 0 and 2 to 5 return false and change nothing. The frozen header's
    // fixed count is the largest int, so there every pair is refused.
    if (from < fixedCount_ || to < fixedCount_ || from >= count() || to >= count() || from == to)
        return false;
    moveSection(from, to);
    return true;
}

void ResultsHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Logical indexes start at 0, so a mark of -1 matches no section and they all keep the base
    // class's look.
    if (logicalIndex != marked_ || !rect.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeaderV2 opt;
    // The header-wide state is filled in first, then what belongs to this section, such as its
    // text. Both steps are needed because the marked section bypasses the base class's painting.
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    const bool light = isLightPalette(opt.palette);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // On a light palette the title colour is used as it is; otherwise fieldBehind adapts it to
        // the group's own button text, so the three groups may get different colours.
        const QColor marked = light ? kSortedTitleColour
                                    : fieldBehind(kSortedTitleColour, opt.palette.color(group, QPalette::ButtonText));
        opt.palette.setColor(group, QPalette::Button, marked);
        opt.palette.setColor(group, QPalette::Window, marked);
    }
    // The style lays out the label as for a sorted column; the marker is
    // drawn here so that it points down in every style and direction.
    opt.sortIndicator = QStyleOptionHeader::SortDown;
    // Both rectangles are asked for while the sort indicator is set, so the style can keep room
    // for an arrow beside the title. They have to be taken before the indicator is cleared for the
    // label.
    const QRect labelRect = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
    const QRect arrowRect = style()->subElementRect(QStyle::SE_HeaderArrow, &opt, this);

    painter->save();
    painter->setBrushOrigin(rect.topLeft());
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    // A style may shade the section (Fusion's gradient runs lighter and
    // darker than its colour): the title stands on the marked colour itself,
    // flat inside the section's lines, so what is painted is what was chosen.
    painter->fillRect(QRect(rect.topLeft(), rect.size() - QSize(1, 1)), opt.palette.color(QPalette::Button));
    // The title is drawn from a copy, confined to the label rectangle worked out above and with no
    // sort indicator; opt keeps the full section for the marker's colour below.
    QStyleOptionHeaderV2 label = opt;
    label.rect = labelRect;
    label.sortIndicator = QStyleOptionHeader::None;
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    painter->restore();

    const QRectF a = QRectF(arrowRect).intersected(QRectF(rect));
    // The marker is 4 to 8 pixels wide and half as high: an arrow area 12 wide gives 8, one 2 wide
    // gives 4. Where the style offers no area inside the section, the marker is 4 wide and centred
    // 6 pixels from the right edge. With w = 8 it spans 4 pixels either side of cx and 2 above and
    // below cy, the tip at the bottom.
    const qreal w = std::min<qreal>(8.0, std::max<qreal>(a.width(), 4.0));
    const qreal cx = a.isEmpty() ? rect.right() - 6.0 : a.center().x();
    const qreal cy = rect.center().y() + 0.5;
    const QPointF tri[3] = {{cx - w / 2, cy - w / 4}, {cx + w / 2, cy - w / 4}, {cx, cy + w / 4}};
    fillTriangle(painter, tri, opt.palette.color(QPalette::WindowText));
}

// Turns a viewport x into the visual position a dropped column would take. Beyond the last section
// it is the last position, left of the header it is 0, and the result is then raised to the first
// movable position. With one fixed column, a drop on that column gives 1.
int ResultsHeader::dropPosition(int x) const
{
    int logical = logicalIndexAt(x);
    int visual = logical < 0 ? (x > 0 ? count() - 1 : 0) : visualIndex(logical);
    return std::max(visual, fixedCount_);
}

void ResultsHeader::mousePressEvent(QMouseEvent* event)
{
    // The base class sees the other buttons, so clicks and border resizing stay its own; a right
    // press is handled here and not passed on.
    if (event->button() != Qt::RightButton) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    const int logical = logicalIndexAt(event->position().toPoint());
    const int visual = logical < 0 ? -1 : visualIndex(logical);
    // A press on a fixed column or past the last section leaves -1, which the move, release and
    // paint handlers read as no drag in progress.
    dragFrom_ = visual >= fixedCount_ ? visual : -1;
    dragTo_ = dragFrom_;
    if (dragFrom_ >= 0)
        viewport()->setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void ResultsHeader::mouseMoveEvent(QMouseEvent* event)
{
    // While a right drag runs, moves are kept from the base class. The line is repainted only when
    // the landing position changes, not at every pixel.
    if (dragFrom_ < 0) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    const int to = dropPosition(event->position().toPoint().x());
    if (to != dragTo_) {
        dragTo_ = to;
        viewport()->update();
    }
    event->accept();
}

void ResultsHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // A right release without a drag is swallowed, as its press was. Releases of other buttons go
    // to the base class, even during a right drag, which then goes on.
    if (event->button() != Qt::RightButton || dragFrom_ < 0) {
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    // The drag state is cleared before the section moves, so a repaint caused by the move finds no
    // drag to mark. The target is worked out again from the release point, not taken from the last
    // mouse move.
    const int from = dragFrom_;
    const int to = dropPosition(event->position().toPoint().x());
    dragFrom_ = dragTo_ = -1;
    viewport()->unsetCursor();
    viewport()->update();
    moveMovableSection(from, to);
    event->accept();
}

void ResultsHeader::paintEvent(QPaintEvent* event)
{
    // The sections are painted first, so that the landing line lies on top of them.
    QHeaderView::paintEvent(event);
    if (dragFrom_ < 0 || dragTo_ < 0 || dragTo_ == dragFrom_)
        return;
    // Where the dragged column would land.
    const int logical = logicalIndex(dragTo_);
    const int left = sectionViewportPosition(logical);
    // Moving right, the column ends up after the one now at the target, so the line is on that
    // one's right edge; moving left, on its left edge. A target at 300 that is 80 wide gets its
    // line at 378 when the drag came from the left, and at 300 when it came from the right.
    const int x = dragTo_ > dragFrom_ ? left + sectionSize(logical) - 2 : left;
    QPainter painter(viewport());
    painter.fillRect(QRect(x, 0, 2, viewport()->height()), palette().color(QPalette::Highlight));
}

// ---------------------------------------------------------------------------

IndicatorHeader::IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    useWindowBackground(this);
}

QSize IndicatorHeader::sizeHint() const
{
    // A fixed width: no need to measure a hundred thousand row numbers.
    return {kIndicatorWidth, defaultSectionSize()};
}

void IndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeaderV2 opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);

    // The header's parent is the grid, whose current index decides which row carries the marker.
    // The header is not told when that changes: ResultsGrid::setModel connects the repaint.
    const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
    if (!view || !view->currentIndex().isValid() || view->currentIndex().row() != logicalIndex)
        return;
    const QPointF c = QRectF(rect).center();
    // Points right: the flat side is 2.5 pixels left of the centre and 8 high, the tip 2.5 pixels
    // right of it.
    const QPointF tri[3] = {{c.x() - 2.5, c.y() - 4.0}, {c.x() - 2.5, c.y() + 4.0}, {c.x() + 2.5, c.y()}};
    fillTriangle(painter, tri, opt.palette.color(QPalette::WindowText));
}

// ---------------------------------------------------------------------------

ResultsCellDelegate::ResultsCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

std::optional<ScoreCellStyle> ResultsCellDelegate::cellStyle(const QModelIndex& index, bool selected)
{
    if (!index.isValid() || index.column() != ResultsModel::ColPont)
        return std::nullopt;
    // A model without this role returns an invalid value, and the cell then keeps its normal
    // colours, just as one whose flag is true does.
    const QVariant alap = index.data(ResultsModel::AlapPontokRole);
    if (!alap.isValid() || alap.toBool())
        return std::nullopt;
    // A selected cell is red on cyan, an unselected one yellow on red, so the score cell still
    // stands out within the selected row.
    if (selected)
        return ScoreCellStyle{true, QColor(0, 255, 255), QColor(255, 0, 0)};
    return ScoreCellStyle{true, QColor(255, 0, 0), QColor(255, 255, 0)};
}

void ResultsCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const bool selected = option->state.testFlag(QStyle::State_Selected);
    const auto style = cellStyle(index, selected);
    if (!style)
        return;
    option->font.setBold(style->bold);
    // A selected cell is painted from the highlight roles and an unselected one from Text and the
    // background brush, so the colours go where the style will look for them. All groups are set,
    // so the cell looks the same when the window is inactive.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (selected) {
            option->palette.setColor(group, QPalette::Highlight, style->background);
            option->palette.setColor(group, QPalette::HighlightedText, style->text);
        } else {
            option->palette.setColor(group, QPalette::Text, style->text);
        }
    }
    if (!selected)
        option->backgroundBrush = style->background;
}

void ResultsCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The option is completed once, score colours included, and serves both ways of painting.
    // paintPlainCell draws nothing when it declines, so the style can then draw the whole cell
    // from the same option.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (paintPlainCell(painter, opt, layouts_))
        return;
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

namespace {

// Lays text out on one line of this width as the style does; false where it
// does not fit there.
bool layOutOnOneLine(QTextLayout& layout, const QStyleOptionViewItem& opt, int width)
{
    // With manual wrapping the text breaks only at explicit line separators, so a long text stays
    // on one line and shows its full natural width. At a width of 80, a text 95 wide makes this
    // return false, and the style draws the cell instead.
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    layout.setText(opt.text);
    layout.setFont(opt.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    // A text that does not fit is the style's to cut short.
    return layout.lineCount() == 1 && line.naturalTextWidth() <= width;
}

} // namespace

const QTextLayout* CellTextLayouts::layoutOf(const QStyleOptionViewItem& opt, int width)
{
    // Zero characters separate the parts, so that neighbouring numbers cannot run together:
    // without them, width 12 with alignment 1 and width 1 with alignment 21 would both end in 121.
    // Whatever else comes to influence the layout has to join the key, or a stale layout would be
    // drawn.
    const QString key = opt.text + QChar(0) + opt.font.key() + QChar(0) + QString::number(width) + QChar(0) +
                        QString::number(int(opt.displayAlignment)) + QChar(0) + QString::number(int(opt.direction));
    if (const QTextLayout* kept = layouts_.object(key))
        return kept;
    auto layout = std::make_unique<QTextLayout>();
    // A text that does not fit is not remembered, so it is measured again at each paint.
    if (!layOutOnOneLine(*layout, opt, width))
        return nullptr;
    // The cache takes ownership. Each layout counts as one of the 1024 kept, and a later insertion
    // may delete the one returned here, so callers use the pointer at once and do not store it.
    layouts_.insert(key, layout.release());
    return layouts_.object(key);
}

bool paintPlainCell(QPainter* painter, const QStyleOptionViewItem& opt, CellTextLayouts& layouts)
{
    constexpr auto kOtherParts =
        QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    // Icons, check boxes, wrapped or multi-line text, empty cells and cells being edited are left
    // to the style.
    if ((opt.features & kOtherParts) || (opt.state & QStyle::State_Editing) || opt.text.isEmpty() ||
        opt.text.contains(QChar::LineFeed) || opt.text.contains(QChar::LineSeparator))
        return false;
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The same inset Qt's common style gives item text, so plain cells line up with those the
    // style draws itself.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);

    const QTextLayout* layout = layouts.layoutOf(opt, textRect.width());
    if (!layout)
        return false;
    const QTextLine line = layout->lineAt(0);

    // All the reasons to decline lie above this line: from here on the cell is painted whole and
    // the result is true.
    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    // Disabled takes precedence over inactive: a disabled cell in an inactive window uses the
    // Disabled colours.
    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(
        opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // The layout already aligned the text within the full width, so alignedRect is left with the
    // vertical placing. In a cell 20 high, a centred line of 16 starts 2 pixels down.
    const QSize layoutSize(textRect.width(), static_cast<int>(line.height()));
    layout->draw(painter, QStyle::alignedRect(opt.direction, opt.displayAlignment, layoutSize, textRect).topLeft());
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies only the common base part of the option, such as state, palette and direction;
        // the focus option's own fields are set below.
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor =
            opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
    return true;
}

// ---------------------------------------------------------------------------

ResultsGrid::ResultsGrid(QWidget* parent)
    : QTableView(parent), header_(new ResultsHeader(1, this)), indicator_(new IndicatorHeader(this)),
      frozen_(new QTableView(this)), frozenHeader_(new ResultsHeader(std::numeric_limits<int>::max(), frozen_)),
      announcer_(new Announcer(this))
{
    // The first column is fixed in the grid's header, since the overlay covers that place. The
    // overlay's header takes frozen_ as its parent, so the member order in the class has to keep
    // frozen_ ahead of frozenHeader_.
    setHorizontalHeader(header_);
    setVerticalHeader(indicator_);
    configureReadOnlyRows(this);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One delegate serves both views, so they also share its cache of laid-out texts.
    auto* delegate = new ResultsCellDelegate(this);
    setItemDelegate(delegate);
    keepSelectionVisible(this);

    // Qt's frozen-column overlay: a second view over the first column that
    // scrolls with the grid vertically but never sideways.
    frozen_->setHorizontalHeader(frozenHeader_);
    frozen_->verticalHeader()->hide();
    configureReadOnlyRows(frozen_);
    // Keyboard focus stays with the grid, which handles the sort key and the cursor moves.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setItemDelegate(delegate);
    keepSelectionVisible(frozen_);
    // The viewport goes beneath the overlay, or its cells would hide the frozen column.
    viewport()->stackUnder(frozen_);

    // Both views need the same row height, or the frozen cells would drift away from their rows. A
    // font 16 pixels high gives rows of 20.
    const int rowHeight = fontMetrics().height() + 4;
    indicator_->setDefaultSectionSize(rowHeight);
    frozen_->verticalHeader()->setDefaultSectionSize(rowHeight);

    // This connection and the next keep the first column equally wide in both views, whichever
    // border is dragged. The echo ends by itself, as resizing a section to the size it has emits
    // nothing.
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical != 0)
            return;
        frozen_->setColumnWidth(0, size);
        updateFrozenGeometry();
    });
    connect(frozenHeader_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical == 0)
            header_->resizeSection(0, size);
    });
    // The scroll bars drive each other, so a wheel turn over the overlay scrolls the grid too.
    // setValue with an unchanged value emits nothing, which ends the loop.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(header_, &QHeaderView::sectionClicked, this,
            [this](int logical) { emit titleClicked(header_->visualIndex(logical), logical); });
    // The position is looked up in the grid's header for clicks on the overlay too, since column
    // moves take place there.
    connect(frozenHeader_, &QHeaderView::sectionClicked, this,
            [this](int logical) { emit titleClicked(header_->visualIndex(logical), logical); });
}

void ResultsGrid::keepSelectionVisible(QAbstractItemView* view)
{
    QPalette p = view->palette();
    // The style's own highlight may be too pale behind its highlighted text
    // (Fusion's blue under white text): it is darkened, or lightened, until
    // the selected row reads; the score cells keep their own colours.
    const QColor text = p.color(QPalette::Active, QPalette::HighlightedText);
    const QColor highlight = fieldBehind(p.color(QPalette::Active, QPalette::Highlight), text);
    // The pair worked out for an active window is used for an inactive one as well, so the
    // selected row stays readable when focus goes elsewhere. Disabled keeps the style's colours.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, highlight);
        p.setColor(group, QPalette::HighlightedText, text);
    }
    view->setPalette(p);
}

void ResultsGrid::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    frozen_->setModel(model);
    // Sharing the grid's selection model makes a click in either view select the same row.
    // setSelectionModel does not delete the one it replaces, so that is done here, after the swap.
    QItemSelectionModel* own = frozen_->selectionModel();
    frozen_->setSelectionModel(selectionModel());
    delete own;
    const auto hideOthers = [this] {
        if (!frozen_->model())
            return;
        for (int c = 1; c < frozen_->model()->columnCount(); ++c)
            frozen_->setColumnHidden(c, true);
    };
    hideOthers();
    // A reset sets up the header sections afresh, so the columns are hidden again. The connection
    // is made after the views have connected theirs, so it runs once they have handled the reset.
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, hideOthers);
    // The whole indicator column is repainted, which clears the old row's marker and draws the new
    // one.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, indicator_->viewport(),
            [this] { indicator_->viewport()->update(); });
    syncFrozenColumn();
}

void ResultsGrid::describeParts(const QString& name, const QString& description)
{
    setAccessibleName(name);
    setAccessibleDescription(description);
    frozen_->setAccessibleName(name + QStringLiteral(" – Név oszlop"));
    frozen_->setAccessibleDescription(description);
    header_->setAccessibleName(QStringLiteral("Oszlopfejlécek"));
    header_->setAccessibleDescription(description);
    frozenHeader_->setAccessibleName(QStringLiteral("Oszlopfejléc – Név"));
    frozenHeader_->setAccessibleDescription(description);
    indicator_->setAccessibleName(QStringLiteral("Sorjelző"));
    frozen_->verticalHeader()->setAccessibleName(QStringLiteral("Sorjelző"));
    // The corner buttons of both views select nothing here; they still need a name.
    for (QTableView* view : {static_cast<QTableView*>(this), frozen_}) {
        // Qt keeps the corner button private, so it is found as the button that is a direct child
        // of the view.
        for (QAbstractButton* corner : view->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            corner->setAccessibleName(QStringLiteral("Sarok"));
    }
}

void ResultsGrid::setMarkedColumn(int logicalIndex)
{
    header_->setMarkedSection(logicalIndex);
    frozenHeader_->setMarkedSection(logicalIndex);
}

void ResultsGrid::syncFrozenColumn()
{
    frozen_->setColumnWidth(0, columnWidth(0));
    updateFrozenGeometry();
}

void ResultsGrid::updateFrozenGeometry()
{
    // In the grid's own coordinates: beside the indicator column, inside the frame, and tall
    // enough to cover the title row as well as the cells.
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
}

void ResultsGrid::paintEvent(QPaintEvent* event)
{
    // The overlay covers the viewport's first column width whole; the cells
    // beneath it would be drawn only to be drawn over.
    if (!frozen_->isVisible()) {
        QTableView::paintEvent(event);
        return;
    }
    // The overlay's geometry is in grid coordinates and the event's region in viewport ones. With
    // the viewport at (15, 25) and the overlay at (15, 1), the shift gives (0, -24), and the
    // intersection cuts off the part above the cells.
    const QRect covered = frozen_->geometry().translated(-viewport()->pos()).intersected(viewport()->rect());
    const QRegion shown = event->region().subtracted(covered);
    if (shown.isEmpty())
        return;
    QPaintEvent reduced(shown);
    QTableView::paintEvent(&reduced);
}

void ResultsGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // After the base class, because the overlay's height is read from the viewport, which has to
    // have its new size by then. The same order holds in updateGeometries.
    updateFrozenGeometry();
}

void ResultsGrid::updateGeometries()
{
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

QKeySequence ResultsGrid::sortKey()
{
    return QKeySequence(Qt::CTRL | Qt::Key_R);
}

void ResultsGrid::keyPressEvent(QKeyEvent* event)
{
    // The keyboard's title click: the current cell's column, sorted by the
    // same rule as a click on its title.
    if (event->keyCombination() == sortKey()[0]) {
        event->accept();
        sortByCurrentColumn();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ResultsGrid::sortByCurrentColumn()
{
    // With no current cell, the first column is sorted.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    emit titleClicked(header_->visualIndex(column), column);
    // The sort puts the list on its first row; the player stays in the
    // column just sorted, so that a second Ctrl+R sorts the same one.
    const QModelIndex current = currentIndex();
    // NoUpdate moves the current cell without touching the selection, so the row selected by the
    // sort stays selected. The index was read again after the signal, because its handlers may
    // have changed it.
    if (current.isValid() && current.column() != column)
        selectionModel()->setCurrentIndex(model()->index(current.row(), column), QItemSelectionModel::NoUpdate);
    announcer_->say(sortedSentence());
}

QString ResultsGrid::sortedSentence() const
{
    // Empty as well when the model is not a ResultsProxy.
    const auto* rows = qobject_cast<const ResultsProxy*>(model());
    if (!rows || rows->sortColumn() < 0)
        return {};
    const QString title = rows->headerData(rows->sortColumn(), Qt::Horizontal, Qt::DisplayRole).toString();
    return QStringLiteral("%1 szerint %2")
        .arg(title, rows->sortOrder() == Qt::DescendingOrder ? QStringLiteral("csökkenő") : QStringLiteral("növekvő"));
}

QModelIndex ResultsGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // A column moved to from the right must not end up under the overlay.
    const int hidden = visualRect(current).left() - frozen_->columnWidth(0);
    // With the overlay 100 wide and the cell's left edge at 60, hidden is -40: the bar goes back
    // by 40 and the cell starts at 100, just clear of the overlay.
    if (cursorAction == MoveLeft && current.column() > 0 && hidden < 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + hidden);
    return current;
}

void ResultsGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (index.column() != 0) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // The first column is always in sight: scroll only vertically.
    const int horizontal = horizontalScrollBar()->value();
    // The base class may scroll sideways to reach the real first column beneath the overlay, so
    // the old horizontal position is put back.
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(horizontal);
}

} // namespace mirelda
