// SPDX-License-Identifier: GPL-3.0-or-later
// The score chart's data: the listed games as points per level, and each level's running best.
#pragma once

#include "files/results_file.h"
#include "ui/results/chart_axes.h"

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

namespace mirelda {

// One level's games, x the moment (milliseconds since the epoch, as the
// chart's date axis counts) and y the score, in the order they were played.
struct LevelSeries {
    int level = 0;        // Szint, 0..5
    QString name;         // "Egyéni", "Kezdő", ...
    QList<QPointF> games; // one point per game
    QList<QPointF> best;  // the best score so far, a step at each new best, to the last game
};

struct ChartData {
    QString dateTitle; // the axes' titles: the list's titles of the date and the score
    QString scoreTitle;
    QList<LevelSeries> levels; // by level number, only levels with games
    int gameCount = 0;
    double minScore = 0;
    double maxScore = 0;
    double firstMs = 0;
    double lastMs = 0;
    // The axes with their ticks, and the locale their labels are written
    // in: the one the results list writes its dates and numbers in.
    ChartAxis dates;
    // The same range with shorter month names or fewer time ticks, from the
    // most ticks to the fewest: the chart takes the first whose labels have
    // room beside each other at its present width.
    QList<ChartAxis> sparserDates;
    ChartAxis scores;
    QLocale locale;
    // The chart told in words, a line per level: what a screen reader reads
    // and what the colours of the levels tell.
    QStringList text;
};

// The chart of the given rows of records (indexes into records, as the list
// shows them); rows outside records are passed over. Games of one level
// with the same date keep the order of rows. The axes' labels and the
// words' numbers follow locale, the results list's.
// One level's line: "Kezdő: 3 játék, legjobb 1 284 pont, legutóbbi 640 pont (2005. 01. 02.); az addigi
// legjobb: 320 (2004. 03. 05.), 1 284 (2004. 04. 01.)."
QString describeLevel(const LevelSeries& series, const QLocale& locale = QLocale());

ChartData buildChartSeries(const QVector<ResultRecord>& records, const std::vector<int>& rows,
                           const QLocale& locale = QLocale());

} // namespace mirelda
