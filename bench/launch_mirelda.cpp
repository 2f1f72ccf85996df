// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program as players do, in the folder the bench names, and quits once it is painted and idle.
// "launch_mirelda" times the start-up; "launch_mirelda game" then starts the game the settings
// file describes, straight through the engine, and quits once the board is painted.
#include "app/app_windows.h"
#include "ui/board/board_panel.h"
#include "bench/launch_common.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace mirelda;

namespace {

void startGameAndReport(AppWindows& windows)
{
    TfrmMain& main = *windows.main;
    const GameHeader& header = main.flow().header();
    if (header.Szint != 0 || header.Oszlop != 25 || header.Sor != 25) {
        std::fprintf(stderr, "the settings file gave level %d, %d x %d instead of 0, 25 x 25\n", header.Szint,
                     header.Oszlop, header.Sor);
        QCoreApplication::exit(3);
        return;
    }
    BoardPanel& board = *main.findChild<BoardPanel*>(QStringLiteral("pTabla"));
    new launch::FirstPaint(
        board, {}, [&board, &main](std::int64_t paintNs) { launch::reportAndQuit(main, paintNs, board.cellCount()); });
    // The board, its filling and the talon, as a new game makes them, without
    // the type dialog and the name question in front.
    main.flow().game().newBoardAndTalon();
}

} // namespace

int main(int argc, char* argv[])
{
    const QByteArray folder = qgetenv(launch::kFolderVariable);
    if (folder.isEmpty() || !QDir(QString::fromLocal8Bit(folder)).exists()) {
        std::fprintf(stderr, "%s must name an existing folder\n", launch::kFolderVariable);
        return 2;
    }
    bool game = false;
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "game") == 0)
            game = true;
        else
            args.push_back(argv[i]);
    }
    args.push_back(nullptr);

    RunOptions options;
    options.programFolder = TfrmMain::withTrailingSeparator(QString::fromLocal8Bit(folder));
    options.shown = [game](AppWindows& windows) {
        TfrmMain& main = *windows.main;
        TfrmMain* window = &main;
        AppWindows* all = &windows;
        const auto ready = [window] { return window->startedUp(); };
        new launch::FirstPaint(main, ready, [window, all, game](std::int64_t paintNs) {
            if (game)
                startGameAndReport(*all);
            else
                launch::reportAndQuit(*window, paintNs);
        });
    };
    return runMirelda(static_cast<int>(args.size()) - 1, args.data(), options);
}
