// SPDX-License-Identifier: GPL-3.0-or-later
// The score chart: series built from a small results file through the list's filter, round ticks
// labelled once each in the list's own locale, and the window opened from the results window's
// "Grafikon" button, saved as a picture and closed again.
#include "files/delphi_date.h"
#include "ui/results/chart_axes.h"
#include "ui/results/chart_loader.h"
#include "tests/support/form_controls.h"
#include "ui/results/chart_series.h"
#include "ui/results/fResults.h"
#include "ui/results/results_model.h"
#include "tests/support/results_fixture.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLegendMarker>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QFileDialog>
#include <QGraphicsObject>
#include <QLineSeries>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

// The moment is in the system's local time, so its distance from the epoch depends on the zone of
// the run. Expected values and records both go through this helper or the same local constructor,
// which keeps them comparable in whatever zone that is.
QDateTime at(int day, int hour)
{
    return {QDate(2004, 3, day), QTime(hour, 0)};
}

// The chart's horizontal coordinate: milliseconds since the epoch, as a double. Moments of these
// years are around 1e12, far below 2^53, so the conversion is exact and later checks may compare
// such values for equality.
double ms(const QDateTime& t)
{
    return static_cast<double>(t.toMSecsSinceEpoch());
}

// Haladó games on 5, 6 and 7 March, one Profi game, and a Haladó game of
// its own scoring that beats them all.
QList<HandRecord> sampleGames()
{
    // The Profi game of the 4th is the earliest but stands third, so the order of the records is
    // not the order of the dates. That game decides the chart's first moment when its level is
    // listed; without it the chart starts on the 5th.
    return {HandRecord().level(2).score(640).at(at(5, 10)), HandRecord().level(2).score(500).at(at(6, 11)),
            HandRecord().level(3).score(300).at(at(4, 9)), HandRecord().level(2).score(900).at(at(7, 12)),
            HandRecord().level(2).score(1000).at(at(8, 13)).ownScoring()};
}

// A results window over its own temporary folder. The order of the members matters: folder is made
// from dir, flow from folder and win from flow, and destruction runs backwards, so the window goes
// before the flow it refers to and the directory is removed last.
struct Bed {
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    FlowBed flow{folder};
    std::unique_ptr<TfrmResults> win;

    // The results file is written and the live level put in the header before the window is built,
    // so the window finds both at whatever point it reads them. The default level, 2, is the
    // Haladó of the sample games.
    explicit Bed(const QList<HandRecord>& games, int liveLevel = 2)
    {
        writeResultsFile(folder, games);
        flow.flow.header().Szint = liveLevel;
        win = std::make_unique<TfrmResults>(flow.flow);
        win->show();
        // Handles the events posted by show(), so a test starts from a window that has settled.
        QCoreApplication::processEvents();
    }
    // The choice is a button's id in the level group: with the sample games 2 lists Haladó, 5
    // lists nothing and 6 lists both levels. defaultOnly drops the game of its own scoring, the
    // 1000 of 8 March. setChecked sends toggled and not clicked, so the window has to follow the
    // former.
    void narrow(int choice, bool defaultOnly)
    {
        child<QButtonGroup>(win, "rgListaItems")->button(choice)->setChecked(true);
        child<QCheckBox>(win, "cbCsak")->setChecked(defaultOnly);
    }
    // Translates each visible row into the index of its record in the source model. The result
    // keeps the list's order, which decides between games of the same date when the series are
    // built.
    std::vector<int> listed() const
    {
        std::vector<int> rows;
        for (int r = 0; r < child<ResultsProxy>(win, "dsJatek")->rowCount(); ++r)
            rows.push_back(child<ResultsProxy>(win, "dsJatek")->recordIndex(r));
        return rows;
    }
    // Builds the series straight from the model's records and the rows listed at this moment,
    // without opening the chart window. Tests use it to check the data alone, or as the
    // expectation for what the window shows.
    ChartData chart() const { return buildChartSeries(child<ResultsModel>(win, "mJatek")->records(), listed()); }
};

// Turns moments and scores into chart points in the order given. Nothing is sorted here, so an
// expected series has to be written in the order the chart should hold it.
QList<QPointF> points(std::initializer_list<std::pair<QDateTime, double>> list)
{
    QList<QPointF> out;
    for (const auto& [when, score] : list)
        out.append({ms(when), score});
    return out;
}

// Clicks "Grafikon" and hands the chart window to inspect before closing it.
void withChart(TfrmResults& win, const std::function<void(QDialog*)>& inspect)
{
    // A QPointer turns null when its object is destroyed, which is how the last check below tells
    // a window that was deleted from one that was merely hidden.
    QPointer<QDialog> seen;
    bool shown = false;
    // Armed before the click, because the click opens the modal window and the checks after it
    // expect the handler to have run already.
    whenModal<QDialog>([&seen, &shown, &inspect](QDialog* chart) {
        seen = chart;
        shown = chart->objectName() == QStringLiteral("frmChart");
        // A QVERIFY that fails inside inspect returns from that lambda alone, so accept() below
        // still closes the window and the click can return.
        inspect(chart);
        chart->accept();
    });
    child<QPushButton>(win, "btGrafikon")->click();
    QVERIFY(shown);
    QVERIFY(seen.isNull()); // closed and gone
}

// Names come in the order of the legend's markers. Hidden markers are skipped, so a series that
// keeps its marker out of the legend adds no name here.
QStringList legendNames(QChart* chart)
{
    QStringList names;
    for (QLegendMarker* marker : chart->legend()->markers())
        if (marker->isVisible())
            names << marker->label();
    return names;
}

// What an axis must be whatever its range: ticks rising inside it, no two
// labels alike, and the values it was fitted to inside it.
void checkAxis(const ChartAxis& axis, double low, double high)
{
    // An axis without ticks would pass the loop below without a single check, hence this test
    // first.
    QVERIFY(!axis.ticks.isEmpty());
    QVERIFY2(axis.min <= low && axis.max >= high, qPrintable(QStringLiteral("%1..%2").arg(axis.min).arg(axis.max)));
    QSet<QString> labels;
    // Starting from minus infinity lets the first tick pass the rising check whatever its value,
    // large negative scores included.
    double previous = -std::numeric_limits<double>::infinity();
    for (const ChartTick& tick : axis.ticks) {
        QVERIFY2(!labels.contains(tick.label), qPrintable(tick.label));
        labels.insert(tick.label);
        QVERIFY(tick.value > previous);
        QVERIFY(tick.value >= axis.min && tick.value <= axis.max);
        previous = tick.value;
    }
}

// Labels in the order of the ticks, so they can be compared directly with the categories of the
// axis on screen.
QStringList labelsOf(const ChartAxis& axis)
{
    QStringList labels;
    for (const ChartTick& tick : axis.ticks)
        labels << tick.label;
    return labels;
}

// Null stands for several cases: no axis in this direction, more than one, or one that is not a
// category axis. A test that gets a pointer back therefore also knows that the axis is the single
// one there.
QCategoryAxis* shownAxis(QChart* chart, Qt::Orientation orientation)
{
    const QList<QAbstractAxis*> axes = chart->axes(orientation);
    return axes.size() == 1 ? qobject_cast<QCategoryAxis*>(axes.front()) : nullptr;
}

} // namespace

// Some tests call the chart's functions directly with scores, moments or records, others open the
// window through withChart and compare what it shows with that data. Qt Test runs the private
// slots in the order of declaration, initTestCase first, and runs a test once for each row of the
// function of the same name ending in _data.
class TestChart : public QObject {
    Q_OBJECT

private slots:
    // Test mode moves the standard paths to a separate place, so a run does not touch the user's
    // own settings. The zone check relies on 5 March being winter time in Budapest, one hour or
    // 3600 seconds ahead of UTC.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A run named for a zone must be in it: without the zone's data the
        // system falls back to UTC without a word.
        if (qEnvironmentVariable("TZ") == QLatin1String("Europe/Budapest"))
            QCOMPARE(at(5, 10).offsetFromUtc(), 3600);
    }

    // Each row sets the filter and gives the level names expected, in order, then the points of
    // Haladó: its games and its running best.
    void seriesFollowTheFilter_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("defaultOnly");
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<QList<QPointF>>("haladoGames");
        QTest::addColumn<QList<QPointF>>("haladoBest");
        const QList<QPointF> threeGames = points({{at(5, 10), 640}, {at(6, 11), 500}, {at(7, 12), 900}});
        // The running best is drawn as steps. The first game gives one point, 640; the 500 of the
        // 6th beats nothing and adds none; the 900 of the 7th adds two at the same moment, the old
        // best 640 and then 900, which makes the line rise upright.
        const QList<QPointF> threeBest = points({{at(5, 10), 640}, {at(7, 12), 640}, {at(7, 12), 900}});
        QTest::newRow("Haladó, default scoring")
            << 2 << true << QStringList{QStringLiteral("Haladó")} << threeGames << threeBest;
        // Without the scoring filter the 1000 of the 8th joins Haladó, and the best line gets
        // another step: 900 and then 1000 at that moment.
        QTest::newRow("every game") << 6 << false << QStringList{QStringLiteral("Haladó"), QStringLiteral("Profi")}
                                    << (threeGames + points({{at(8, 13), 1000}}))
                                    << (threeBest + points({{at(8, 13), 900}, {at(8, 13), 1000}}));
        // The filter on scoring works apart from the one on level: Profi is listed here, yet the
        // 1000 is still left out, so Haladó keeps the same points as in the first row.
        QTest::newRow("every level, default scoring")
            << 6 << true << QStringList{QStringLiteral("Haladó"), QStringLiteral("Profi")} << threeGames << threeBest;
        // A level without games gives no series at all, rather than one with a name and no points.
        QTest::newRow("no game at Mester (16)") << 5 << false << QStringList{} << QList<QPointF>{} << QList<QPointF>{};
    }
    void seriesFollowTheFilter()
    {
        QFETCH(int, choice);
        QFETCH(bool, defaultOnly);
        QFETCH(QStringList, levels);
        QFETCH(QList<QPointF>, haladoGames);
        QFETCH(QList<QPointF>, haladoBest);
        Bed bed(sampleGames());
        bed.narrow(choice, defaultOnly);
        const ChartData data = bed.chart();
        QStringList names;
        for (const LevelSeries& s : data.levels)
            names << s.name;
        // The series follow the levels and not the dates: Haladó comes before Profi although the
        // Profi game of the 4th is the oldest.
        QCOMPARE(names, levels);
        // Games of all levels are counted together, so with every game listed this is 5: four of
        // Haladó and one of Profi.
        QCOMPARE(data.gameCount, int(bed.listed().size()));
        // The checks below read the first series, which does not exist when no level is expected.
        if (levels.isEmpty())
            return;
        QCOMPARE(data.levels.front().level, 2);
        QCOMPARE(data.levels.front().games, haladoGames);
        QCOMPARE(data.levels.front().best, haladoBest);
        // The start is the earliest game over all the series, not over the first one: 4 March at 9
        // when Profi is listed too, otherwise 5 March at 10.
        QCOMPARE(data.firstMs, levels.size() > 1 ? ms(at(4, 9)) : ms(at(5, 10)));
    }

    void sameDatesKeepTheListOrderAndStrayRowsArePassedOver()
    {
        // Three games at one and the same moment, so their dates cannot put them in order and only
        // the list of rows can. The default header gives them all the same level, hence a single
        // series.
        QVector<ResultRecord> records;
        for (const int score : {10, 30, 20})
            records.append(
                makeResultRecord(QStringLiteral("Anna"), at(5, 10), score, QStringLiteral("0:01:00"), GameHeader{}));
        // Rows 2, 0 and 1 pick the scores 20, 10 and 30. There are three records, so 7 and -1
        // point outside them: they must be neither read nor counted, and the count stays 3.
        const ChartData data = buildChartSeries(records, {2, 0, 1, 7, -1});
        QCOMPARE(data.gameCount, 3);
        QCOMPARE(data.levels.size(), 1);
        const double t = ms(at(5, 10));
        QCOMPARE(data.levels.front().games, (QList<QPointF>{{t, 20}, {t, 10}, {t, 30}}));
        // The best line starts at 20, the 10 changes nothing, and the 30 adds the old best and the
        // new one. The order of the rows shows in the result: taken as 10, 30, 20 the line would
        // start at 10.
        QCOMPARE(data.levels.front().best, (QList<QPointF>{{t, 20}, {t, 20}, {t, 30}}));
        // The lowest score is taken from the games and not from the best line, which never goes
        // down to 10 here.
        QCOMPARE(data.minScore, 10.0);
        QCOMPARE(data.maxScore, 30.0);
    }

    void scoreTicksRoundAndOnce_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QList<double>>("ticks"); // empty: only the general rules
        // A single score has no range to divide, so its own value becomes the one tick, whether or
        // not it is a round number.
        QTest::newRow("one game") << 890.0 << 890.0 << QList<double>{890};
        QTest::newRow("one negative game") << -680.0 << -680.0 << QList<double>{-680};
        QTest::newRow("narrow") << -681.0 << -679.0 << QList<double>{-681, -680, -679};
        QTest::newRow("two neighbours") << 888.0 << 889.0 << QList<double>{888, 889};
        // A step of 1 would put 13 ticks between 885 and 897, more than the six allowed; a step of
        // 2 gives exactly six, from 886 to 896.
        QTest::newRow("a dozen points") << 885.0 << 897.0 << QList<double>{886, 888, 890, 892, 894, 896};
        QTest::newRow("hundreds") << 120.0 << 1135.0 << QList<double>{200, 400, 600, 800, 1000};
        QTest::newRow("zero to sixty") << 0.0 << 60.0 << QList<double>{0, 20, 40, 60};
        // The tick at -5000 lies below the lowest score, so the axis must reach down past the
        // games to hold it. At the upper end it stops short of 15000.
        QTest::newRow("across zero") << -4'321.0 << 12'345.0 << QList<double>{-5000, 0, 5000, 10000};
        // The range spans 4,294,967,295, more than a 32-bit integer can hold, so the step must not
        // be worked out in one. The empty list leaves this row to the general rules.
        QTest::newRow("the whole score range") << double(std::numeric_limits<std::int32_t>::min())
                                               << double(std::numeric_limits<std::int32_t>::max()) << QList<double>{};
    }
    void scoreTicksRoundAndOnce()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QList<double>, ticks);
        const ChartAxis axis = scoreAxis(low, high, QLocale());
        checkAxis(axis, low, high);
        QList<double> values;
        for (const ChartTick& tick : axis.ticks) {
            values << tick.value;
            // Ticks are whole numbers because scores are. The label check on the next line casts
            // the value to an integer, which would drop a fraction unnoticed if this check did not
            // come first.
            QCOMPARE(tick.value, std::round(tick.value));
            QCOMPARE(tick.label, QLocale().toString(static_cast<qint64>(tick.value)));
        }
        // The upper limit that drives the choice of step: as the range grows the step must grow
        // too, so the labels stay few.
        QVERIFY(values.size() <= 6);
        // The games clear of the edges.
        QVERIFY(axis.min < low && axis.max > high);
        if (!ticks.isEmpty())
            QCOMPARE(values, ticks);
        // A lone tick has no neighbour to measure a step from.
        if (values.size() < 2)
            return;
        // One step, 1, 2 or 5 times a power of ten.
        const double step = values.at(1) - values.at(0);
        // Dividing by ten until one digit is left gives the leading figure: a step of 5000 becomes
        // 500, 50 and then 5. Steps are at least 1, since the ticks are whole and rising, so
        // nothing has to be scaled upwards.
        double mantissa = step;
        while (mantissa >= 10)
            mantissa /= 10;
        QVERIFY2(mantissa == 1 || mantissa == 2 || mantissa == 5, qPrintable(QString::number(step)));
        // The same step throughout; the check above looked at the first pair alone.
        for (qsizetype i = 1; i < values.size(); ++i)
            QCOMPARE(values.at(i) - values.at(i - 1), step);
    }

    // The spans run from a single moment to a century, so that each range of units gets its turn,
    // from seconds to years. leastTicks is 1 for the single moment, where nothing else can be
    // marked, and 2 elsewhere, since one tick would not show a scale.
    void timeTicksRoundAndOnce_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<int>("leastTicks");
        // A moment on no round minute or hour, so ticks counted from the first game instead of
        // from the clock would show up in the checks of seconds below.
        const QDateTime start(QDate(2004, 3, 5), QTime(14, 3, 22));
        QTest::newRow("one game") << start << start << 1;
        QTest::newRow("ten seconds") << start << start.addSecs(10) << 2;
        QTest::newRow("a second") << start << start.addSecs(1) << 2;
        QTest::newRow("a minute and a half") << start << start.addSecs(90) << 2;
        QTest::newRow("a quarter of an hour") << start << start.addSecs(15 * 60) << 2;
        QTest::newRow("an evening") << start << start.addSecs(7 * 3600) << 2;
        QTest::newRow("a night into the next day")
            << QDateTime(QDate(2004, 12, 31), QTime(21, 0)) << QDateTime(QDate(2005, 1, 1), QTime(2, 30)) << 2;
        QTest::newRow("four days") << start << start.addDays(4) << 2;
        QTest::newRow("three weeks") << start << start.addDays(21) << 2;
        QTest::newRow("a spring") << start << start.addMonths(3) << 2;
        QTest::newRow("two years") << start << start.addYears(2) << 2;
        QTest::newRow("a century") << start << start.addYears(100) << 2;
    }
    void timeTicksRoundAndOnce()
    {
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        QFETCH(int, leastTicks);
        const double from = ms(first), to = ms(last);
        const ChartAxis axis = timeAxis(from, to, QLocale());
        checkAxis(axis, from, to);
        // At most five ticks, one fewer than for scores.
        QVERIFY(axis.ticks.size() >= leastTicks && axis.ticks.size() <= 5);
        if (from == to) {
            // One game: its own moment, the only tick, named as the list
            // names it, the clock on a line of its own.
            QCOMPARE(axis.ticks.front().value, from);
            QCOMPARE(
                axis.ticks.front().label,
                listDateText(toDelphiDate(first), QLocale()).replace(QStringLiteral(", "), QStringLiteral("<br>")));
            return;
        }
        // Fitted to the games: a small margin on each side, so even a few
        // seconds' games fill most of the axis.
        const double margin = std::max((to - from) * 0.03, 1'000.0);
        // Three hundredths of the span, but at least a second. Ten seconds would give 300 ms, so
        // the second applies and the axis is 12 seconds long; a minute and a half gives 2.7
        // seconds on each side.
        QCOMPARE(axis.min, from - margin);
        QCOMPARE(axis.max, to + margin);
        // The tightest row is the one-second span: with a second of margin on both sides the games
        // fill a third of the axis, just above this limit.
        QVERIFY((to - from) / (axis.max - axis.min) >= 0.3);
        // Ticks a round step apart: whole seconds dividing a minute for a
        // short span, whole minutes for a longer one.
        const bool seconds = to - from < 5 * 60'000.0;
        const QList<int> secondSteps{1, 2, 5, 10, 15, 30};
        for (qsizetype i = 0; i < axis.ticks.size(); ++i) {
            // Converted back to local time, because round ticks are meant on the clock the player
            // reads and not in UTC.
            const QDateTime when = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(axis.ticks.at(i).value));
            QCOMPARE(when.time().msec(), 0);
            if (!seconds)
                QCOMPARE(when.time().second(), 0);
            // A step takes two ticks to measure, so the first one is passed over here.
            if (seconds && i > 0) {
                const double apart = axis.ticks.at(i).value - axis.ticks.at(i - 1).value;
                // The remainder is checked as well, since the cast to int would turn a step of
                // 1500 ms into an accepted 1 second.
                QVERIFY2(secondSteps.contains(static_cast<int>(apart / 1000)) && std::fmod(apart, 1000) == 0,
                         qPrintable(QString::number(apart)));
                // Even spacing is not enough: the ticks must fall on multiples of their step
                // within the minute. With a step of 5 seconds :20, :25 and :30 are right, while
                // :22 and :27 are not.
                QCOMPARE(when.time().second() % static_cast<int>(apart / 1000), 0);
            }
        }
    }

    // A label names its tick's own unit; the day or year that holds it
    // stands under the first tick and under each that enters a new one.
    void timeLabelsNameTheLargerUnitWhereItChanges_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QStringList>("labels"); // under the C locale
        // The margin is a second here, so the axis starts at 14:03:20, a second before the first
        // game, and the tick there is kept. The day stands under that first tick alone, since the
        // others fall on the same day.
        QTest::newRow("seconds") << QDateTime(QDate(2004, 3, 5), QTime(14, 3, 21))
                                 << QDateTime(QDate(2004, 3, 5), QTime(14, 3, 31))
                                 << QStringList{"14:03:20<br>March 05", "14:03:25", "14:03:30"};
        // The first tick names 31 December and midnight names 1 January because the day has
        // changed; 02:00 is still the same day and carries just the time.
        QTest::newRow("a night") << QDateTime(QDate(2004, 12, 31), QTime(21, 0))
                                 << QDateTime(QDate(2005, 1, 1), QTime(2, 30))
                                 << QStringList{"22:00<br>December 31", "00:00<br>January 01", "02:00"};
        // The margin is about three days, so 1 November stays off the axis and December is the
        // first tick. January gets its year because it opens a new one, February does not.
        QTest::newRow("a spring") << QDateTime(QDate(2004, 11, 10), QTime(10, 0))
                                  << QDateTime(QDate(2005, 2, 20), QTime(10, 0))
                                  << QStringList{"December<br>2004", "January<br>2005", "February"};
    }
    void timeLabelsNameTheLargerUnitWhereItChanges()
    {
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        QFETCH(QStringList, labels);
        // The fixed C locale keeps the expected names and the order of their parts independent of
        // the locale the tests run in.
        QCOMPARE(labelsOf(timeAxis(ms(first), ms(last), QLocale::c())), labels);
    }

    // The date labels are never cut: at the chart's start size (and, in the
    // scaled run, on a small screen at scale 2) in the three locales the
    // program most often meets, the chart shows as many ticks as have room.
    void dateLabelsWholeInEveryLocale_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        const QDateTime start(QDate(2004, 11, 21), QTime(0, 3, 22));
        QTest::newRow("one game") << start << start;
        QTest::newRow("ten seconds") << start << start.addSecs(10);
        QTest::newRow("an hour") << start << start.addSecs(3600);
        QTest::newRow("a night") << QDateTime(QDate(2004, 9, 29), QTime(21, 0))
                                 << QDateTime(QDate(2004, 9, 30), QTime(4, 0));
        QTest::newRow("a fortnight") << QDateTime(QDate(2004, 9, 20), QTime(9, 0))
                                     << QDateTime(QDate(2004, 10, 4), QTime(9, 0));
        QTest::newRow("autumn") << QDateTime(QDate(2004, 8, 20), QTime(9, 0))
                                << QDateTime(QDate(2004, 12, 20), QTime(9, 0));
        QTest::newRow("years") << start << start.addYears(7);
    }
    void dateLabelsWholeInEveryLocale()
    {
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        // A default-constructed QLocale takes the default of the moment, so this keeps the run's
        // own locale for the end. A check that fails in the lambda leaves only the lambda, so the
        // restoring line is still reached.
        const QLocale before;
        for (const char* name : {"hu_HU", "C", "en_US"}) {
            QLocale::setDefault(QLocale(QLatin1String(name)));
            // Built after the default locale is set, so the window and the chart it opens work in
            // that locale from the start. A new bed is made in each round for that reason.
            Bed bed({HandRecord().level(2).score(500).at(first), HandRecord().level(2).score(900).at(last)});
            bed.narrow(6, false);
            withChart(*bed.win, [&](QDialog* chart) {
                QVERIFY(QTest::qWaitForWindowExposed(chart));
                auto* view = chart->findChild<QChartView*>(QStringLiteral("chartView"));
                QVERIFY(view);
                QCategoryAxis* dates = shownAxis(view->chart(), Qt::Horizontal);
                QVERIFY(dates);
                // The chart lays its axes out from the event loop.
                QTRY_VERIFY2(!dates->labelsTruncated(), qPrintable(QString::fromLatin1(name) + QLatin1Char(' ') +
                                                                   dates->categoriesLabels().join(QLatin1Char('|'))));
                // Stops the labels from fitting merely because most ticks were dropped: two games
                // at different times need at least two, a single moment one.
                QVERIFY2(dates->categoriesLabels().size() >= (first == last ? 1 : 2), name);
            });
        }
        QLocale::setDefault(before);
    }

    // Ticks of a step of days or months fall where a calendar puts them:
    // weeks on Mondays, quarters on the first of January, April, July and
    // October, each at midnight.
    void calendarTicks_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QList<QDate>>("days");
        // 3 March 2004 is a Wednesday. The margin of some 15 hours does not reach back to Monday
        // the 1st, so the 8th is the first tick.
        QTest::newRow("weeks") << QDateTime(QDate(2004, 3, 3), QTime(15, 0))
                               << QDateTime(QDate(2004, 3, 24), QTime(9, 0))
                               << QList<QDate>{QDate(2004, 3, 8), QDate(2004, 3, 15), QDate(2004, 3, 22)};
        // Weeks go on counting by Mondays across the new year: 27 December, 3 January, 10 January.
        // 1 January gets no tick of its own.
        QTest::newRow("weeks over a new year")
            << QDateTime(QDate(2004, 12, 22), QTime(20, 0)) << QDateTime(QDate(2005, 1, 14), QTime(8, 0))
            << QList<QDate>{QDate(2004, 12, 27), QDate(2005, 1, 3), QDate(2005, 1, 10)};
        // The range starts in the middle of a quarter, so the first tick is 1 April, the next
        // quarter to begin, and not 10 February or a date counted from it.
        QTest::newRow("quarters") << QDateTime(QDate(2004, 2, 10), QTime(10, 0))
                                  << QDateTime(QDate(2005, 3, 1), QTime(10, 0))
                                  << QList<QDate>{QDate(2004, 4, 1), QDate(2004, 7, 1), QDate(2004, 10, 1),
                                                  QDate(2005, 1, 1)};
    }
    void calendarTicks()
    {
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        QFETCH(QList<QDate>, days);
        const ChartAxis axis = timeAxis(ms(first), ms(last), QLocale());
        QList<QDate> ticked;
        for (const ChartTick& tick : axis.ticks) {
            const QDateTime when = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(tick.value));
            // Midnight by the local clock. Where summer time begins between two ticks, adding a
            // fixed number of milliseconds would land an hour off, so the steps have to be taken
            // in calendar days and months.
            QCOMPARE(when.time(), QTime(0, 0));
            ticked << when.date();
        }
        QCOMPARE(ticked, days);
    }

    void axesShownAsFitted()
    {
        // The window's axes carry exactly the ticks fitted to the listed games.
        Bed bed({HandRecord().level(2).score(890).at(at(5, 10))});
        // Taken from the same listing the window is about to draw, so the comparisons below set
        // the fitted axes against the axes on screen.
        const ChartData data = bed.chart();
        QCOMPARE(labelsOf(data.scores), QStringList{QStringLiteral("890")});
        withChart(*bed.win, [&data](QDialog* chart) {
            auto* view = chart->findChild<QChartView*>(QStringLiteral("chartView"));
            QVERIFY(view);
            QCategoryAxis* scores = shownAxis(view->chart(), Qt::Vertical);
            QCategoryAxis* dates = shownAxis(view->chart(), Qt::Horizontal);
            QVERIFY(scores && dates);
            QCOMPARE(scores->categoriesLabels(), labelsOf(data.scores));
            QCOMPARE(dates->categoriesLabels(), labelsOf(data.dates));
            // The labels alone would match even if the chart had stretched or cut the axis, so its
            // two ends are compared too.
            QCOMPARE(dates->min(), data.dates.min);
            QCOMPARE(dates->max(), data.dates.max);
            QCOMPARE(legendNames(view->chart()), QStringList{QStringLiteral("Haladó")});
        });
    }

    void monthNamesAgreeWithTheList()
    {
        // Games over a spring: the chart's ticks name the months with the
        // very words of the list's dates, in whatever locale the program runs.
        Bed bed({HandRecord().score(500).at(QDateTime(QDate(2004, 2, 10), QTime(10, 0))),
                 HandRecord().score(600).at(QDateTime(QDate(2004, 3, 5), QTime(10, 0))),
                 HandRecord().score(700).at(QDateTime(QDate(2004, 5, 20), QTime(10, 0)))});
        bed.narrow(6, false);
        // The expected words depend on the default locale: Hungarian month names under a Hungarian
        // one, English names otherwise.
        const bool hungarian = QLocale().language() == QLocale::Hungarian;
        const QString march = hungarian ? QStringLiteral("március") : QStringLiteral("March");
        QStringList listed;
        // Column 1 of the list holds the date text, whose month name the ticks must share.
        for (int row = 0; row < child<ResultsProxy>(bed.win, "dsJatek")->rowCount(); ++row)
            listed << child<ResultsProxy>(bed.win, "dsJatek")->index(row, 1).data().toString();
        const QString sep(localeTimeSeparator(QLocale()));
        // With a colon as separator this is "2004 March 05, 10:00:00" or its Hungarian form. The
        // separator is asked from the locale, since not all of them use a colon.
        QVERIFY2(listed.contains(QStringLiteral("2004 ") + march + QStringLiteral(" 05, 10") + sep +
                                 QStringLiteral("00") + sep + QStringLiteral("00")),
                 qPrintable(listed.join(QLatin1Char('|'))));
        const QStringList ticks = labelsOf(bed.chart().dates);
        const QStringList months{march, hungarian ? QStringLiteral("április") : QStringLiteral("April"),
                                 hungarian ? QStringLiteral("május") : QStringLiteral("May")};
        // The games run from 10 February to 20 May, so the first month to begin inside the axis is
        // March. It carries the year as the first tick; April and May stay in that year and repeat
        // nothing.
        QCOMPARE(ticks, (QStringList{months[0] + QStringLiteral("<br>2004"), months[1], months[2]}));
        withChart(*bed.win, [&](QDialog* chart) {
            auto* view = chart->findChild<QChartView*>(QStringLiteral("chartView"));
            QVERIFY(view);
            QCOMPARE(view->chart()->locale(), child<ResultsModel>(bed.win, "mJatek")->locale());
            QCOMPARE(shownAxis(view->chart(), Qt::Horizontal)->categoriesLabels(), ticks);
        });
    }

    // The chart in words: per level its games, best, latest and the running best.
    void levelsInWords()
    {
        // Noon keeps the moment well inside its day, so the date written out cannot slip to a
        // neighbouring one.
        const auto when = [](int year, int month, int day) {
            return static_cast<double>(QDateTime(QDate(year, month, day), QTime(12, 0)).toMSecsSinceEpoch());
        };
        LevelSeries series;
        series.name = QStringLiteral("Kezdő");
        // The scores tell the three facts apart: the best is the second game, the latest is the
        // last with 640, and only 320 and 1284 ever raised the best, so 900 and 640 are missing
        // from the list of bests.
        series.games = {
            {when(2004, 3, 5), 320}, {when(2004, 4, 1), 1284}, {when(2004, 5, 1), 900}, {when(2005, 1, 2), 640}};
        const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
        // Hungarian groups digits with a no-break space, U+00A0, so an ordinary space in the
        // expected text would not match.
        const QString group(QChar(0x00A0));
        QCOMPARE(describeLevel(series, hungarian), "Kezdő: 4 játék, legjobb 1" + group +
                                                       "284 pont, legutóbbi 640 pont "
                                                       "(2005. 01. 02.); az addigi legjobb: 320 (2004. 03. 05.), 1" +
                                                       group + "284 (2004. 04. 01.).");
        // A negative score must count as a best as well: had the search started from zero, -50
        // would never be reported.
        series.games = {{when(2004, 3, 5), -50}};
        QCOMPARE(describeLevel(series, hungarian),
                 QStringLiteral("Kezdő: 1 játék, legjobb -50 pont, legutóbbi -50 pont "
                                "(2004. 03. 05.); az addigi legjobb: -50 (2004. 03. 05.)."));
        // The scores grouped as the list groups them, in its locale.
        series.games = {{when(2004, 4, 1), 1284}};
        // The C locale writes numbers without grouping, so the same score appears as 1284 in one
        // piece.
        QVERIFY(describeLevel(series, QLocale::c()).contains(QStringLiteral("legjobb 1284 pont")));
    }

    // The chart in words shows every line whole, however the window's width
    // wraps them, without scrolling up to six lines.
    void textUnderTheChartShownWhole()
    {
        Bed bed(sampleGames());
        bed.narrow(6, false);
        withChart(*bed.win, [](QDialog* chart) {
            QVERIFY(QTest::qWaitForWindowExposed(chart));
            auto* text = chart->findChild<QPlainTextEdit*>(QStringLiteral("eSzoveg"));
            QVERIFY(text);
            // A scroll range of zero means that all the text fits. The check waits, because the
            // field takes its height once the window has been laid out.
            QTRY_COMPARE(text->verticalScrollBar()->maximum(), 0);
            // Narrower, the lines wrap more and the field grows with them.
            const int before = text->height();
            chart->resize(chart->width() * 2 / 3, chart->height());
            QTRY_VERIFY(text->height() > before);
            // Up to six lines; more scroll.
            QTRY_VERIFY(text->verticalScrollBar()->maximum() == 0 ||
                        text->height() >= 6 * text->fontMetrics().lineSpacing());
        });
    }

    void buttonBesideTheOthers()
    {
        Bed bed(sampleGames());
        TfrmResults& win = *bed.win;
        QCOMPARE(child<QPushButton>(win, "btSave")->geometry(), QRect(8, 8, 75, 25));
        // Kept to the right edge: 83 is the button's width of 75 and a gap of 8, the same gap
        // btSave has on the left.
        QCOMPARE(child<QPushButton>(win, "btOK")->geometry(),
                 QRect(child<QWidget>(win, "Panel1")->width() - 83, 8, 75, 25));
        QCOMPARE(child<QPushButton>(win, "btGrafikon")->size(), QSize(75, 25));
        QCOMPARE(child<QPushButton>(win, "btGrafikon")->y(), 8);
        // QRect::right() is the last pixel inside: for btSave 8 + 75 - 1 = 82. Starting at 84 or
        // later leaves at least one free pixel between the two buttons.
        QVERIFY(child<QPushButton>(win, "btGrafikon")->x() >=
                child<QPushButton>(win, "btSave")->geometry().right() + 2);
        QCOMPARE(child<QPushButton>(win, "btGrafikon")->accessibleName(), QStringLiteral("Grafikon"));
        QVERIFY(!child<QPushButton>(win, "btGrafikon")->accessibleDescription().isEmpty());
        QVERIFY(!child<QPushButton>(win, "btGrafikon")->toolTip().isEmpty());
        // The order of Tab follows the order on screen, btSave first and the chart's button
        // directly after it.
        QCOMPARE(child<QPushButton>(win, "btSave")->nextInFocusChain(), child<QPushButton>(win, "btGrafikon"));

        // Keyboard focus needs an active window, so this wait comes before setFocus and the key
        // press.
        QVERIFY(QTest::qWaitForWindowActive(win.windowHandle()));
        child<QPushButton>(win, "btGrafikon")->setFocus();
        QTest::keyClick(child<QPushButton>(win, "btGrafikon"), Qt::Key_F1);
        QTextBrowser* browser = nullptr;
        // The help is a top-level window of its own, so it is looked up by name among all of them.
        // Hidden ones are passed over, as an earlier help window may still exist.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("mireldaHelpWindow") && w->isVisible())
                browser = w->findChild<QTextBrowser*>();
        QVERIFY(browser);
        QCOMPARE(browser->source().fragment(), QStringLiteral("70"));
        // Closed here, so the next test that looks for a visible help window does not find this
        // one.
        browser->window()->close();
    }

    // The chart is part of the results: F1 in it opens their topic.
    void f1InTheChartOpensTheResultsTopic()
    {
        Bed bed(sampleGames());
        // Stays empty unless a help window is found, so the comparison at the end also fails when
        // F1 opens nothing.
        QString fragment;
        withChart(*bed.win, [&fragment](QDialog* chart) {
            QTest::keyClick(chart, Qt::Key_F1);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("mireldaHelpWindow") && w->isVisible()) {
                    fragment = w->findChild<QTextBrowser*>()->source().fragment();
                    // The help window is closed while the chart is still open, and withChart then
                    // closes the chart itself.
                    w->close();
                }
        });
        QCOMPARE(fragment, QStringLiteral("70"));
    }

    void chartOpensOverTheListedRowsAndCloses()
    {
        Bed bed(sampleGames());
        bed.narrow(6, false);
        withChart(*bed.win, [](QDialog* chart) {
            QCOMPARE(chart->windowTitle(), QStringLiteral("Grafikon"));
            auto* view = chart->findChild<QChartView*>(QStringLiteral("chartView"));
            QVERIFY(view);
            // The label belongs to the empty chart, so it must be absent when there is something
            // to draw.
            QVERIFY(!chart->findChild<QLabel*>(QStringLiteral("lUres")));
            QCOMPARE(legendNames(view->chart()), (QStringList{QStringLiteral("Haladó"), QStringLiteral("Profi")}));
            // Each game one point, drawn by the chart's point layer.
            QGraphicsObject* games = nullptr;
            // The points are not a chart series but a graphics item of the chart, so they are
            // sought among its child items by name.
            for (QGraphicsItem* item : view->chart()->childItems())
                if (QGraphicsObject* object = item->toGraphicsObject();
                    object && object->objectName() == QStringLiteral("pontok"))
                    games = object;
            QVERIFY(games);
            // All five listed games, own scoring included, in one layer: four of Haladó and one of
            // Profi.
            QCOMPARE(games->property("pointCount").toLongLong(), 5LL);
            int lines = 0;
            for (QAbstractSeries* s : view->chart()->series())
                lines += qobject_cast<QLineSeries*>(s) ? 1 : 0;
            // One line for each of the two levels. The single games are not in this count, because
            // the point layer draws them.
            QCOMPARE(lines, 2);
            // The list's locale, the one the program runs in.
            QCOMPARE(view->chart()->locale(), QLocale());
            // The axes carry the list's titles of the date and the score.
            const QList<QAbstractAxis*> dates = view->chart()->axes(Qt::Horizontal);
            const QList<QAbstractAxis*> scores = view->chart()->axes(Qt::Vertical);
            QCOMPARE(dates.size(), 1);
            QCOMPARE(scores.size(), 1);
            QCOMPARE(dates.front()->titleText(), QStringLiteral("Dátum"));
            QCOMPARE(scores.front()->titleText(), QStringLiteral("Pontszám"));
            // The text alternative, a line per level, reached by Tab.
            auto* words = chart->findChild<QPlainTextEdit*>(QStringLiteral("eSzoveg"));
            QVERIFY(words);
            QVERIFY(words->focusPolicy() & Qt::TabFocus);
            // Without this a text field may keep the Tab key for itself, and a keyboard user could
            // enter the field but not leave it with Tab.
            QVERIFY(words->tabChangesFocus());
            QCOMPARE(words->accessibleName(), QStringLiteral("A grafikon szövegesen"));
            const QStringList told = words->toPlainText().split(QLatin1Char('\n'));
            QCOMPARE(told.size(), 2);
            QVERIFY(told[0].startsWith(QStringLiteral("Haladó: ")));
            QVERIFY(told[1].startsWith(QStringLiteral("Profi: ")));
        });
    }

    void emptyListShowsASentence()
    {
        Bed bed(sampleGames());
        // Choice 5 has no game in the sample, so the list is empty although the results file is
        // not.
        bed.narrow(5, true);
        withChart(*bed.win, [](QDialog* chart) {
            // The sentence takes the place of the chart view, which is not created at all, and
            // with no picture to save the button btKep is disabled.
            QVERIFY(!chart->findChild<QChartView*>());
            auto* sentence = chart->findChild<QLabel*>(QStringLiteral("lUres"));
            QVERIFY(sentence);
            QVERIFY(sentence->text().contains(QStringLiteral("nincs mit ábrázolni")));
            QVERIFY(!chart->findChild<QPushButton*>(QStringLiteral("btKep"))->isEnabled());
        });
    }

    // Set up by hand, because Bed would write a results file. The folder here stays empty, and the
    // window must treat a missing file like an empty list.
    void withoutAResultsFileTheSentenceToo()
    {
        QTemporaryDir dir;
        FlowBed flow(dir.path() + QLatin1Char('/'));
        TfrmResults win(flow.flow);
        win.show();
        withChart(win, [](QDialog* chart) { QVERIFY(chart->findChild<QLabel*>(QStringLiteral("lUres"))); });
    }

    void saveDialogSaysMegsem()
    {
        Bed bed(sampleGames());
        bed.narrow(6, false);
        // These outlive the file dialog: its position and buttons are recorded while it is open,
        // and checked once both windows have closed.
        QString cancel;
        QRect frame, desktop;
        QList<QRect> buttons;
        withChart(*bed.win, [&](QDialog* chart) {
            // A modal dialog inside a modal window: the second handler is armed from within the
            // first, before the click that opens the file dialog.
            whenModal<QFileDialog>([&](QFileDialog* dialog) {
                frame = dialog->frameGeometry();
                desktop = dialog->screen()->availableGeometry();
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    if (button->text() == QStringLiteral("Mégsem"))
                        cancel = button->text();
                    // Brought into screen coordinates, as the desktop's rectangle is, since a
                    // button's own position is relative to its parent.
                    if (button->isVisible())
                        buttons << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
                }
                // Leaves without choosing a name, so no picture is written.
                dialog->reject();
            });
            chart->findChild<QPushButton*>(QStringLiteral("btKep"))->click();
        });
        // Qt's own cancel button, in the program's word.
        QCOMPARE(cancel, QStringLiteral("Mégsem"));
        // Fitted to the desktop as every window is, whatever the screen and
        // the scale: its Save and Cancel buttons are on it.
        QVERIFY2(
            desktop.contains(frame),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        // Makes sure the loop below has buttons to check; with none found it would pass without
        // looking at anything.
        QVERIFY(buttons.size() >= 2);
        for (const QRect& button : buttons)
            QVERIFY(desktop.contains(button));
    }

    void savedAsPng()
    {
        Bed bed(sampleGames());
        bed.narrow(6, false);
        const QString path = bed.folder + QStringLiteral("grafikon.png");
        // The folders on this path do not exist, so the file cannot be created there.
        const QString blocked = bed.folder + QStringLiteral("nincs/ilyen/mappa.png");
        withChart(*bed.win, [&](QDialog* chart) {
            chart->resize(640, 400);
            chart->show();
            QCoreApplication::processEvents();
            bool saved = false;
            // saveAs is called by name through the meta-object, so the test needs no declaration
            // of the window's class. The outer check says whether such a method was found and
            // called, saved whether it succeeded; a renamed method or a changed parameter type
            // fails here at run time, not when compiling.
            QVERIFY(QMetaObject::invokeMethod(chart, "saveAs", Q_RETURN_ARG(bool, saved), Q_ARG(QString, path)));
            QVERIFY(saved);
            QImageReader reader(path);
            QCOMPARE(reader.format(), QByteArray("png"));
            QVERIFY(reader.size().width() > 300);

            QString caption;
            QString text;
            // Armed before the second call, as the message box is modal and saveAs cannot return
            // until it is answered.
            whenModal<QMessageBox>([&](QMessageBox* box) {
                caption = box->windowTitle();
                text = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            QVERIFY(QMetaObject::invokeMethod(chart, "saveAs", Q_RETURN_ARG(bool, saved), Q_ARG(QString, blocked)));
            // saved was still true from the first call, so false here is the answer of the second.
            QVERIFY(!saved);
            QCOMPARE(caption, QStringLiteral("Hiba"));
            QVERIFY(text.contains(QStringLiteral("mappa.png")));
        });
        // The failed attempt must leave nothing behind.
        QVERIFY(!QFile::exists(blocked));
    }

    // Both folders handed over are empty, so there is no chart module to find. The failure comes
    // back as a value: a null window together with a sentence for the player, with no message box
    // to answer.
    void missingModuleReported()
    {
        QTemporaryDir empty;
        const ChartWindow chart = makeChartWindow({}, empty.path(), nullptr, empty.path());
        QVERIFY(!chart.window);
        QVERIFY(chart.error.startsWith(QStringLiteral("A grafikon nem nyitható meg.")));
    }
};

// Supplies main() with an application object and runs the test class. The moc file included after
// it is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestChart)
#include "test_chart.moc"
