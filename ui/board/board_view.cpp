// SPDX-License-Identifier: GPL-3.0-or-later
// The board view: builds, lays out, blinks and frees the cells and talon tiles the engine reports.
#include "ui/board/board_view.h"

#include "control/gameflow.h"
#include "files/tile_set.h"
#include "ui/board/board_accessible.h"
#include "ui/board/board_panel.h"
#include "ui/board/talon_panel.h"

#include <QEventLoop>
#include <QProgressBar>

#include <utility>

namespace mirelda {

namespace {

constexpr int kMinRelayoutCellSize = 16;
constexpr int kBlinkDelay = 40;
constexpr int kBlinks = 2;

} // namespace

BoardView::BoardView(const ProgramFolders& folders, QObject* parent) : QObject(parent), folders_(folders)
{
    for (int n = 0; n < kTileCount; ++n)
        pictures_[static_cast<std::size_t>(n)] = TilePicture::builtin(n);
    Lassito.setSingleShot(true);
    connect(&Lassito, &QTimer::timeout, this, &BoardView::LassitoTimer);
}

BoardView::~BoardView()
{
    Lassito.stop();
}

void BoardView::createPanels(QWidget* area)
{
    installBoardAccessibility();
    pTalon = new TalonPanel(area);
    connect(pTalon, &TalonPanel::tileReleased, this, [this](int position) {
        if (flow_)
            flow_->talonTileReleased(position);
    });

    pTabla = new BoardPanel(area);
    pTabla->setPeekTile([this](int column, int row) { return peekTile(column, row); });
    connect(pTabla, &BoardPanel::cellActivated, this, [this](int index) {
        if (flow_)
            flow_->playCell(index);
    });
    // Backspace on the board goes the way of a click on the talon's head.
    connect(pTabla, &BoardPanel::talonHeadRequested, pTalon, &TalonPanel::releaseHead);
}

void BoardView::setGauge(QProgressBar* gauge)
{
    gMuvelet = gauge;
}

bool BoardView::paused() const
{
    return flow_ && flow_->state() == GameState::Paused;
}

void BoardView::showGauge(int maximum)
{
    if (!gMuvelet)
        return;
    gMuvelet->setMaximum(maximum);
    gMuvelet->setValue(0);
    gMuvelet->show();
}

// ---------------------------------------------------------------- tiles

void BoardView::refreshTilePictures()
{
    for (int n = 0; n < kTileCount && n < ilSzamjegyek.size(); ++n) {
        auto& picture = pictures_[static_cast<std::size_t>(n)];
        if (ilSzamjegyek[n].cacheKey() == builtin_[n].cacheKey()) {
            picture = TilePicture::builtin(n);
            continue;
        }
        const TilePicture listed = TilePicture::fromTile(ilSzamjegyek[n], -1);
        // A set file that is the built-in picture on white (the exported
        // Default set, unedited) still paints crisp.
        const bool same = listed.base() == TilePicture::builtin(n).base();
        picture = same ? TilePicture::builtin(n) : listed;
    }
}

void BoardView::drawTileListOnce() const
{
    // The cells need no list: until a tile set replaces a picture they draw
    // the built-in artwork at their own pixel size. The list is drawn when
    // it is read or a set is loaded into it.
    if (!builtin_.isEmpty())
        return;
    builtin_ = builtinTiles();
    ilSzamjegyek = builtin_;
}

FileResult BoardView::applyTileSet(const QString& name)
{
    drawTileListOnce();
    const FileResult loaded = LoadTileSet(folders_, name, ilSzamjegyek);
    refreshTilePictures();
    return loaded;
}

FileResult BoardView::writeDefaultTileSet() const
{
    // Written from the built-in pictures whatever the list holds later; not
    // drawn yet, the export draws only the pictures whose files are missing.
    return exportDefaultTileSet(folders_.data, builtin_);
}

const TilePicture& BoardView::pictureOfTile(int n) const
{
    const int tile = n >= 0 && n < kTileCount ? n : kEmptyTile;
    return pictures_[static_cast<std::size_t>(tile)];
}

TilePicture BoardView::peekTile(int column, int row) const
{
    const int digit = flow_ ? flow_->game().NeededDigit(column, row) : -1;
    return digit < 0 ? TilePicture() : pictureOfTile(digit);
}

void BoardView::clearPeek()
{
    if (pTabla)
        pTabla->clearPeek();
}

// ---------------------------------------------------------------- board

void BoardView::BuildBoard(int cols, int rows)
{
    showGauge(pTabla->cellCount());
    pTabla->freeCells();
    const int s = BoardPanel::cellSizeFor(pTabla->size(), cols, rows);
    showGauge(cols * rows);
    pTabla->build(cols, rows, s, pictureOfTile(kEmptyTile));
    if (gMuvelet)
        gMuvelet->setValue(cols * rows);
    if (!paused())
        pTabla->show();
    if (gMuvelet)
        gMuvelet->hide();
    // A new or loaded game is played from the keyboard at once; a window
    // not active yet gives the focus to the board when it becomes active.
    pTabla->setFocus(Qt::OtherFocusReason);
}

void BoardView::FreeBoard()
{
    pTabla->freeCells();
}

bool BoardView::Atmeretez()
{
    if (!pTabla || !pTabla->hasCells())
        return false;
    showGauge(pTabla->cellCount());
    const int s = pTabla->fittingCellSize();
    // Below 16 the cells are left alone while they still fit: the limit only
    // stops needless shrinking, it must never leave a board cut off.
    if (s < kMinRelayoutCellSize && pTabla->cellSize() <= s) {
        if (gMuvelet)
            gMuvelet->hide();
        return false;
    }
    // The cells are painted by the panel, so placing them is one pass with
    // nothing let through in between.
    pTabla->placeCells(s);
    if (gMuvelet) {
        gMuvelet->setValue(pTabla->cellCount());
        gMuvelet->hide();
    }
    return true;
}

void BoardView::FlashCell(int index)
{
    if (!pTabla->isCell(index))
        return;
    // The waits let anything run, the freeing of this board included.
    const QPointer<BoardPanel> board(pTabla);
    const std::uint64_t generation = pTabla->generation();
    const auto sameBoard = [&] { return board && board->generation() == generation; };
    const TilePicture kept = pTabla->cell(index).picture;
    for (int blink = 0; blink < kBlinks; ++blink) {
        pTabla->fillCellRed(index);
        pTabla->paintCellNow(index);
        Delay(kBlinkDelay);
        if (!sameBoard())
            return;
        pTabla->setCellPicture(index, kept);
        pTabla->paintCellNow(index);
        Delay(kBlinkDelay);
        if (!sameBoard())
            return;
    }
}

void BoardView::Delay(int n)
{
    if (Lassito.isActive())
        return;
    Lassito.setInterval(n * 10);
    lassitoDone_ = false;
    QEventLoop loop;
    connect(&Lassito, &QTimer::timeout, &loop, &QEventLoop::quit);
    Lassito.start();
    loop.exec();
    // The loop also ends when the program does; the wait is over then too.
    Lassito.stop();
}

void BoardView::LassitoTimer()
{
    lassitoDone_ = true;
    Lassito.stop();
}

// ---------------------------------------------------------------- GameView

void BoardView::boardBuilt(int cols, int rows)
{
    BuildBoard(cols, rows);
}

void BoardView::boardFreed()
{
    FreeBoard();
}

void BoardView::cellSet(int index, int tile)
{
    pTabla->showCell(index, tile == kEmptyTile ? -1 : tile, pictureOfTile(tile));
}

void BoardView::talonTileAdded(int index, int digit)
{
    pTalon->AddTalonTile(index, digit, pictureOfTile(digit));
}

void BoardView::talonFreed()
{
    pTalon->FreeTalon();
}

void BoardView::talonShifted(int newDigit)
{
    pTalon->shiftTiles(newDigit, pictureOfTile(newDigit));
}

void BoardView::talonHeadMarked()
{
    pTalon->MarkTalonHead();
}

void BoardView::scoreChanged(std::int32_t score)
{
    emit scoreUpdated(score);
}

void BoardView::blinkCell(int index)
{
    FlashCell(index);
}

} // namespace mirelda
