// Loads the chart module once, from a fixed name in a fixed folder, and makes its window.
#include "ui/results/chart_loader.h"

#include "ui/results/chart_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>

namespace mirelda {

namespace {

// The loaded modules by path. They stay loaded for the rest of the run:
// a window made from one may outlive any caller.
QHash<QString, ChartWindowFactory>& factories()
{
    static QHash<QString, ChartWindowFactory> loaded;
    return loaded;
}

} // namespace

ChartWindow makeChartWindow(const ChartData& data, const QString& saveFolder, QWidget* parent,
                            const QString& moduleFolder)
{
    const QString folder = moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : moduleFolder;
    const QString path = QDir(folder).filePath(QString::fromLatin1(kChartModuleName));
    ChartWindow result;
    ChartWindowFactory factory = factories().value(path);
    if (!factory) {
        QLibrary module(path);
        factory = reinterpret_cast<ChartWindowFactory>(module.resolve(kChartWindowFactory));
        if (!factory) {
            result.error = QStringLiteral("A grafikon nem nyitható meg.\r%1\r%2")
                               .arg(QDir::toNativeSeparators(path), module.errorString());
            return result;
        }
        factories().insert(path, factory);
    }
    result.window.reset(factory(data, saveFolder, parent));
    return result;
}

} // namespace mirelda
