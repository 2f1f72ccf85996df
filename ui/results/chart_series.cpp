// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the listed results into the chart's series: per level, each game a point and the best so far.
#include "ui/results/chart_series.h"

#include "engine/MrdConst.h"
#include "files/delphi_date.h"
#include "ui/results/results_model.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>

namespace mirelda {

namespace {

// Two passes build the chart's data. The first goes through the given rows, turns each stored
// local date into milliseconds since the epoch, sorts the games into one bucket per level and
// widens the shared score and time ranges. The second puts each bucket in time order and draws the
// best-so-far line and the sentence in words from it. The axes come last, because they need the
// ranges of all levels together.
constexpr int kLevels = static_cast<int>(LevelNames.size());

// The moment a stored local date stands for. The zone offset is looked up
// once per calendar day: a hundred thousand lookups cost more than the
// chart itself.
class MomentOfDate {
public:
    std::optional<double> operator()(double days)
    {
        // A date that can't be split into parts yields no moment, and buildChartSeries then leaves
        // that row out.
        const std::optional<DateParts> parts = delphiDateParts(days);
        if (!parts)
            return std::nullopt;
        const qint64 julian = parts->date.toJulianDay();
        auto offset = offsets_.constFind(julian);
        if (offset == offsets_.constEnd()) {
            // Noon's offset serves the whole day, so games of one day keep the order of their
            // stored clock times even when the clocks change that day.
            const QDateTime noon(parts->date, QTime(12, 0));
            offset = offsets_.insert(julian, noon.offsetFromUtc());
        }
        // The local parts are read as if they were UTC, then the offset in seconds is taken off:
        // 14:00 at an offset of 3600 becomes 13:00 UTC.
        const QDateTime utc(parts->date, parts->time, QTimeZone::utc());
        return static_cast<double>(utc.toMSecsSinceEpoch() - static_cast<qint64>(*offset) * 1000);
    }

private:
    // Julian day to offset from UTC in seconds.
    QHash<qint64, int> offsets_;
};

struct Game {
    double ms;
    double score;
};

// Expects games in time order. Scores 320, 200, 640 at moments 1, 2, 3 give the points (1, 320),
// (3, 320), (3, 640).
QList<QPointF> runningBest(const std::vector<Game>& games)
{
    QList<QPointF> line;
    if (games.empty())
        return line;
    double best = games.front().score;
    line.append({games.front().ms, best});
    for (const Game& g : games) {
        // Equal scores add no step; this also passes over the first game, which already set best.
        if (g.score <= best)
            continue;
        // A step: level until this game, then up to its score.
        line.append({g.ms, best});
        best = g.score;
        line.append({g.ms, best});
    }
    // Carries the line level to the last game when that one set no new best.
    if (games.back().ms > line.back().x())
        line.append({games.back().ms, best});
    return line;
}

} // namespace

QString describeLevel(const LevelSeries& series, const QLocale& locale)
{
    // Scores grouped as the list groups them; days in digits only, which
    // read alike in every locale.
    const auto score = [&locale](double value) { return locale.toString(static_cast<qint64>(value)); };
    // The moment is read back in local time, so the day is a local calendar day, not a UTC one.
    const auto day = [](double ms) {
        return QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)).date(),
                                     QStringLiteral("yyyy. MM. dd."));
    };
    if (series.games.isEmpty())
        return QStringLiteral("%1: nincs játék.").arg(series.name);
    double best = series.games.front().y();
    QStringList steps{QStringLiteral("%1 (%2)").arg(score(best), day(series.games.front().x()))};
    for (const QPointF& game : series.games) {
        // The same strict test as in runningBest, so the words list the very steps the line draws.
        if (game.y() <= best)
            continue;
        best = game.y();
        steps << QStringLiteral("%1 (%2)").arg(score(best), day(game.x()));
    }
    const QPointF& last = series.games.back();
    return QStringLiteral("%1: %2 játék, legjobb %3 pont, legutóbbi %4 pont (%5); az addigi legjobb: %6.")
        .arg(series.name)
        .arg(series.games.size())
        .arg(score(best), score(last.y()), day(last.x()), steps.join(QStringLiteral(", ")));
}

namespace {

QStringList tickLabels(const ChartAxis& axis)
{
    QStringList labels;
    for (const ChartTick& tick : axis.ticks)
        labels << tick.label;
    return labels;
}

} // namespace

ChartData buildChartSeries(const QVector<ResultRecord>& records, const std::vector<int>& rows, const QLocale& locale)
{
    std::array<std::vector<Game>, kLevels> perLevel;
    MomentOfDate moment;
    ChartData data;
    data.locale = locale;
    data.dateTitle = ResultsModel::title(ResultsModel::ColDatum);
    data.scoreTitle = ResultsModel::title(ResultsModel::ColPont);
    for (const int row : rows) {
        if (row < 0 || row >= records.size())
            continue;
        const ResultRecord& r = records[row];
        const int level = r.Header.Szint;
        const std::optional<double> ms = moment(r.Datum);
        // The level is checked before it indexes perLevel, and a row dropped here touches neither
        // the count nor the ranges.
        if (level < 0 || level >= kLevels || !ms)
            continue;
        const double score = r.Pont;
        perLevel[static_cast<std::size_t>(level)].push_back({*ms, score});
        // The first accepted game seeds the ranges. Starting from their zeros, scores of 300 and
        // 500 would give a minimum of 0.
        if (data.gameCount == 0) {
            data.minScore = data.maxScore = score;
            data.firstMs = data.lastMs = *ms;
        }
        data.minScore = std::min(data.minScore, score);
        data.maxScore = std::max(data.maxScore, score);
        data.firstMs = std::min(data.firstMs, *ms);
        data.lastMs = std::max(data.lastMs, *ms);
        ++data.gameCount;
    }
    for (int level = 0; level < kLevels; ++level) {
        std::vector<Game>& games = perLevel[static_cast<std::size_t>(level)];
        if (games.empty())
            continue;
        // Both runningBest and describeLevel take the first and last elements as the earliest and
        // latest games.
        std::stable_sort(games.begin(), games.end(), [](const Game& a, const Game& b) { return a.ms < b.ms; });
        LevelSeries series;
        series.level = level;
        series.name = levelNameText(level);
        series.games.reserve(static_cast<qsizetype>(games.size()));
        for (const Game& g : games)
            series.games.append({g.ms, g.score});
        series.best = runningBest(games);
        data.text << describeLevel(series, locale);
        data.levels.append(std::move(series));
    }
    if (data.gameCount > 0) {
        data.dates = timeAxis(data.firstMs, data.lastMs, locale);
        // Starts with the main axis's labels, so that axis isn't offered a second time.
        QList<QStringList> taken{tickLabels(data.dates)};
        for (int most = kMostTimeTicks; most >= 1; --most) {
            // Long month names come before short ones at each tick limit; the window takes the
            // first choice that fits, so this order is its preference.
            for (const QLocale::FormatType months : {QLocale::LongFormat, QLocale::ShortFormat}) {
                ChartAxis other = timeAxis(data.firstMs, data.lastMs, locale, most, months);
                const QStringList labels = tickLabels(other);
                if (other.ticks.isEmpty() || taken.contains(labels))
                    continue;
                taken.append(labels);
                data.sparserDates.append(std::move(other));
            }
        }
        data.scores = scoreAxis(data.minScore, data.maxScore, locale);
    }
    return data;
}

} // namespace mirelda
