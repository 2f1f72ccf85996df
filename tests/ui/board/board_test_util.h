// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games written for the board tests, loaded through the open command, and a reseeded talon.
#pragma once

#include "engine/random_source.h"
#include "files/saved_game.h"
#include "tests/support/fmain_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <vector>

namespace mirelda::test {

// A 5 x 5 board of base 10 with room for moves that clear and moves that do
// not, and its talon, head first.
inline const std::vector<std::int32_t> kSmallBoardCells{
    1,  -1, 2,  -1, 3,  //
    -1, 4,  -1, 5,  -1, //
    6,  -1, 7,  -1, 8,  //
    -1, 9,  -1, 0,  -1, //
    1,  2,  -1, -1, 3,
};
inline const std::vector<std::int32_t> kSmallBoardTalon{7, 2, 9};

// A saved game of cols x rows in base 10 with the given cells (index order,
// -1 empty) and talon (head first), default scoring and no clock.
inline SavedGame makeSavedGame(int cols, int rows, std::vector<std::int32_t> cells, std::vector<std::int32_t> talon)
{
    SavedGame game;
    game.header.Oszlop = cols;
    game.header.Sor = rows;
    game.header.Szamjegy = 10;
    game.header.Talon = static_cast<std::int32_t>(talon.size());
    game.header.IdoEgyseg = 0;
    setDefaultScoring(game.header);
    game.header.Nev = "Jatekos";
    game.cells = std::move(cells);
    game.talon = std::move(talon);
    return game;
}

inline bool writeGame(const QString& path, const SavedGame& game)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeSavedGame(path, game).ok;
}

// The open command with path chosen in its file dialog, its message read.
inline bool loadGame(StartedApp& app, const QString& path)
{
    ModalScript script;
    script.then(chooseFile(path)).then(clickButton(QStringLiteral("OK")));
    app.main().action(ToolButton::Open)->trigger();
    return waitUntil([&] { return script.done(); }) && script.unexpected().isEmpty() &&
           app.flow().state() == GameState::Running;
}

// The small board, saved under name in Save/ and loaded by the open command.
inline bool loadSmallBoard(StartedApp& app, const QString& name)
{
    const QString path = app.file(QStringLiteral("Save/") + name);
    return writeGame(path, makeSavedGame(5, 5, kSmallBoardCells, kSmallBoardTalon)) && loadGame(app, path);
}

// The talon's next digits drawn from seed, so two runs draw alike.
inline void reseed(StartedApp& app, std::uint32_t seed)
{
    static_cast<Mt19937Source&>(app.flow().game().random()) = Mt19937Source(seed);
}

// Makes the main window the active one, as the player's desktop does, so
// that its keys reach it.
inline bool activate(StartedApp& app)
{
    app.main().activateWindow();
    QApplication::setActiveWindow(&app.main());
    return QTest::qWaitForWindowActive(&app.main());
}

// The board is the main window's focus widget and gets the keys once the
// window is active again (the test platform does not hand activation back
// when a dialog closes, as a desktop does).
inline bool boardHasKeys(StartedApp& app)
{
    if (app.main().focusWidget() != &app.boardPanel())
        return false;
    return activate(app) && waitUntil([&] { return QApplication::focusWidget() == &app.boardPanel(); }, 2000);
}

} // namespace mirelda::test
