// SPDX-License-Identifier: GPL-3.0-or-later
// The score chart window, built into a module of its own that the results window loads on first use,
// so the program's start never loads the chart library.
#pragma once

#include "ui/results/chart_series.h"

#include <QDialog>
#include <QString>

class QCategoryAxis;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRectF;

namespace mirelda {

// The module's one entry point, looked up by this name.
inline constexpr const char* kChartWindowFactory = "mireldaCreateChartWindow";
// Makes the chart window over data; "Mentés képként" proposes saveFolder.
using ChartWindowFactory = QDialog* (*)(const ChartData& data, const QString& saveFolder, QWidget* parent);

class TfrmChart : public QDialog {
    Q_OBJECT
public:
    TfrmChart(const ChartData& data, const QString& saveFolder, QWidget* parent = nullptr);

    // Writes the chart as a PNG picture through an atomic replace; on
    // failure a "Hiba" box names the file and the reason, the old file stays.
    Q_INVOKABLE bool saveAs(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btKepClick();
    QWidget* buildChart(const ChartData& data);
    // Shows the first of the date axes whose labels have room over area.
    void fitDateTicks(QCategoryAxis& dates, const QRectF& area);
    // The text under the chart as tall as its wrapped lines, up to a limit.
    void fitTextHeight();

    QString saveFolder_;
    QWidget* view_ = nullptr; // the chart, or the sentence that stands for an empty list
    QPushButton* btKep_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QList<ChartAxis> dateChoices_; // from the most ticks to the fewest
    qsizetype shownDates_ = 0;
};

} // namespace mirelda
