// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the chart module once, from a fixed name in a fixed folder, and makes its window.
#include "ui/results/chart_loader.h"

#include "ui/results/chart_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace mirelda {

ChartWindow makeChartWindow(const ChartData& data, const QString& saveFolder, QWidget* parent,
                            const QString& moduleFolder)
{
    const QString folder = moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : moduleFolder;
    const QString path = QDir(folder).filePath(QString::fromLatin1(kChartModuleName));
    ChartWindow result;
    // Loaded once; a QLibrary going out of scope leaves the module loaded for
    // the rest of the run, so a window made from it may outlive this call.
    QLibrary module(path);
    const auto factory = reinterpret_cast<ChartWindowFactory>(module.resolve(kChartWindowFactory));
    if (!factory) {
        result.error = QStringLiteral("A grafikon nem nyitható meg.\r%1\r%2")
                           .arg(QDir::toNativeSeparators(path), module.errorString());
        return result;
    }
    result.window.reset(factory(data, saveFolder, parent));
    return result;
}

} // namespace mirelda
