// SPDX-License-Identifier: GPL-3.0-or-later
// Times what keeping the game in the resume file adds to a move on a 25 x 25 board, beside a plain QSaveFile write of the same bytes.
#include "bench/bench_common.h"
#include "control/gameflow.h"
#include "control/resume.h"
#include "engine/MrdConst.h"
#include "engine/random_source.h"
#include "files/saved_game.h"
#include "tests/support/recording_ui.h"
#include "tests/support/recording_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>

using namespace mirelda;

namespace {

constexpr int kRepetitions = 201;
constexpr int kSide = 25;
// What a move may cost with its write, so that play never waits on the disk.
constexpr double kLimitMs = 1.0;

// The least an atomic replacement of the same bytes costs: QSaveFile alone,
// with no checks and no folder made.
void plainSaveFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        std::fprintf(stderr, "the floor's write failed: %s\n", qPrintable(file.errorString()));
}

// A running 25 x 25 game in base 16 with a talon of five and a clock.
void startBigGame(test::RecordingUi& ui, GameFlow& flow)
{
    GameHeader& h = flow.header();
    applyLevel(h, 0);
    h.Oszlop = kSide;
    h.Sor = kSide;
    h.Szamjegy = 16;
    h.Talon = 5;
    h.IdoEgyseg = 10;
    setDefaultScoring(h);
    ui.typeAnswers.push_back(0);
    ui.nameAnswers.push_back(QStringLiteral("Mérő Ödön"));
    flow.tbNewClick();
}

// The corner made empty with empty neighbours and a head that does not
// match them: its click puts the head down and the game goes on.
void prepareMove(GameFlow& flow, test::RecordingUi& ui, test::RecordingView& view)
{
    Board& board = flow.game().board();
    for (const auto& [c, r] : {std::pair{kSide, kSide}, {kSide - 1, kSide}, {kSide, kSide - 1}, {kSide - 1, kSide - 1}})
        board.SetCell(kEmptyTile, c, r);
    Talon& talon = flow.game().talon();
    talon.FreeTalon();
    for (int i = 0; i < flow.header().Talon; ++i)
        talon.AddTalonTile(i, 7);
    talon.MarkTalonHead();
    ui.clearLog();
    view.take();
}

} // namespace

int main(int argc, char* argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString folder = dir.path() + QLatin1Char('/');

    test::RecordingUi ui;
    test::RecordingView view;
    Mt19937Source random(25);
    GameFlow flow(ui, view, random, folder);
    flow.setClockPeriod(24 * 3600 * 1000);
    startBigGame(ui, flow);
    if (flow.state() != GameState::Running) {
        std::fprintf(stderr, "no game started\n");
        return 1;
    }
    const int corner = flow.game().board().CellIndex(kSide, kSide);

    const QByteArray bytes = encodeSavedGame(flow.currentGame());
    const QString floorPath = QDir(folder).filePath(QStringLiteral("Save/floor.mrd"));
    QDir().mkpath(QFileInfo(floorPath).absolutePath());
    const double floor = bench::timeMedianMs(kRepetitions, {}, [&] { plainSaveFile(floorPath, bytes); });
    std::printf("# a 25 x 25 game is %lld bytes; the floors: a copy of the game, QSaveFile writing the bytes\n",
                static_cast<long long>(bytes.size()));

    // Moves come seconds apart: each one finds the last write done.
    const double move = bench::timeMedianMs(
        kRepetitions,
        [&] {
            flow.flushResume();
            prepareMove(flow, ui, view);
        },
        [&] { flow.playCell(corner); });
    flow.flushResume();
    if (flow.state() != GameState::Running || !resumeFileExists(folder)) {
        std::fprintf(stderr, "the move did not go on or wrote nothing\n");
        return 1;
    }
    // What any hand-over must do at least: take a copy of the game.
    const double snapshot = bench::timeMedianMs(kRepetitions, {}, [&] { (void)flow.currentGame(); });
    bench::printFigure("a move on 25 x 25, its resume write handed over", move * 1000, snapshot * 1000, "us");
    const double write =
        bench::timeMedianMs(kRepetitions, {}, [&] { (void)writeResumeFile(folder, flow.currentGame()); });
    bench::printFigure("the resume write itself, off the game's thread", write, floor, "ms");
    const double onDisk = bench::timeMedianMs(
        kRepetitions, [&] { prepareMove(flow, ui, view); },
        [&] {
            flow.playCell(corner);
            flow.flushResume();
        });
    bench::printFigure("a move until its game is on disk", onDisk, floor, "ms");

    std::printf("a move with its write below %.1f ms: %s\n", kLimitMs, move < kLimitMs ? "yes" : "NO");
    return move < kLimitMs ? 0 : 1;
}
