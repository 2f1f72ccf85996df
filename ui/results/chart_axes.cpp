// SPDX-License-Identifier: GPL-3.0-or-later
// Round ticks for the score chart: whole scores 1, 2 or 5 times a power of ten apart, and local
// times on whole seconds, minutes, hours, days, months or years, each label written once.
#include "ui/results/chart_axes.h"

#include "files/delphi_date.h"
#include "ui/results/results_model.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace mirelda {

namespace {

// Few enough that each label has room beside the others at the chart's size.
constexpr qint64 kMostScoreTicks = 6;
constexpr qint64 kLargestScoreStep = 1'000'000'000'000;
// The room beyond the best and the worst game, and its least.
constexpr double kScoreMargin = 0.05;
constexpr double kLeastScoreMargin = 0.5;
constexpr double kSecondMs = 1'000.0;
constexpr double kMinuteMs = 60'000.0;
constexpr double kDayMs = 86'400'000.0;
// The margin on each side of the games' span, and its least.
constexpr double kTimeMargin = 0.03;
constexpr double kLeastTimeMarginMs = kSecondMs;
// The span shown around games all played at one moment.
constexpr double kOneMomentMarginMs = 30 * kMinuteMs;
// A Monday, so that weeks of ticks start on one.
constexpr qint64 kMondayJulianDay = 2451547; // 3 January 2000

enum class TimeUnit { Second, Minute, Day, Month, Year };

struct TimeStep {
    TimeUnit unit;
    int count;
    // About how long a step lasts, to pass over steps far too small.
    double roughMs() const
    {
        switch (unit) {
        case TimeUnit::Second:
            return count * kSecondMs;
        case TimeUnit::Minute:
            return count * kMinuteMs;
        case TimeUnit::Day:
            return count * kDayMs;
        case TimeUnit::Month:
            return count * 30.44 * kDayMs;
        case TimeUnit::Year:
            break;
        }
        return count * 365.25 * kDayMs;
    }
};

// From small to large; each at most two and a half times the one before,
// so the first that leaves few enough ticks still leaves two.
constexpr std::array kTimeSteps{
    TimeStep{TimeUnit::Second, 1},   TimeStep{TimeUnit::Second, 2},   TimeStep{TimeUnit::Second, 5},
    TimeStep{TimeUnit::Second, 10},  TimeStep{TimeUnit::Second, 15},  TimeStep{TimeUnit::Second, 30},
    TimeStep{TimeUnit::Minute, 1},   TimeStep{TimeUnit::Minute, 2},   TimeStep{TimeUnit::Minute, 5},
    TimeStep{TimeUnit::Minute, 10},  TimeStep{TimeUnit::Minute, 15},  TimeStep{TimeUnit::Minute, 30},
    TimeStep{TimeUnit::Minute, 60},  TimeStep{TimeUnit::Minute, 120}, TimeStep{TimeUnit::Minute, 180},
    TimeStep{TimeUnit::Minute, 360}, TimeStep{TimeUnit::Minute, 720}, TimeStep{TimeUnit::Day, 1},
    TimeStep{TimeUnit::Day, 2},      TimeStep{TimeUnit::Day, 3},      TimeStep{TimeUnit::Day, 7},
    TimeStep{TimeUnit::Day, 14},     TimeStep{TimeUnit::Month, 1},    TimeStep{TimeUnit::Month, 2},
    TimeStep{TimeUnit::Month, 3},    TimeStep{TimeUnit::Month, 6},    TimeStep{TimeUnit::Year, 1},
    TimeStep{TimeUnit::Year, 2},     TimeStep{TimeUnit::Year, 5},     TimeStep{TimeUnit::Year, 10},
    TimeStep{TimeUnit::Year, 20},    TimeStep{TimeUnit::Year, 50},    TimeStep{TimeUnit::Year, 100},
    TimeStep{TimeUnit::Year, 200},   TimeStep{TimeUnit::Year, 500},   TimeStep{TimeUnit::Year, 1000},
    TimeStep{TimeUnit::Year, 2000},  TimeStep{TimeUnit::Year, 5000},
};

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// The pieces of a date as the results list writes them: the four-digit
// year, the locale's full month name, the two-digit day, and hours, minutes
// and seconds joined by the locale's time separator.
QString yearText(const QDate& d)
{
    return QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
}

QString monthText(const QDate& d, const QLocale& locale, QLocale::FormatType months)
{
    return locale.monthName(d.month(), months);
}

QString dayText(const QDate& d, const QLocale& locale, QLocale::FormatType months)
{
    return monthText(d, locale, months) + QLatin1Char(' ') + twoDigits(d.day());
}

QString clockText(const QTime& t, const QLocale& locale, bool seconds)
{
    const QChar sep = localeTimeSeparator(locale);
    QString text = twoDigits(t.hour()) + sep + twoDigits(t.minute());
    if (seconds)
        text += sep + twoDigits(t.second());
    return text;
}

// A tick's label in two parts: what changes from tick to tick, and the
// larger unit it lies in, written under it only where that changes.
struct TickText {
    QString own;
    QString within;
};

TickText tickText(const QDateTime& when, TimeUnit unit, const QLocale& locale, QLocale::FormatType months)
{
    const QDate d = when.date();
    switch (unit) {
    case TimeUnit::Second:
    case TimeUnit::Minute:
        return {clockText(when.time(), locale, unit == TimeUnit::Second), dayText(d, locale, months)};
    case TimeUnit::Day:
        return {dayText(d, locale, months), yearText(d)};
    case TimeUnit::Month:
        return {monthText(d, locale, months), yearText(d)};
    case TimeUnit::Year:
        break;
    }
    return {yearText(d), QString()};
}

// The local moments of one step inside [axis.min, axis.max], in order.
QList<QDateTime> stepMoments(const ChartAxis& axis, TimeStep step)
{
    const QDate first = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(axis.min))).date();
    const QDate last = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::ceil(axis.max))).date();
    QList<QDateTime> candidates;
    switch (step.unit) {
    case TimeUnit::Second: {
        // Only steps that divide a minute are seconds: counted on from the
        // local minute the axis starts in, each falls on a whole multiple.
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(axis.min)));
        const QDateTime minute(start.date(), QTime(start.time().hour(), start.time().minute()));
        for (QDateTime when = minute; when.isValid() && when.toMSecsSinceEpoch() <= axis.max;
             when = when.addSecs(step.count))
            candidates.append(when);
        break;
    }
    case TimeUnit::Minute:
        for (QDate d = first; d <= last; d = d.addDays(1))
            for (int m = 0; m < 24 * 60; m += step.count)
                candidates.append(QDateTime(d, QTime(m / 60, m % 60)));
        break;
    case TimeUnit::Day:
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            const qint64 days = d.toJulianDay() - kMondayJulianDay;
            if (days == floorDiv(days, step.count) * step.count)
                candidates.append(QDateTime(d, QTime(0, 0)));
        }
        break;
    case TimeUnit::Month:
        for (QDate d(first.year(), first.month(), 1); d <= last; d = d.addMonths(1))
            if ((d.month() - 1) % step.count == 0)
                candidates.append(QDateTime(d, QTime(0, 0)));
        break;
    case TimeUnit::Year:
        for (qint64 y = floorDiv(first.year(), step.count) * step.count; y <= last.year(); y += step.count)
            if (y != 0) // the calendar has no year 0
                candidates.append(QDateTime(QDate(static_cast<int>(y), 1, 1), QTime(0, 0)));
        break;
    }
    QList<QDateTime> inside;
    qint64 previous = std::numeric_limits<qint64>::min();
    for (const QDateTime& when : candidates) {
        const qint64 ms = when.toMSecsSinceEpoch();
        // A clock set back repeats an hour; its moment is taken once.
        if (!when.isValid() || ms <= previous || ms < axis.min || ms > axis.max)
            continue;
        inside.append(when);
        previous = ms;
    }
    return inside;
}

// The step's ticks, or none when they are more than most or two read alike.
// The larger unit stands under the first tick and under each that enters a
// new one.
QList<ChartTick> timeTicks(const ChartAxis& axis, TimeStep step, const QLocale& locale, int most,
                           QLocale::FormatType months)
{
    QList<ChartTick> ticks;
    const QList<QDateTime> moments = stepMoments(axis, step);
    if (moments.size() > most)
        return ticks;
    QSet<QString> seen;
    QString within;
    for (const QDateTime& when : moments) {
        const TickText text = tickText(when, step.unit, locale, months);
        QString label = text.own;
        if (!text.within.isEmpty() && text.within != within)
            label += QLatin1String(kChartLineBreak) + text.within;
        within = text.within;
        if (seen.contains(text.own + QLatin1Char('|') + within))
            return {};
        seen.insert(text.own + QLatin1Char('|') + within);
        ticks.append({static_cast<double>(when.toMSecsSinceEpoch()), std::move(label)});
    }
    return ticks;
}

} // namespace

ChartAxis scoreAxis(double low, double high, const QLocale& locale)
{
    ChartAxis axis;
    const auto label = [&locale](qint64 v) { return locale.toString(v); };
    if (high <= low) {
        axis.min = low - 1;
        axis.max = low + 1;
        axis.ticks.append({low, label(static_cast<qint64>(std::llround(low)))});
        return axis;
    }
    // Room above the best game and below the worst, so neither sits on the edge.
    const double margin = std::max((high - low) * kScoreMargin, kLeastScoreMargin);
    axis.min = low - margin;
    axis.max = high + margin;
    // The smallest of 1, 2, 5, 10, 20, ... that leaves few enough ticks;
    // whole numbers only, so no two ticks round to one label.
    constexpr std::array<qint64, 3> kMantissas{1, 2, 5};
    const auto first = [&axis](qint64 step) {
        return floorDiv(static_cast<qint64>(std::ceil(axis.min)) + step - 1, step) * step;
    };
    const auto last = [&axis](qint64 step) { return floorDiv(static_cast<qint64>(std::floor(axis.max)), step) * step; };
    qint64 step = 1;
    for (qint64 power = 1; power <= kLargestScoreStep; power *= 10) {
        const auto fits = [&](qint64 m) {
            return (last(m * power) - first(m * power)) / (m * power) + 1 <= kMostScoreTicks;
        };
        const auto* m = std::find_if(kMantissas.begin(), kMantissas.end(), fits);
        if (m != kMantissas.end()) {
            step = *m * power;
            break;
        }
    }
    for (qint64 v = first(step); v <= last(step); v += step)
        axis.ticks.append({static_cast<double>(v), label(v)});
    return axis;
}

ChartAxis timeAxis(double firstMs, double lastMs, const QLocale& locale, int mostTicks, QLocale::FormatType months)
{
    ChartAxis axis;
    if (lastMs <= firstMs) {
        axis.min = firstMs - kOneMomentMarginMs;
        axis.max = firstMs + kOneMomentMarginMs;
        // Named to the second, as the list names the game, the clock under
        // the date.
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(firstMs));
        QString label = listDateText(toDelphiDate(when), locale);
        label.replace(QLatin1String(", "), QLatin1String(kChartLineBreak));
        axis.ticks.append({firstMs, label});
        return axis;
    }
    const double margin = std::max((lastMs - firstMs) * kTimeMargin, kLeastTimeMarginMs);
    axis.min = firstMs - margin;
    axis.max = lastMs + margin;
    const double span = axis.max - axis.min;
    for (const TimeStep& step : kTimeSteps) {
        // A step that would give far too many ticks is not even counted.
        if (span / step.roughMs() > mostTicks + 2)
            continue;
        axis.ticks = timeTicks(axis, step, locale, mostTicks, months);
        if (!axis.ticks.isEmpty())
            return axis;
    }
    return axis;
}

} // namespace mirelda
