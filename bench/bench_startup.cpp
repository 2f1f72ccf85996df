// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up, first (empty folder) and second (its files there), beside a plain window of the same kinds of widgets.
// Instructions under callgrind to the first paint and idle loop, wall time to the first paint (the
// window mapped) and to idle, and peak memory; each beside the floor window and the empty window.
#include "bench/bench_common.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 21;
constexpr int kCountRuns = 3;

enum Who { kSecond, kFirst, kFloor, kEmpty };

// The figures of every run of each launcher.
struct Series {
    std::map<Who, std::vector<double>> paint, idle, exit, peak, instructions;
};

// Prints one figure for both starts beside the floor window, then the
// second start beside the empty window.
void printBoth(const char* what, std::map<Who, std::vector<double>>& values, const char* unit)
{
    const double floor = bench::median(values[kFloor]);
    const QByteArray second = QByteArray(what) + ", second start";
    const QByteArray first = QByteArray(what) + ", first start";
    const QByteArray empty = QByteArray(what) + ", second start beside the empty window";
    bench::printFigure(second.constData(), bench::median(values[kSecond]), floor, unit);
    bench::printFigure(first.constData(), bench::median(values[kFirst]), floor, unit);
    bench::printFigure(empty.constData(), bench::median(values[kSecond]), bench::median(values[kEmpty]), unit);
}

// One launcher in the way the figure is taken.
struct Launcher {
    Who who;
    QString program;
    QStringList arguments;
};

std::optional<bench::Launch> runOnce(const Launcher& launcher, const bench::RunMode& mode)
{
    const auto setUp = launcher.who == kSecond ? std::function<bool(const QString&)>(bench::startedOnce)
                                               : std::function<bool(const QString&)>();
    return bench::runInFreshFolder(launcher.program, launcher.arguments, setUp, mode);
}

// Instructions of each launcher to its idle loop; false when valgrind is
// missing or a run failed. MIRELDA_BENCH_CALLGRIND_DIR keeps the outputs
// there for callgrind_annotate.
bool countInstructions(const std::vector<Launcher>& launchers, Series& series)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        return false;
    QTemporaryDir outputs;
    const QString keep = qEnvironmentVariable("MIRELDA_BENCH_CALLGRIND_DIR");
    const QString folder = keep.isEmpty() ? outputs.path() : keep;
    QDir().mkpath(folder);
    for (int i = 0; i < kCountRuns; ++i) {
        for (const Launcher& launcher : launchers) {
            const QString out = QDir(folder).filePath(QStringLiteral("callgrind.%1.%2").arg(launcher.who).arg(i));
            bench::RunMode mode;
            mode.tool = {valgrind, QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + out};
            if (!runOnce(launcher, mode))
                return false;
            const double counted = bench::countedInstructions(out);
            if (counted <= 0) {
                std::fprintf(stderr, "no instruction count in %s\n", qPrintable(out));
                return false;
            }
            series.instructions[launcher.who].push_back(counted / 1e6);
        }
    }
    return true;
}

// Second-start folders for the timed rounds, each holding the files of an
// untimed first start, all made before the timing begins: a start run just
// before the timed one would change what the next process finds (the X
// server still busy with the last client, or settled by a pause).
std::optional<std::vector<std::unique_ptr<QTemporaryDir>>> preparedFolders(int count)
{
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    for (int i = 0; i < count; ++i) {
        auto dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid() || !bench::startedOnce(dir->path() + QLatin1Char('/'))) {
            std::fprintf(stderr, "no second-start folder: %s\n", qPrintable(dir->errorString()));
            return std::nullopt;
        }
        folders.push_back(std::move(dir));
    }
    return folders;
}

// Wall time and peak memory. The launchers are taken in turns, each round
// starting one further along, so a change in the machine's load and the
// place in the round fall on all of them alike.
bool timeRuns(const std::vector<Launcher>& launchers, const QString& platform, int runs, Series& series,
              const QSize& expected)
{
    bench::RunMode mode;
    mode.platform = platform;
    const auto folders = preparedFolders(runs);
    if (!folders)
        return false;
    for (int i = 0; i < runs; ++i) {
        for (std::size_t j = 0; j < launchers.size(); ++j) {
            const Launcher& launcher = launchers[(static_cast<std::size_t>(i) + j) % launchers.size()];
            const QString second = (*folders)[static_cast<std::size_t>(i)]->path() + QLatin1Char('/');
            const std::optional<bench::Launch> run =
                launcher.who == kSecond ? bench::runLauncher(launcher.program, launcher.arguments, second, mode)
                                        : bench::runInFreshFolder(launcher.program, launcher.arguments, {}, mode);
            if (!run)
                return false;
            if (run->size != expected) {
                std::fprintf(stderr, "%s gave a %d x %d window instead of %d x %d\n", qPrintable(launcher.program),
                             run->size.width(), run->size.height(), expected.width(), expected.height());
                return false;
            }
            series.paint[launcher.who].push_back(run->paintMs);
            series.idle[launcher.who].push_back(run->idleMs);
            series.exit[launcher.who].push_back(run->exitMs);
            series.peak[launcher.who].push_back(bench::mib(run->hwmKib));
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<bench::Launchers> warm = bench::warmLaunchers();
    if (!warm)
        return 1;
    const std::vector<Launcher> launchers{{kSecond, warm->game, {}},
                                          {kFirst, warm->game, {}},
                                          {kFloor, warm->floor, warm->floorSize},
                                          {kEmpty, warm->empty, warm->floorSize}};
    const QSize size = warm->first.size;
    std::printf("# start-up, %d x %d window. floor: a plain Qt window of that size with a toolbar of 11 SVG icon "
                "buttons, three labels with text and two panels; empty: a bare window of that size. "
                "First start: an empty folder; second start: the files of a first start in it.\n",
                size.width(), size.height());

    Series offscreen;
    if (countInstructions(launchers, offscreen)) {
        std::printf("# instructions to the first paint and idle loop, callgrind, offscreen, median of %d\n",
                    kCountRuns);
        printBoth("start-up instructions", offscreen.instructions, "M");
    } else {
        std::printf("# no instruction counts: valgrind is missing or failed\n");
    }

    if (!timeRuns(launchers, QStringLiteral("offscreen"), kRuns, offscreen, size))
        return 1;
    std::printf("# wall time and peak memory, median of %d interleaved rounds in turning order, offscreen\n", kRuns);
    printBoth("start-up to first paint", offscreen.paint, "ms");
    printBoth("start-up to first paint and idle loop", offscreen.idle, "ms");
    printBoth("start-up, whole process until exit", offscreen.exit, "ms");
    printBoth("peak memory (VmHWM) at idle", offscreen.peak, "MiB");

    // On a display server too when there is one (scripts/bench.sh starts
    // Xvfb where it is installed): the time the window is mapped and drawn.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return 0;
    Series xcb;
    if (!timeRuns(launchers, QStringLiteral("xcb"), kRuns, xcb, size)) {
        std::printf("# no xcb figures: the display %s did not take the windows\n", qgetenv("DISPLAY").constData());
        return 0;
    }
    std::printf("# wall time and peak memory, median of %d interleaved rounds in turning order, xcb on %s\n", kRuns,
                qgetenv("DISPLAY").constData());
    printBoth("xcb: window mapped and first painted", xcb.paint, "ms");
    printBoth("xcb: start-up to first paint and idle loop", xcb.idle, "ms");
    printBoth("xcb: peak memory (VmHWM) at idle", xcb.peak, "MiB");
    return 0;
}
