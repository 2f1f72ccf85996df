// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's own cell painting against the style's: the same pixels for every kind of cell and state.
#include "ui/results/results_grid.h"
#include "ui/results/results_model.h"
#include "tests/support/results_fixture.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// The grid's delegate with its colours and fonts, but every cell drawn by
// the style as an item view draws its items.
class StyleDrawnCells final : public ResultsCellDelegate {
public:
    using ResultsCellDelegate::ResultsCellDelegate;
    // Names QStyledItemDelegate outright to step over the painting in ResultsCellDelegate. That
    // base paint still calls the virtual initStyleOption, so colours and fonts set up there reach
    // the style.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
    }
};

// Packs the records into bytes and decodes them together, so the rows come out of decodeResults
// and are not built by hand. The values spread over what a cell may have to show: a negative, a
// zero and an eight-digit score, accented and very long names, a three-digit hour, and records
// with and without their own scoring.
QVector<ResultRecord> sampleRows()
{
    QByteArray bytes;
    bytes += recordBytes(HandRecord());
    bytes += recordBytes(HandRecord().name("Kovács Ödön").score(-35).ownScoring());
    bytes += recordBytes(HandRecord().name("Árvíztűrő Tükörfúrógép Éva Zsófia").score(123456).level(5));
    bytes += recordBytes(HandRecord().name("W").score(0).time("123:45:06").level(0));
    bytes += recordBytes(HandRecord().name("ágyú").score(7).ownScoring().level(1));
    bytes += recordBytes(HandRecord().name("Zsolt").score(99999999).level(3));
    return decodeResults(bytes);
}

// Counts the pixels that differ and reports the first of them.
int differingPixels(const QImage& a, const QImage& b, QString& first)
{
    // Images of different size cannot be matched pixel by pixel, so the whole area counts as
    // different and first stays empty.
    if (a.size() != b.size())
        return a.width() * a.height();
    // The scan goes row by row from the top left. The count is raised only where the pixels
    // differ, so its step from zero marks the one position that is written to first.
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QStringLiteral("(%1, %2)").arg(x).arg(y);
    return count;
}

} // namespace

// Two levels of the same comparison: the first test grabs a whole grid twice with different
// delegates, the second calls paintPlainCell directly and sets it against the style's own drawing
// of one cell.
class TestResultsCells : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The whole grid, with plain, bold coloured, cut-short and selected
    // cells, the current one with the focus, on light and dark palettes.
    void gridLooksAsTheStyleDrawsIt_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("focused");
        QTest::newRow("light, focused") << false << true;
        QTest::newRow("light, unfocused") << false << false;
        QTest::newRow("dark, focused") << true << true;
    }
    void gridLooksAsTheStyleDrawsIt()
    {
        QFETCH(bool, dark);
        QFETCH(bool, focused);
        // Model, proxy and grid are declared in this order so that they are destroyed in reverse,
        // and the grid never outlives what it shows.
        ResultsModel model;
        ResultsProxy proxy(&model);
        model.sort(ResultsModel::ColPont, Qt::DescendingOrder);
        model.open(sampleRows());
        ResultsGrid grid(nullptr);
        // The palette belongs to the grid, not to a delegate, so both pictures are drawn with the
        // same dark colours.
        if (dark) {
            QPalette palette = grid.palette();
            palette.setColor(QPalette::Base, QColor(30, 30, 30));
            palette.setColor(QPalette::Text, QColor(230, 230, 230));
            palette.setColor(QPalette::Window, QColor(45, 45, 45));
            palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
            grid.setPalette(palette);
        }
        grid.setModel(&proxy);
        grid.resize(641, 196);
        grid.setColumnWidth(ResultsModel::ColNev, 90); // the long name is cut short
        grid.show();
        // The grid is on screen with its final size before anything is grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        if (focused) {
            grid.activateWindow();
            grid.setFocus();
            // Activation is granted by the window system some time after it is asked for. Without
            // the wait the grab could show the grid still unfocused.
            QVERIFY(QTest::qWaitForWindowActive(&grid));
        }
        // Selection and current cell are settled before the first grab. From there on only the
        // delegates change, so a differing pixel comes from the way cells are painted.
        grid.selectRow(1);
        grid.setCurrentIndex(proxy.index(1, ResultsModel::ColPont));

        const QImage own = grid.grab().toImage();
        // Given the grid as parent because setItemDelegate does not take ownership; the grid
        // deletes it in the end.
        auto* styleDrawn = new StyleDrawnCells(&grid);
        grid.setItemDelegate(styleDrawn);
        // The frozen view has its own delegate setting. If it kept the old one, its cells would be
        // compared with themselves and could not fail.
        grid.frozenView()->setItemDelegate(styleDrawn);
        const QImage style = grid.grab().toImage();
        QString first;
        const int differing = differingPixels(own, style, first);
        if (differing != 0)
            QFAIL(qPrintable(QStringLiteral("%1 pixels differ, the first at %2").arg(differing).arg(first)));
    }

    // Single cells in every alignment, state and size the grid may give,
    // also on a screen of twice the pixels.
    void cellLooksAsTheStyleDrawsIt()
    {
        // An ordinary table that supplies the style, font and palette for the cells; it has no
        // model, and the cells are painted into images.
        QTableView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QStyle* style = view.style();
        const QStringList texts{QStringLiteral("Kovács Ödön"),         QStringLiteral("12 345"),
                                QStringLiteral("2004.03.05 14:30:00"), QStringLiteral("  0:05:07"),
                                QStringLiteral("Mester (16)"),         QStringLiteral("ágyú")};
        const QList<Qt::Alignment> alignments{Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                              Qt::AlignHCenter | Qt::AlignVCenter};
        // State_None lacks the enabled flag, so it covers the disabled look. Focus appears both
        // with and without selection, since the two are drawn separately.
        const QList<QStyle::State> states{QStyle::State_Enabled,
                                          QStyle::State_Enabled | QStyle::State_Active,
                                          QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected,
                                          QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected |
                                              QStyle::State_HasFocus,
                                          QStyle::State_Enabled | QStyle::State_HasFocus,
                                          QStyle::State_None};
        // Odd and even widths and heights are mixed because centring text in them rounds
        // differently.
        const QList<QSize> sizes{{140, 18}, {141, 21}, {90, 17}, {200, 30}};
        int compared = 0;
        // Lives outside the loops and so gathers layouts from all combinations: 2 ratios, 2
        // weights, 6 texts, 3 alignments, 6 states and 4 sizes make 1728. A layout wrongly reused
        // for another cell would show as a difference.
        CellTextLayouts layouts;
        for (const qreal ratio : {1.0, 2.0})
            for (const bool bold : {false, true})
                for (const QString& text : texts)
                    for (const Qt::Alignment alignment : alignments)
                        for (const QStyle::State state : states)
                            for (const QSize size : sizes) {
                                QStyleOptionViewItem opt;
                                // Has to come first: it fills in state, rectangle, palette and
                                // font metrics from the viewport, and the lines below replace what
                                // this cell needs different.
                                opt.initFrom(view.viewport());
                                opt.widget = &view;
                                opt.rect = QRect(QPoint(3, 2), size);
                                opt.state = state;
                                opt.features = QStyleOptionViewItem::HasDisplay;
                                opt.text = text;
                                opt.displayAlignment = alignment;
                                opt.font = view.font();
                                opt.font.setBold(bold);
                                // Made again after the weight is set, as the metrics from initFrom
                                // belong to the viewport's font and would measure bold text
                                // wrongly.
                                opt.fontMetrics = QFontMetrics(opt.font);
                                opt.textElideMode = Qt::ElideRight;
                                opt.showDecorationSelected =
                                    style->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, &view);
                                opt.viewItemPosition = QStyleOptionViewItem::Middle;
                                // At ratio 1 a cell of 140 by 18 placed at (3, 2) lies in an image
                                // of 146 by 22, which leaves 3 pixels at the sides and 2 above and
                                // below. Paint that spills over the cell's edge is then compared
                                // too.
                                QImage own(size + QSize(6, 4), QImage::Format_ARGB32_Premultiplied);
                                own.setDevicePixelRatio(ratio);
                                own.fill(Qt::white);
                                // Copied after the ratio and the white fill are set, so the three
                                // pictures start out identical.
                                QImage drawn = own;
                                QImage kept = own;
                                bool plain = false;
                                {
                                    QPainter painter(&own);
                                    CellTextLayouts fresh;
                                    // Paints with an empty layout store, so this picture shows a
                                    // cell laid out from scratch. The result is false when
                                    // paintPlainCell does not take on the cell; such a combination
                                    // is left out.
                                    plain = paintPlainCell(&painter, opt, fresh);
                                }
                                if (!plain)
                                    continue;
                                // Laid out at the first ratio, drawn from the kept layout at both.
                                {
                                    QPainter painter(&kept);
                                    // A cell taken on with a fresh store must also be taken on
                                    // with the kept one.
                                    QVERIFY(paintPlainCell(&painter, opt, layouts));
                                }
                                {
                                    QPainter painter(&drawn);
                                    // The reference picture: the same option drawn by the style as
                                    // an item view's cell.
                                    style->drawControl(QStyle::CE_ItemViewItem, &opt, &painter, &view);
                                }
                                ++compared;
                                QString first;
                                // Both pictures are held against the style's, so a fault in the
                                // layout and one in its reuse are each caught.
                                if (differingPixels(own, drawn, first) != 0 || differingPixels(kept, drawn, first) != 0)
                                    QFAIL(qPrintable(QStringLiteral("\"%1\" %2x%3 ratio %4 state %5 alignment %6 "
                                                                    "bold %7 differs at %8")
                                                         .arg(text)
                                                         .arg(size.width())
                                                         .arg(size.height())
                                                         .arg(ratio)
                                                         .arg(int(state))
                                                         .arg(int(alignment))
                                                         .arg(bold)
                                                         .arg(first)));
                            }
        // If paintPlainCell had declined every combination, the loops would have compared nothing
        // and still passed.
        QVERIFY(compared > 0);
    }
};

QTEST_MAIN(TestResultsCells)
#include "test_results_cells.moc"
