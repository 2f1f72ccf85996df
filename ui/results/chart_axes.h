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

// The games' time span with a small margin, ticks at round local times
// (minutes, hours, days, months or years) named with the locale's month
// names as the results list names them; games all at one moment give that
// moment as the only tick.
ChartAxis timeAxis(double firstMs, double lastMs, const QLocale& locale);

} // namespace mirelda
