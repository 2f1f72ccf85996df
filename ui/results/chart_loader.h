// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the score chart through its module, loaded from the program's folder at first use and kept.
#pragma once

#include "ui/results/chart_series.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace mirelda {

// The chart module's base name; the platform adds its prefix and suffix.
inline constexpr const char* kChartModuleName = "MireldaChart";

struct ChartWindow {
    std::unique_ptr<QDialog> window; // null when the module could not be used
    QString error;                   // then the Hungarian report, ready for a "Hiba" box
};

// The chart window over data, from the module in moduleFolder (the folder
// of the executable when empty).
ChartWindow makeChartWindow(const ChartData& data, const QString& saveFolder, QWidget* parent,
                            const QString& moduleFolder = {});

} // namespace mirelda
