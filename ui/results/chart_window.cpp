// SPDX-License-Identifier: GPL-3.0-or-later
// The score chart: each listed game a point over its date, one colour per level, a line for the
// level's best so far, on round ticks written as the results list writes dates and numbers; saved
// as a PNG picture.
#include "ui/results/chart_window.h"

#include "engine/MrdConst.h"
#include "ui/common/window_place.h"

#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGraphicsObject>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QShowEvent>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mirelda {

namespace {

const char* const kEmptyText = "A lista most egyetlen játékot sem mutat, így nincs mit ábrázolni.\n"
                               "Válassz másik szintet vagy a „Teljes lista” szűkítést, "
                               "vagy kapcsold ki a „Csak alap pontozással” jelölőnégyzetet!";

// The level's own colour, the same for its points and its line; the series
// hold only levels of the table.
QColor levelColour(int level)
{
    return QColor::fromRgb(Levels[static_cast<std::size_t>(level)].chartColour);
}

void showError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Hiba"), text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

// Lays the ticks onto axis, in place of those it had.
void setTicks(QCategoryAxis& axis, const ChartAxis& ticks)
{
    for (const QString& label : axis.categoriesLabels())
        axis.remove(label);
    axis.setRange(ticks.min, ticks.max);
    axis.setStartValue(ticks.min);
    for (const ChartTick& tick : ticks.ticks)
        axis.append(tick.label, tick.value);
}

// An axis over the range with a line and a label at each tick only.
QCategoryAxis* tickedAxis(const ChartAxis& ticks, const QString& title)
{
    auto* axis = new QCategoryAxis;
    axis->setTitleText(title);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    setTicks(*axis, ticks);
    return axis;
}

// The widest line of a label, which may have two.
int labelWidth(const QFontMetrics& metrics, const QString& label)
{
    int widest = 0;
    for (const QString& line : label.split(QLatin1String(kChartLineBreak)))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Whether the labels have room over an axis width pixels wide. The chart
// gives each label an equal share of its axis, one more share than there are
// ticks (the axis's start counts as one), less its padding on both sides,
// and cuts a label wider than that; labels centred on ticks close together
// must also stand clear of each other.
bool labelsHaveRoom(const ChartAxis& ticks, const QFontMetrics& metrics, double width)
{
    constexpr double kLabelPadding = 4;
    const double share = width / static_cast<double>(ticks.ticks.size() + 1) - 2 * kLabelPadding;
    for (const ChartTick& tick : ticks.ticks)
        if (labelWidth(metrics, tick.label) + 1 > share)
            return false;
    const double span = ticks.max - ticks.min;
    if (span <= 0)
        return true;
    const int gap = metrics.averageCharWidth();
    for (qsizetype i = 1; i < ticks.ticks.size(); ++i) {
        const ChartTick& left = ticks.ticks.at(i - 1);
        const ChartTick& right = ticks.ticks.at(i);
        const double apart = (right.value - left.value) / span * width;
        if (apart < (labelWidth(metrics, left.label) + labelWidth(metrics, right.label)) / 2.0 + gap)
            return false;
    }
    return true;
}

// The games of every level drawn as one item: a hundred thousand points as
// the chart's own scatter markers would be as many scene items, which takes
// seconds to open.
class GamePoints : public QGraphicsObject {
public:
    struct Level {
        QColor colour;
        QList<QPointF> games;
    };

    GamePoints(QChart* chart, QValueAxis* dates, QValueAxis* scores, QList<Level> levels)
        : QGraphicsObject(chart), chart_(chart), dates_(dates), scores_(scores), levels_(std::move(levels))
    {
        setObjectName(QStringLiteral("pontok"));
        qsizetype count = 0;
        for (const Level& level : levels_)
            count += level.games.size();
        setProperty("pointCount", static_cast<qlonglong>(count));
        // Few points are drawn round and smooth, many as small squares.
        radius_ = count > 2000 ? 2.0 : 4.0;
        smooth_ = count <= 2000;
        setZValue(10);
        connect(chart, &QChart::plotAreaChanged, this, [this] {
            prepareGeometryChange();
            update();
        });
    }

    QRectF boundingRect() const override { return chart_->plotArea().adjusted(-radius_, -radius_, radius_, radius_); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF area = chart_->plotArea();
        const double x0 = dates_->min();
        const double x1 = dates_->max();
        const double y0 = scores_->min(), y1 = scores_->max();
        if (x1 <= x0 || y1 <= y0 || area.isEmpty())
            return;
        const double sx = area.width() / (x1 - x0), sy = area.height() / (y1 - y0);
        painter->setRenderHint(QPainter::Antialiasing, smooth_);
        QList<QRectF> marks;
        for (const Level& level : levels_) {
            marks.clear();
            marks.reserve(level.games.size());
            for (const QPointF& g : level.games) {
                const double x = area.left() + (g.x() - x0) * sx;
                const double y = area.bottom() - (g.y() - y0) * sy;
                marks.append(QRectF(x - radius_, y - radius_, 2 * radius_, 2 * radius_));
            }
            painter->setPen(QPen(level.colour.darker(140), smooth_ ? 1.0 : 0.0));
            painter->setBrush(level.colour);
            if (!smooth_) {
                painter->drawRects(marks.constData(), static_cast<int>(marks.size()));
                continue;
            }
            for (const QRectF& mark : marks)
                painter->drawEllipse(mark);
        }
    }

private:
    QChart* chart_;
    QValueAxis* dates_;
    QValueAxis* scores_;
    QList<Level> levels_;
    double radius_ = 4.0;
    bool smooth_ = true;
};

} // namespace

TfrmChart::TfrmChart(const ChartData& data, const QString& saveFolder, QWidget* parent)
    : QDialog(parent), saveFolder_(saveFolder)
{
    setObjectName(QStringLiteral("frmChart"));
    setWindowTitle(QStringLiteral("Grafikon"));
    setWindowFlags((windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) &
                   ~Qt::WindowContextHelpButtonHint);
    setLocale(data.locale);
    resize(760, 480);

    auto* layout = new QVBoxLayout(this);
    view_ = buildChart(data);
    layout->addWidget(view_, 1);
    // The same facts in words, reached by Tab: for a screen reader, and for
    // whoever does not tell the levels' colours apart.
    if (!data.text.isEmpty()) {
        auto* text = new QPlainTextEdit(data.text.join(QLatin1Char('\n')), this);
        text->setObjectName(QStringLiteral("eSzoveg"));
        text->setReadOnly(true);
        text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        text->setTabChangesFocus(true);
        text->setFocusPolicy(Qt::StrongFocus);
        text->setAccessibleName(QStringLiteral("A grafikon szövegesen"));
        text_ = text;
        fitTextHeight();
        text->viewport()->installEventFilter(this);
        layout->addWidget(text);
    }

    auto* buttons = new QHBoxLayout;
    btKep_ = new QPushButton(QStringLiteral("Mentés képként"), this);
    btKep_->setObjectName(QStringLiteral("btKep"));
    // Enter on the focused button saves; elsewhere it closes.
    btKep_->setAutoDefault(true);
    btKep_->setToolTip(QStringLiteral("A grafikon mentése PNG képfájlba."));
    btKep_->setAccessibleName(btKep_->text());
    btKep_->setAccessibleDescription(btKep_->toolTip());
    btKep_->setEnabled(data.gameCount > 0);
    connect(btKep_, &QPushButton::clicked, this, &TfrmChart::btKepClick);
    auto* close = new QPushButton(QStringLiteral("Bezárás"), this);
    close->setObjectName(QStringLiteral("btBezar"));
    close->setDefault(true);
    close->setAccessibleName(close->text());
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(btKep_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

QWidget* TfrmChart::buildChart(const ChartData& data)
{
    if (data.gameCount == 0) {
        auto* sentence = new QLabel(QString::fromUtf8(kEmptyText), this);
        sentence->setObjectName(QStringLiteral("lUres"));
        sentence->setAlignment(Qt::AlignCenter);
        sentence->setWordWrap(true);
        sentence->setAccessibleName(sentence->text());
        return sentence;
    }
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Pontszámok a játékok dátuma szerint (vonal: az addigi legjobb)"));
    chart->setLocale(data.locale);
    chart->legend()->setAlignment(Qt::AlignBottom);

    QCategoryAxis* dates = tickedAxis(data.dates, data.dateTitle);
    QCategoryAxis* scores = tickedAxis(data.scores, data.scoreTitle);
    dateChoices_ = QList<ChartAxis>{data.dates} + data.sparserDates;
    // A date label stands centred on its tick: the last one needs room
    // beyond the plot for its right half, whichever ticks are shown.
    const QFontMetrics metrics(dates->labelsFont());
    int halfLabel = 0;
    for (const ChartAxis& choice : dateChoices_)
        for (const ChartTick& tick : choice.ticks)
            halfLabel = std::max(halfLabel, labelWidth(metrics, tick.label) / 2);
    QMargins margins = chart->margins();
    margins.setRight(std::max(margins.right(), halfLabel + 4));
    chart->setMargins(margins);
    chart->addAxis(dates, Qt::AlignBottom);
    chart->addAxis(scores, Qt::AlignLeft);

    QList<GamePoints::Level> points;
    for (const LevelSeries& level : data.levels) {
        const QColor colour = levelColour(level.level);
        points.append({colour, level.games});
        // The level's entry in the legend; its points are drawn below.
        auto* legend = new QScatterSeries;
        legend->setName(level.name);
        legend->setMarkerSize(9);
        legend->setColor(colour);
        legend->setBorderColor(colour.darker(140));
        auto* best = new QLineSeries;
        best->setName(level.name + QStringLiteral(" – az addigi legjobb"));
        best->setPen(QPen(colour.darker(120), 2));
        best->replace(level.best);
        for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(legend), static_cast<QAbstractSeries*>(best)}) {
            chart->addSeries(series);
            series->attachAxis(dates);
            series->attachAxis(scores);
        }
        // The legend names the levels; the lines share their level's colour.
        for (QLegendMarker* marker : chart->legend()->markers(best))
            marker->setVisible(false);
    }
    new GamePoints(chart, dates, scores, std::move(points));
    // As many date ticks as the plot's width has room for.
    connect(chart, &QChart::plotAreaChanged, dates, [this, dates](const QRectF& area) { fitDateTicks(*dates, area); });

    auto* view = new QChartView(chart, this);
    view->setObjectName(QStringLiteral("chartView"));
    view->setRenderHint(QPainter::Antialiasing, true);
    view->setAccessibleName(chart->title());
    return view;
}

void TfrmChart::fitDateTicks(QCategoryAxis& dates, const QRectF& area)
{
    const QFontMetrics metrics(dates.labelsFont());
    qsizetype fitting = dateChoices_.size() - 1;
    for (qsizetype i = 0; i < dateChoices_.size(); ++i) {
        if (labelsHaveRoom(dateChoices_.at(i), metrics, area.width())) {
            fitting = i;
            break;
        }
    }
    if (fitting < 0 || fitting == shownDates_)
        return;
    shownDates_ = fitting;
    setTicks(dates, dateChoices_.at(fitting));
}

void TfrmChart::fitTextHeight()
{
    if (text_ == nullptr)
        return;
    // Tall enough for every line as the field's width wraps it, up to six:
    // more scroll.
    constexpr int kMostLines = 6;
    const QFontMetrics metrics = text_->fontMetrics();
    const int margin = static_cast<int>(std::ceil(text_->document()->documentMargin()));
    const int width = std::max(1, text_->viewport()->width() - 2 * margin);
    int lines = 0;
    for (const QString& line : text_->toPlainText().split(QLatin1Char('\n')))
        lines += std::max(1, metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, line).height() /
                                 metrics.lineSpacing());
    const int shown = std::min(lines, kMostLines);
    // Two pixels more than the lines, so the last one is not taken for cut.
    text_->setFixedHeight(metrics.lineSpacing() * shown + 2 * margin + 2 * text_->frameWidth() + 2);
}

bool TfrmChart::eventFilter(QObject* watched, QEvent* event)
{
    // A new width wraps the text anew; the field's inside has it by now.
    if (text_ != nullptr && watched == text_->viewport() && event->type() == QEvent::Resize)
        fitTextHeight();
    return QDialog::eventFilter(watched, event);
}

void TfrmChart::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        fitToScreen(*this);
}

void TfrmChart::btKepClick()
{
    const QString proposed = QDir(saveFolder_).filePath(QStringLiteral("Mirelda.png"));
    // Qt's own dialog opens larger than a small desktop.
    FittedWhenShown<QFileDialog> dialog(this, QStringLiteral("Mentés képként"), proposed,
                                        QStringLiteral("PNG kép (*.png)"));
    dialog.setObjectName(QStringLiteral("dlgKep"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(proposed);
    // The word of every other window of the program, not Qt's "Mégse".
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Mégsem"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty())
        return;
    saveAs(path);
}

bool TfrmChart::saveAs(const QString& path)
{
    const QString what = QStringLiteral("A grafikon nem menthető.");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!view_->grab().save(&buffer, "PNG")) {
        showError(this, what + QLatin1Char('\n') + QDir::toNativeSeparators(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        showError(this, what + QLatin1Char('\n') + QDir::toNativeSeparators(path) + QLatin1Char('\n') + reason);
        return false;
    }
    return true;
}

} // namespace mirelda

extern "C" Q_DECL_EXPORT QDialog* mireldaCreateChartWindow(const mirelda::ChartData& data, const QString& saveFolder,
                                                           QWidget* parent)
{
    return new mirelda::TfrmChart(data, saveFolder, parent);
}
