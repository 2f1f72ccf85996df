// SPDX-License-Identifier: GPL-3.0-or-later
// The score chart's two axes: a range and round ticks, each labelled once, in the list's locale.
#pragma once

#include <QList>
#include <QLocale>
#include <QString>

namespace mirelda {

struct ChartTick {
    double value = 0; // a score, or milliseconds since the epoch
    QString label;
};

struct ChartAxis {
    double min = 0;
    double max = 0;
    QList<ChartTick> ticks; // in rising order, inside [min, max], no two labels alike
};

// The scores with a little room above and below, and whole-number ticks 1, 2
// or 5 times a power of ten apart; scores all alike give that one score as
// the only tick. Numbers are written as the results list writes them.
ChartAxis scoreAxis(double low, double high, const QLocale& locale);

// The break between a time label's two lines: the chart draws its labels
// as rich text.
inline constexpr const char* kChartLineBreak = "<br>";

// The most time ticks the chart's start size has room for.
inline constexpr int kMostTimeTicks = 5;

// The games' time span with a small margin, at most mostTicks ticks at round
// local times (seconds, minutes, hours, days, months or years). A label
// names what the tick's step counts (the clock, the day, the month or the
// year) and, on a second line under the first tick and wherever it changes,
// the day or the year that holds it, with the locale's month names as the
// results list names them (or, for a narrow chart, their short forms). Games
// all at one moment give that moment as the only tick, named as the list
// names it, its clock on the second line.
ChartAxis timeAxis(double firstMs, double lastMs, const QLocale& locale, int mostTicks = kMostTimeTicks,
                   QLocale::FormatType months = QLocale::LongFormat);

} // namespace mirelda
