// Times the program from exec to its first painted main window and idle loop, beside an empty window of its size.
#include "bench/bench_common.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 21;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<bench::Launchers> launchers = bench::warmLaunchers();
    if (!launchers || !bench::runInFreshFolder(launchers->empty, launchers->emptySize))
        return 1;
    const QString& game = launchers->game;
    const QString& empty = launchers->empty;
    const QStringList& size = launchers->emptySize;
    const bench::Launch* const first = &launchers->first;

    std::vector<double> gameIdle, emptyIdle, gameExit, emptyExit;
    for (int i = 0; i < kRuns; ++i) {
        // Taken in turns, so a change in the machine's load falls on both.
        const std::optional<bench::Launch> g = bench::runInFreshFolder(game, {});
        const std::optional<bench::Launch> e = bench::runInFreshFolder(empty, size);
        if (!g || !e)
            return 1;
        if (e->size != first->size) {
            std::fprintf(stderr, "the empty window is %d x %d, the game's %d x %d\n", e->size.width(),
                         e->size.height(), first->size.width(), first->size.height());
            return 1;
        }
        gameIdle.push_back(g->idleMs);
        emptyIdle.push_back(e->idleMs);
        gameExit.push_back(g->exitMs);
        emptyExit.push_back(e->exitMs);
    }
    std::printf("# start-up, %d x %d window, median of %d runs each, offscreen\n", first->size.width(),
                first->size.height(), kRuns);
    bench::printFigure("start-up to first paint and idle loop", bench::median(gameIdle), bench::median(emptyIdle),
                       "ms");
    bench::printFigure("start-up, whole process until exit", bench::median(gameExit), bench::median(emptyExit), "ms");
    return 0;
}
