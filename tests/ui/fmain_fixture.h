// The program's windows started in a temporary program folder, and boards written as text.
#pragma once

#include "app_windows.h"
#include "board_panel.h"
#include "fMain.h"
#include "MrdConst.h"
#include "talon_panel.h"
#include "ui_test_helpers.h"

#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace mirelda::test {

// The windows of one program run, in a folder of their own.
class StartedApp {
public:
    StartedApp()
    {
        if (!dir.isValid())
            return;
        windows = std::make_unique<AppWindows>(folder());
        main().setNativeFileDialogs(false);
        main().show();
        waitUntil([this] { return main().startedUp(); });
    }

    bool ok() const { return windows && windows->main->startedUp(); }
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return dir.filePath(name); }

    TfrmMain& main() { return *windows->main; }
    GameFlow& flow() { return windows->main->flow(); }
    GameHeader& header() { return flow().header(); }
    Board& board() { return flow().game().board(); }
    BoardPanel& boardPanel() { return *windows->main->pTabla; }
    TalonPanel& talonPanel() { return *windows->main->pTalon; }
    int head() { return flow().game().talon().headDigit(); }

    // Settings for a known game: no clock, default scoring.
    void setGame(int cols, int rows, int base, int talon, int tipus = 0)
    {
        GameHeader& h = header();
        h.Oszlop = cols;
        h.Sor = rows;
        h.Szamjegy = base;
        h.Talon = talon;
        h.Tipus = tipus;
        h.IdoEgyseg = 0;
        setDefaultScoring(h);
    }

    // A new game through the toolbar, the type dialog and the name box.
    bool startGame(int cols, int rows, int base, int talon, const QString& name = QStringLiteral("Teszt"))
    {
        setGame(cols, rows, base, talon);
        ModalScript script;
        script.then([](QWidget* modal) {
                  if (auto* dialog = qobject_cast<QDialog*>(modal))
                      dialog->accept();
              })
            .then(acceptInput(name));
        main().tbNew->trigger();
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

    QTemporaryDir dir;
    std::unique_ptr<AppWindows> windows;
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
