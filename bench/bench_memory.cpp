// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory of the program with a 25 x 25 game on screen, beside the floor window and an empty window of its size.
#include "bench/bench_common.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <vector>

namespace {

// Launches the game, a floor window and an empty window as separate runs and compares their peak
// memory. warmLaunchers supplies the programs, the window size and a first launch; each round then
// starts all of them in fresh folders, the game once with a board on screen and once without
// arguments. The medians are printed only after every round has succeeded.
constexpr int kRuns = 5;
constexpr int kSide = 25;

// A custom level with a 25 x 25 board; everything else takes its default.
bool writeSettings(const QString& folder)
{
    QFile ini(folder + QStringLiteral("Mirelda.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    // Opened without QIODevice::Text, the file keeps these CRLF line ends as written on any
    // platform.
    const QByteArray text = QByteArrayLiteral("[Jatek]\r\nSzint=0\r\n[Tabla]\r\nOszlop=") + QByteArray::number(kSide) +
                            "\r\nSor=" + QByteArray::number(kSide) + "\r\n";
    // QFile buffers writes, so a full count from write alone could hide a failed disk write; flush
    // brings that out.
    return ini.write(text) == text.size() && ini.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<bench::Launchers> launchers = bench::warmLaunchers();
    if (!launchers)
        return 1;
    // These references point into launchers, which must outlive the loop and the printing.
    const QString& game = launchers->game;
    const QString& floor = launchers->floor;
    const QString& empty = launchers->empty;
    const QStringList& size = launchers->floorSize;
    const bench::Launch* const first = &launchers->first;

    std::vector<double> withGame, startedUp, floorWindow, emptyWindow;
    for (int i = 0; i < kRuns; ++i) {
        const std::optional<bench::Launch> g = bench::runInFreshFolder(game, {QStringLiteral("game")}, writeSettings);
        const std::optional<bench::Launch> s = bench::runInFreshFolder(game, {});
        const std::optional<bench::Launch> f = bench::runInFreshFolder(floor, size);
        const std::optional<bench::Launch> e = bench::runInFreshFolder(empty, size);
        // One missing launch ends the benchmark, so each median rests on exactly kRuns values.
        if (!g || !s || !f || !e)
            return 1;
        // 25 * 25 = 625 cells must be shown; any other count means the custom level did not take
        // effect and the memory would belong to another board.
        if (g->cells != kSide * kSide) {
            std::fprintf(stderr, "the game showed %lld cells instead of %d\n", g->cells, kSide * kSide);
            return 1;
        }
        withGame.push_back(bench::mib(g->hwmKib));
        startedUp.push_back(bench::mib(s->hwmKib));
        floorWindow.push_back(bench::mib(f->hwmKib));
        emptyWindow.push_back(bench::mib(e->hwmKib));
    }
    // The size comes from the first launch, not from the measured rounds.
    std::printf("# peak memory (VmHWM), %d x %d window, median of %d runs each, offscreen\n", first->size.width(),
                first->size.height(), kRuns);
    bench::printFigure("peak memory, 25 x 25 game on screen", bench::median(withGame), bench::median(floorWindow),
                       "MiB");
    bench::printFigure("peak memory, 25 x 25 game on screen, beside the empty window", bench::median(withGame),
                       bench::median(emptyWindow), "MiB");
    bench::printFigure("peak memory, first start without a game", bench::median(startedUp), bench::median(floorWindow),
                       "MiB");
    return 0;
}
