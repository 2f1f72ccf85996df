// SPDX-License-Identifier: GPL-3.0-or-later
// Times a new 25 x 25 game (board built, filled, painted) and its re-layout on a resize, beside one paint of the area.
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

// The floor: one window of the board's size painted with one picture that
// covers it, the least any paint of that area costs.
class OneImage final : public QWidget {
public:
    OneImage(QSize size, const QImage& tile)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image_);
        painter.drawImage(image_.rect(), tile);
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    QImage image_;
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

// Floor of one paint of a widget of this size, painted as the board is.
std::optional<double> floorMs(QSize size, const QImage& tile)
{
    OneImage floor(size, tile);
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
    const std::optional<double> startFloor = floorMs(startBoard, tile);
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
    const std::optional<double> grownFloor = floorMs(board.size(), tile);
    if (!grownFloor)
        return 1;

    std::printf("# board of %d x %d, median of %d runs, offscreen; board panel %d x %d (cells %d), grown %d x %d "
                "(cells %d)\n",
                kSide, kSide, kRepetitions, startBoard.width(), startBoard.height(), startCell, board.width(),
                board.height(), kResizedCell);
    bench::printFigure("new 25 x 25 game, board built, filled and painted", newGame, *startFloor, "ms");
    bench::printFigure("25 x 25 board re-laid out on a window resize and painted", relayout, *grownFloor, "ms");
    windows.main->flow().EndGame();
    return 0;
}
