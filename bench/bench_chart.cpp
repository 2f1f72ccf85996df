// SPDX-License-Identifier: GPL-3.0-or-later
// Times the score chart of 100 000 listed games from the rows to its first painted frame, beside a
// plain widget painting the same points.
#include "bench/bench_common.h"
#include "ui/results/chart_loader.h"
#include "ui/results/chart_series.h"

#include <QApplication>
#include <QChartView>
#include <QDialog>
#include <QLocale>
#include <QPainter>
#include <QStandardPaths>

#include <cstdio>
#include <memory>
#include <random>

using namespace mirelda;

namespace {

constexpr int kGames = 100'000;
constexpr int kRepetitions = 5;

// Games every few minutes over some years, every level, scores spread wide.
QVector<ResultRecord> makeGames()
{
    // The seed is fixed, so every run of the same build times the same games.
    std::mt19937 random(19991231);
    std::uniform_int_distribution<int> level(0, 5);
    std::uniform_int_distribution<int> score(-5'000, 195'000);
    QVector<ResultRecord> games;
    games.reserve(kGames);
    const QDateTime start(QDate(2003, 1, 1), QTime(8, 0));
    for (int i = 0; i < kGames; ++i) {
        GameHeader header;
        header.Szint = level(random);
        games.append(makeResultRecord(QStringLiteral("Anna Kiss"), start.addSecs(static_cast<qint64>(i) * 977),
                                      score(random), QStringLiteral("  0:10:00"), header));
    }
    return games;
}

// Shows the widget and waits, handling events, until target has painted.
class PaintWatch : public QObject {
public:
    // Returning false lets the event go on to the widget. The flag is set just before the widget
    // paints, but both happen within one processEvents() call, so showAndPaint() sees it only
    // after the painting.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
    bool painted = false;
};

void showAndPaint(QWidget& window, QWidget& target)
{
    PaintWatch watch;
    // Installed before show(), so the first paint cannot be missed. The loop below ends only on a
    // paint, so target must be the window itself or a visible part of it.
    target.installEventFilter(&watch);
    window.resize(760, 480);
    window.show();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    target.removeEventFilter(&watch);
}

class PointsWidget : public QWidget {
public:
    // Keeps only a reference, so the list must outlive the widget.
    explicit PointsWidget(const QList<QPointF>& points) : points_(points) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Needs a non-empty list with differing x and differing y values, as the marks are divided
        // by both ranges. Finding the ranges at each paint is part of the floor's cost.
        double x0 = points_.front().x(), x1 = x0, y0 = points_.front().y(), y1 = y0;
        for (const QPointF& p : points_) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        QList<QRectF> marks;
        marks.reserve(points_.size());
        // Scales x to the width and flips y, since widget coordinates grow downwards; taking off 2
        // centres the 4 x 4 square. A point midway in x on a width of 760 lands at 380 and is
        // drawn from 378.
        for (const QPointF& p : points_)
            marks.append(QRectF((p.x() - x0) / (x1 - x0) * width() - 2,
                                height() - (p.y() - y0) / (y1 - y0) * height() - 2, 4, 4));
        QPainter painter(this);
        painter.setBrush(Qt::blue);
        painter.drawRects(marks.constData(), static_cast<int>(marks.size()));
    }

private:
    const QList<QPointF>& points_;
};

// A chart view is a scroll area, so the paint events for its contents go to the viewport, and that
// is the widget to watch. Gives null when the window holds no chart view.
QWidget* viewportOf(QWidget& window)
{
    auto* view = window.findChild<QChartView*>();
    return view ? view->viewport() : nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before QApplication, which picks its platform when constructed; a value already in
    // the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));

    const QVector<ResultRecord> games = makeGames();
    std::vector<int> rows(static_cast<std::size_t>(kGames));
    for (int i = 0; i < kGames; ++i)
        rows[static_cast<std::size_t>(i)] = i;
    // The module is loaded once before timing, as the first opening does.
    if (!makeChartWindow({}, {}, nullptr, QStringLiteral(MIRELDA_BIN_DIR)).window) {
        std::fprintf(stderr, "the chart module was not found in %s\n", MIRELDA_BIN_DIR);
        return 1;
    }

    // The floor: a plain widget of the same size painting the same points
    // as small squares, the least any window showing them has to do.
    QList<QPointF> allPoints;
    // Gathered outside the timing, so the floor covers only making, showing, painting and
    // destroying the widget.
    for (const LevelSeries& s : buildChartSeries(games, rows).levels)
        allPoints += s.games;
    const double floor = bench::timeMedianMs(kRepetitions, {}, [&] {
        PointsWidget plain(allPoints);
        showAndPaint(plain, plain);
    });

    double longest = 0;
    const double figure = bench::timeMedianMs(kRepetitions, {}, [&] {
        // A second timer is needed because timeMedianMs() gives back only the median. It is read
        // before chart and data are destroyed, which the median does include.
        QElapsedTimer timer;
        timer.start();
        const ChartData data = buildChartSeries(games, rows);
        ChartWindow chart = makeChartWindow(data, {}, nullptr, QStringLiteral(MIRELDA_BIN_DIR));
        if (QWidget* target = chart.window ? viewportOf(*chart.window) : nullptr)
            showAndPaint(*chart.window, *target);
        longest = std::max(longest, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    });
    std::printf("# score chart, %d games over 6 levels, median of %d runs, offscreen\n", kGames, kRepetitions);
    bench::printFigure("chart window from the listed rows to its first paint", figure, floor, "ms");
    std::printf("slowest opening: %.2f ms (goal: within 1000 ms)\n", longest);
    // The exit status goes by the median, not by the slowest opening; exactly 1000 ms still
    // passes.
    return figure <= 1000 ? 0 : 1;
}
