// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows started in a temporary program folder, and boards written as text.
#pragma once

#include "app/app_windows.h"
#include "tests/support/form_controls.h"
#include "ui/board/board_panel.h"
#include "ui/main/fMain.h"
#include "ui/main/info_bar.h"
#include "ui/main/main_toolbar.h"
#include "engine/MrdConst.h"
#include "ui/board/talon_panel.h"
#include "tests/support/modal.h"

#include <QDir>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace mirelda::test {

// The windows of one program run, in a folder of their own.
class StartedApp {
public:
    StartedApp() : folder_(dir.path() + QLatin1Char('/')), shipped_(folder_)
    {
        if (dir.isValid())
            start();
    }

    // The program started again in the folder of an earlier run, as after a
    // restart, or installed with folders of its own; the folders must
    // outlive the run.
    explicit StartedApp(const ProgramFolders& folders) : folder_(folders.data), shipped_(folders.shipped) { start(); }

    bool ok() const { return windows && windows->main->startedUp(); }
    QString folder() const { return folder_; }
    QString file(const QString& name) const { return QDir(folder_).filePath(name); }

    TfrmMain& main() { return *windows->main; }
    GameFlow& flow() { return windows->main->flow(); }
    GameHeader& header() { return flow().header(); }
    Board& board() { return flow().game().board(); }
    BoardPanel& boardPanel() { return *child<BoardPanel>(*windows->main, "pTabla"); }
    TalonPanel& talonPanel() { return *child<TalonPanel>(*windows->main, "pTalon"); }
    int head() { return flow().game().talon().headDigit(); }

    // Settings for a known game: no clock unless idoEgyseg says so, default scoring.
    void setGame(int cols, int rows, int base, int talon, int tipus = 0, int idoEgyseg = 0)
    {
        GameHeader& h = header();
        h.Oszlop = cols;
        h.Sor = rows;
        h.Szamjegy = base;
        h.Talon = talon;
        h.Tipus = tipus;
        h.IdoEgyseg = idoEgyseg;
        setDefaultScoring(h);
    }

    // A new game through the toolbar, the type dialog and the name box.
    bool startGame(int cols, int rows, int base, int talon, const QString& name = QStringLiteral("Teszt"),
                   int idoEgyseg = 0)
    {
        setGame(cols, rows, base, talon, 0, idoEgyseg);
        return startConfiguredGame(name);
    }

    // A new game with the live settings as they stand; the type dialog is
    // confirmed with the type it opens with.
    bool startConfiguredGame(const QString& name = QStringLiteral("Teszt"))
    {
        ModalScript script;
        script
            .then([](QWidget* modal) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->accept();
            })
            .then(acceptInput(name));
        main().action(ToolButton::New)->trigger();
        return script.done() && script.unexpected().isEmpty() && flow().state() == GameState::Running;
    }

    // Writes the board from rows of text, top row first: '.' an empty cell,
    // a hex digit itself, 'h' the talon's head digit, 'm' the digit after it
    // (a neighbour sum of 'm' alone never matches the head).
    void shapeBoard(const QStringList& rows)
    {
        const int base = header().Szamjegy;
        const int h = head();
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                const QChar ch = rows[r][c];
                int tile = kEmptyTile;
                if (ch == QLatin1Char('h'))
                    tile = h;
                else if (ch == QLatin1Char('m'))
                    tile = (h + 1) % base;
                else if (ch != QLatin1Char('.'))
                    tile = QString(ch).toInt(nullptr, 16);
                board().SetCell(tile, c + 1, r + 1);
            }
        }
    }

    // The clock's period stretched out of reach: only tick() moves it.
    void holdClock() { flow().setClockPeriod(24 * 3600 * 1000); }
    // One second of play per call, as the clock timer gives it.
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            flow().IdoSzamlaloTimer();
    }

    QTemporaryDir dir;
    std::unique_ptr<AppWindows> windows;

private:
    void start()
    {
        windows = std::make_unique<AppWindows>(ProgramFolders(folder_, shipped_));
        main().setNativeFileDialogs(false);
        holdClock();
        main().show();
        waitUntil([this] { return main().startedUp(); });
    }

    QString folder_;
    QString shipped_;
};

// The centre of cell (column, row) for cells of size s, as the player aims.
inline QPoint cellCentre(int column, int row, int s)
{
    return {(column - 1) * s + s / 2, (row - 1) * s + s / 2};
}

// The centre of the talon tile at 1-based position.
inline QPoint talonCentre(int position)
{
    return {10 + 32, 10 + 64 * (position - 1) + 32};
}

} // namespace mirelda::test
