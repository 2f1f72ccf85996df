// SPDX-License-Identifier: GPL-3.0-or-later
// The board and talon views: the two panels, the tile pictures, the blink, the waits and the peek.
#pragma once

#include "engine/gameview.h"
#include "files/file_error.h"
#include "artwork/tile_picture.h"
#include "files/program_folders.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>

class QProgressBar;
class QWidget;

namespace mirelda {

class BoardPanel;
class GameFlow;
class TalonPanel;

// The engine's observer: every cell, talon tile and score change it reports
// lands here and nowhere else. A click on a cell goes from here to the flow,
// which plays it through the engine, whose report comes back here.
class BoardView final : public QObject, public GameView {
    Q_OBJECT
public:
    explicit BoardView(const ProgramFolders& folders, QObject* parent = nullptr);
    ~BoardView() override;

    // The board and talon panels, children of area; the window places them.
    void createPanels(QWidget* area);
    // The progress gauge that counts the cells as they are made or moved.
    void setGauge(QProgressBar* gauge);
    // The game whose cells these are; clicks and releases go to it.
    void attach(GameFlow& flow) { flow_ = &flow; }

    BoardPanel* pTabla = nullptr;
    TalonPanel* pTalon = nullptr;
    // Ends the waits of the blink; one shot per wait.
    QTimer Lassito;

    void BuildBoard(int cols, int rows);
    void FreeBoard();
    // Places every cell anew for the board panel's size; false when there is
    // no board, or the cells would be under 16 pixels while those standing
    // still fit in the panel.
    bool Atmeretez();
    void FlashCell(int index);
    // Waits n hundredths of a second while events go on; returns at once
    // when another wait is under way.
    void Delay(int n);
    // Forgets a peek under way (start-up clears it).
    void clearPeek();

    // Replaces the tile pictures the named set provides; a refused file is
    // returned for the caller to report.
    FileResult applyTileSet(const QString& name);
    // Writes the Default set from the built-in pictures where files are missing.
    FileResult writeDefaultTileSet() const;
    const QList<QImage>& tiles() const
    {
        drawTileListOnce();
        return ilSzamjegyek;
    }
    // The picture a cell takes for tile n (16 the empty tile).
    const TilePicture& pictureOfTile(int n) const;

    // GameView
    void boardBuilt(int cols, int rows) override;
    void boardFreed() override;
    void cellSet(int index, int tile) override;
    void talonTileAdded(int index, int digit) override;
    void talonFreed() override;
    void talonShifted(int newDigit) override;
    void talonHeadMarked() override;
    void scoreChanged(std::int32_t score) override;
    void blinkCell(int index) override;

signals:
    // The score the info bar shows from now on.
    void scoreUpdated(qint32 score);

private:
    // The built-in pictures as the list, drawn on the first call.
    void drawTileListOnce() const;
    void refreshTilePictures();
    void LassitoTimer();
    TilePicture peekTile(int column, int row) const;
    bool paused() const;
    void showGauge(int maximum);

    ProgramFolders folders_;
    // Drawn on first use (see drawTileListOnce), so mutable for the readers.
    mutable QList<QImage> ilSzamjegyek;    // the tile image list, 17 pictures
    mutable QList<QImage> builtin_;        // the built-in pictures, to tell them apart
    std::array<TilePicture, 17> pictures_; // what a cell copies for each tile; built-in ones hold no bitmap
    QPointer<QProgressBar> gMuvelet;
    GameFlow* flow_ = nullptr; // not owned; lives as long as the window
    bool lassitoDone_ = false;
};

} // namespace mirelda
