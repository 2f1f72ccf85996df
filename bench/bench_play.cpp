// SPDX-License-Identifier: GPL-3.0-or-later
// Instructions of a move and of an idle clock tick, each with its repaint, beside a plain window repainting the same places.
// "bench_play" runs itself under callgrind once per figure; "bench_play MODE" is one such run,
// counting only the work its mode names.
#include "bench/bench_common.h"
#include "tests/support/fmain_fixture.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <map>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define MIRELDA_TOGGLE_COUNTING() CALLGRIND_TOGGLE_COLLECT
#else
#define MIRELDA_TOGGLE_COUNTING() ((void)0)
#endif

using namespace mirelda;

namespace {

constexpr int kSide = 25;
constexpr int kTimes = 20;
constexpr int kWarmMoves = 60;

// What the window repainted, in the main window's coordinates: the floor
// repaints the same places.
class PaintedPlaces final : public QObject {
public:
    explicit PaintedPlaces(QWidget& window) : window_(window)
    {
        for (QWidget* widget : window.findChildren<QWidget*>())
            widget->installEventFilter(this);
        window.installEventFilter(this);
    }
    QRegion region;
    int paints = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(object);
            const QPoint offset = widget == &window_ ? QPoint() : widget->mapTo(&window_, QPoint());
            region += static_cast<QPaintEvent*>(event)->region().translated(offset);
            if (qEnvironmentVariableIsSet("MIRELDA_BENCH_SHOW_PAINTS"))
                std::fprintf(stderr, "painted %s %s: %d x %d at %d, %d\n", widget->metaObject()->className(),
                             qPrintable(widget->objectName()), static_cast<QPaintEvent*>(event)->rect().width(),
                             static_cast<QPaintEvent*>(event)->rect().height(),
                             static_cast<QPaintEvent*>(event)->rect().x(),
                             static_cast<QPaintEvent*>(event)->rect().y());
            ++paints;
        }
        return QObject::eventFilter(object, event);
    }

private:
    QWidget& window_;
};

// The floor: a plain window of the main window's size that paints the
// board's cells as pictures of the same size at the same places, the talon
// likewise and the score as a plain label's text.
class PlainBoard final : public QWidget {
public:
    PlainBoard(test::StartedApp& app) : app_(app)
    {
        resize(app.main().size());
        board_ = QRect(app.boardPanel().mapTo(&app.main(), QPoint()), app.boardPanel().size());
        talon_ = QRect(app.talonPanel().mapTo(&app.main(), QPoint()), app.talonPanel().size());
        score_ = new QLabel(this);
        const QWidget& field = *app.main().findChild<QWidget*>(QStringLiteral("ePontok"));
        score_->setGeometry(QRect(field.mapTo(&app.main(), QPoint()), field.size()));
        score_->setFont(field.font());
        cell_ = app.boardPanel().cellSize();
        // In the form the program keeps its scaled pictures in.
        const QImage base = app.main().pictureOfTile(kEmptyTile).base();
        tile_ = base.scaled(cell_, cell_).convertToFormat(QImage::Format_RGB32);
        // The talon shows a picture at its own size where it fits the tile.
        talonTile_ = base.scaled(fittedRect(base.size(), app.talonPanel().tileRect(0), false).size())
                         .convertToFormat(QImage::Format_RGB32);
    }
    QLabel* score_ = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRegion& exposed = event->region();
        // Only the cells under each exposed part, found by division.
        for (const QRect& part : exposed) {
            const QRect cells = part.intersected(board_).translated(-board_.topLeft());
            if (cells.isEmpty())
                continue;
            for (int r = cells.top() / cell_; r <= std::min(kSide - 1, cells.bottom() / cell_); ++r)
                for (int c = cells.left() / cell_; c <= std::min(kSide - 1, cells.right() / cell_); ++c)
                    painter.drawImage(board_.topLeft() + QPoint(c * cell_, r * cell_), tile_);
        }
        for (int i = 0; i < app_.header().Talon; ++i) {
            const QRect place = app_.talonPanel().tileRect(i).translated(talon_.topLeft());
            if (exposed.intersects(place))
                painter.drawImage(place.topLeft(), talonTile_);
        }
    }

private:
    test::StartedApp& app_;
    QRect board_;
    QRect talon_;
    QImage tile_;
    QImage talonTile_;
    int cell_ = 0;
};

// The bottom right corner and its neighbours made empty, one neighbour a
// 1 when the head is 0: the corner's click then puts the head down, the
// talon moves on and the score changes, as most moves of a game do. The
// talon stays as play left it, with the pictures it already shows.
void prepareMove(test::StartedApp& app)
{
    Board& board = app.board();
    for (const auto& [c, r] : {std::pair{kSide, kSide}, {kSide - 1, kSide}, {kSide, kSide - 1}, {kSide - 1, kSide - 1}})
        board.SetCell(kEmptyTile, c, r);
    if (app.head() == 0)
        board.SetCell(1, kSide - 1, kSide - 1);
    QCoreApplication::processEvents();
}

// Runs work kTimes, counting only it and the events it leaves; prepare
// runs uncounted before each.
void counted(const std::function<void()>& prepare, const std::function<void()>& work)
{
    for (int i = 0; i < kTimes; ++i) {
        if (prepare)
            prepare();
        MIRELDA_TOGGLE_COUNTING();
        work();
        QCoreApplication::processEvents();
        MIRELDA_TOGGLE_COUNTING();
    }
}

int runMode(const char* mode)
{
    test::StartedApp app;
    if (!app.ok())
        return 1;
    app.main().show();
    if (!QTest::qWaitForWindowExposed(&app.main()))
        return 1;
    app.setGame(kSide, kSide, 16, 5, 0, 1'000'000);
    if (!app.startConfiguredGame()) {
        std::fprintf(stderr, "no game started\n");
        return 1;
    }
    QCoreApplication::processEvents();
    const int corner = app.board().CellIndex(kSide, kSide);
    // A game under way: every digit's picture and glyphs have been drawn
    // once, as after the first minutes of play.
    for (int i = 0; i < kWarmMoves; ++i) {
        prepareMove(app);
        app.flow().playCell(corner);
        QCoreApplication::processEvents();
    }
    // One move more, to learn what a move repaints.
    prepareMove(app);
    PaintedPlaces places(app.main());
    app.flow().playCell(corner);
    QCoreApplication::processEvents();
    const QRegion moved = places.region;
    if (places.paints == 0) {
        std::fprintf(stderr, "the move repainted nothing\n");
        return 1;
    }
    PlainBoard floor(app);
    floor.show();
    if (!QTest::qWaitForWindowExposed(&floor))
        return 1;
    QCoreApplication::processEvents();
    int score = 0;
    if (std::strcmp(mode, "move") == 0) {
        counted([&] { prepareMove(app); }, [&] { app.flow().playCell(corner); });
    } else if (std::strcmp(mode, "move-floor") == 0) {
        counted({}, [&] {
            floor.update(moved);
            floor.score_->setText(InfoBar::scoreText(++score));
        });
    } else if (std::strcmp(mode, "tick") == 0) {
        counted({}, [&] { app.flow().IdoSzamlaloTimer(); });
    } else if (std::strcmp(mode, "tick-floor") == 0) {
        counted({}, [&] { floor.score_->setText(formatTime(++score)); });
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode);
        return 2;
    }
    std::printf("paints %d\n", places.paints);
    app.flow().EndGame();
    return 0;
}

// Instructions of one mode's work, per time; -1 when the run failed.
double countMode(const QString& valgrind, const QString& folder, const char* mode)
{
    const QString out = QDir(folder).filePath(QStringLiteral("callgrind.") + QLatin1String(mode));
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(valgrind, {QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
                             QStringLiteral("--callgrind-out-file=") + out, QCoreApplication::applicationFilePath(),
                             QLatin1String(mode)});
    if (!process.waitForFinished(600'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "the %s run failed\n", mode);
        return -1;
    }
    const double total = bench::countedInstructions(out);
    return total > 0 ? total / kTimes : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    if (argc == 2)
        return runMode(argv[1]);

    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        std::printf("# no instruction counts: valgrind is missing\n");
        return 0;
    }
    QTemporaryDir outputs;
    const QString keep = qEnvironmentVariable("MIRELDA_BENCH_CALLGRIND_DIR");
    const QString folder = keep.isEmpty() ? outputs.path() : keep;
    QDir().mkpath(folder);
    const double move = countMode(valgrind, folder, "move");
    const double moveFloor = countMode(valgrind, folder, "move-floor");
    const double tick = countMode(valgrind, folder, "tick");
    const double tickFloor = countMode(valgrind, folder, "tick-floor");
    if (move <= 0 || moveFloor <= 0 || tick <= 0 || tickFloor <= 0)
        return 1;
    std::printf("# 25 x 25 game on screen, callgrind, offscreen, mean of %d; floor: a plain window of the same size "
                "repainting the same places with pictures of the same cells and a label's text\n",
                kTimes);
    bench::printFigure("a move (a head put down) with its repaint, instructions", move / 1e3, moveFloor / 1e3, "k");
    bench::printFigure("an idle clock tick with its repaint, instructions", tick / 1e3, tickFloor / 1e3, "k");
    return 0;
}
