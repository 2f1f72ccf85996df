// SPDX-License-Identifier: GPL-3.0-or-later
// Times a new 25 x 25 game (board built, filled, painted) and its re-layout on a resize, beside a plain paint of the same cells.
#include "app/app_windows.h"
#include "bench/bench_common.h"
#include "ui/board/board_panel.h"
#include "ui/common/named_font.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace mirelda;

namespace {

constexpr int kRepetitions = 31;
constexpr int kSide = 25;
// The cells the resized window gives: above the 16 below which a re-layout
// leaves the cells as they are.
constexpr int kResizedCell = 20;

// Counts the paints a widget receives, so no timing can pass without one.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& widget) : QObject(&widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(object, event);
    }
};

// The floor: a plain window of the board's size painting the same cells,
// each from one picture of the cell's size, the least a board of those
// cells costs to paint.
class PaintedCells final : public QWidget {
public:
    PaintedCells(QSize size, int cell, const QImage& tile)
        : cell_(cell), tile_(tile.scaled(cell, cell).convertToFormat(QImage::Format_RGB32))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                painter.drawImage(c * cell_, r * cell_, tile_);
    }

private:
    int cell_;
    QImage tile_;
};

bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(10'000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Floor of one paint of the same cells in a plain widget of this size.
std::optional<double> floorMs(QSize size, int cell, const QImage& tile)
{
    PaintedCells floor(size, cell, tile);
    floor.show();
    if (!QTest::qWaitForWindowExposed(&floor))
        return std::nullopt;
    QCoreApplication::processEvents();
    PaintCounter painted(floor);
    const double ms = bench::timeMedianMs(kRepetitions, {}, [&] { floor.repaint(); });
    if (painted.count != kRepetitions) {
        std::fprintf(stderr, "the floor was painted %d times in %d repaints\n", painted.count, kRepetitions);
        return std::nullopt;
    }
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // The program's own font, so the window lays itself out as for players.
    QFont font = namedFont(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    QApplication::setFont(font);

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    AppWindows windows(dir.path() + QLatin1Char('/'));
    TfrmMain& main = *windows.main;
    main.show();
    if (!QTest::qWaitForWindowExposed(&main) || !waitFor([&] { return main.startedUp(); })) {
        std::fprintf(stderr, "the main window did not start up\n");
        return 1;
    }
    GameFlow& flow = main.flow();
    GameHeader& header = flow.header();
    header.Szint = 0;
    header.Oszlop = kSide;
    header.Sor = kSide;
    BoardPanel& board = *main.findChild<BoardPanel*>(QStringLiteral("pTabla"));
    PaintCounter boardPainted(board);
    const QSize startWindow = main.size();
    const QSize startBoard = board.size();
    const QImage tile = main.pictureOfTile(kEmptyTile).base();

    // ---- a new game: board built and filled through the engine, then painted
    const auto noGame = [&] {
        flow.EndGame();
        flow.FreeBoard();
        QCoreApplication::processEvents();
    };
    bool allBuilt = true;
    int paintsBefore = boardPainted.count;
    const double newGame = bench::timeMedianMs(kRepetitions, noGame, [&] {
        flow.game().newBoardAndTalon();
        board.repaint();
        allBuilt = allBuilt && board.cellCount() == kSide * kSide;
    });
    const int newGamePaints = boardPainted.count - paintsBefore;
    const int startCell = board.cellSize();
    if (!allBuilt || newGamePaints < kRepetitions || startCell <= 0) {
        std::fprintf(stderr, "the new games gave %d paints, cells of %d\n", newGamePaints, startCell);
        return 1;
    }
    const std::optional<double> startFloor = floorMs(startBoard, startCell, tile);
    if (!startFloor)
        return 1;

    // ---- the same board re-laid out when the window grows
    const int needed = kSide * kResizedCell + 2;
    const QSize grown(startWindow.width() + std::max(0, needed - startBoard.width()),
                      startWindow.height() + std::max(0, needed - startBoard.height()));
    bool relaid = true;
    // Every time a fresh game at the start size, so no scaled picture of the
    // grown cells is left over from the time before.
    const auto smallGame = [&] {
        main.resize(startWindow);
        relaid = relaid && waitFor([&] { return board.size() == startBoard; });
        flow.game().newBoardAndTalon();
        QCoreApplication::processEvents();
        relaid = relaid && board.cellSize() == startCell;
    };
    paintsBefore = boardPainted.count;
    const double relayout = bench::timeMedianMs(kRepetitions, smallGame, [&] {
        main.resize(grown);
        relaid = relaid && waitFor([&] { return board.cellSize() == kResizedCell; });
        board.repaint();
    });
    if (!relaid || boardPainted.count - paintsBefore < 2 * kRepetitions) {
        std::fprintf(stderr, "the board was not re-laid out to cells of %d each time\n", kResizedCell);
        return 1;
    }
    const std::optional<double> grownFloor = floorMs(board.size(), kResizedCell, tile);
    if (!grownFloor)
        return 1;

    std::printf("# board of %d x %d, median of %d runs, offscreen; board panel %d x %d (cells %d), grown %d x %d "
                "(cells %d); floor: a plain widget of the board's size painting the same cells, one picture each\n",
                kSide, kSide, kRepetitions, startBoard.width(), startBoard.height(), startCell, board.width(),
                board.height(), kResizedCell);
    bench::printFigure("new 25 x 25 game, board built, filled and painted", newGame, *startFloor, "ms");
    bench::printFigure("25 x 25 board re-laid out on a window resize and painted", relayout, *grownFloor, "ms");
    windows.main->flow().EndGame();
    return 0;
}
