// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program run as players run it, for the restart tests: it plays up to a point and is then
// killed or left, or it starts again in the same folder, answers the first box and tells what it found.
//
//   resume_child play <folder> move|skip|hint|pause|focus|close-nem|close-igen|esc
//       makes a known 10 x 10 game with a clock and one move in it, then: nothing more (move), a skip,
//       the hint (still blinking when "ready" comes), the pause or the program losing the focus.
//       It prints "written <game>" after each step that keeps the game on disk, then
//       "current <game>" and "ready", and waits for its end (SIGKILL or SIGTERM). The session
//       scenarios (session-move, session-pause) then end the desktop session as the session
//       manager does, through the application's commitDataRequest. The close and Esc
//       scenarios leave instead: the close box with the save question answered "Nem", or "Igen"
//       and a save to Save/kilepes.mrd, or Esc answered "Nem".
//   resume_child restart <folder> Igen|Nem|OK|none
//       answers the first box with that button (none: any box is refused), prints
//       "seen <caption>|<text>" for each box answered, "state <NoGame|Running|Paused>" and, with a
//       game in progress, "game <game>"; then it ends at once, as a crash would.
// Any box nobody expects is refused and printed as "unexpected <caption>|<text>".
#include "app/app_windows.h"
#include "engine/MrdConst.h"
#include "tests/support/modal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <private/qguiapplication_p.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

using namespace mirelda;
using namespace mirelda::test;

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString& why)
{
    say(QStringLiteral("error ") + why);
    ::_exit(3);
}

// The game on screen in one line: what the resume file must bring back.
QString describe(GameFlow& flow)
{
    QStringList cells;
    for (const std::int32_t v : flow.game().board().values())
        cells << QString::number(v);
    QStringList talon;
    for (const int d : flow.game().talon().digits())
        talon << QString::number(d);
    return QStringLiteral("name=%1|score=%2|seconds=%3|size=%4x%5|cells=%6|talon=%7")
        .arg(flow.playerName())
        .arg(flow.game().score())
        .arg(flow.elapsedSeconds())
        .arg(flow.header().Oszlop)
        .arg(flow.header().Sor)
        .arg(cells.join(QLatin1Char(',')), talon.join(QLatin1Char(',')));
}

QString stateName(GameState state)
{
    switch (state) {
    case GameState::NoGame:
        return QStringLiteral("NoGame");
    case GameState::Running:
        return QStringLiteral("Running");
    case GameState::Paused:
        return QStringLiteral("Paused");
    }
    return QStringLiteral("?");
}

QString told(const SeenModal& seen)
{
    return QStringLiteral("%1|%2").arg(seen.title, QString(seen.text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

// Prints every box that the script it watches refused.
void reportUnexpected(ModalScript& script, QObject& owner)
{
    auto* watch = new QTimer(&owner);
    auto printed = std::make_shared<int>(0);
    QObject::connect(watch, &QTimer::timeout, &owner, [&script, printed] {
        const auto& refused = script.unexpected();
        for (; *printed < refused.size(); ++*printed)
            say(QStringLiteral("unexpected ") + told(refused[*printed]));
    });
    watch->start(20);
}

// Told once the file holds it, so a kill after this line finds it there.
void sayWritten(GameFlow& flow)
{
    flow.flushResume();
    say(QStringLiteral("written ") + describe(flow));
}

void tick(GameFlow& flow, int times)
{
    for (int i = 0; i < times; ++i)
        flow.IdoSzamlaloTimer();
}

// A 10 x 10 game in base 10 with a clock and a talon of three: five digits
// in the top row, the rest empty. The move on the far corner puts the 7
// down and goes on; then the head is 0, which almost every empty cell
// matches, so the hint blinks for a long time.
void startKnownGame(TfrmMain& main)
{
    GameFlow& flow = main.flow();
    // Only tick() moves the clock, so the seconds are known.
    flow.setClockPeriod(24 * 3600 * 1000);
    GameHeader& h = flow.header();
    h.Oszlop = 10;
    h.Sor = 10;
    h.Szamjegy = 10;
    h.Talon = 3;
    h.Tipus = 0;
    h.IdoEgyseg = 20;
    setDefaultScoring(h);

    ModalScript starting;
    starting.then([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); })
        .then(acceptInput(QStringLiteral("Kovács Éva")));
    main.action(ToolButton::New)->trigger();
    if (!waitUntil([&] { return starting.done(); }) || flow.state() != GameState::Running)
        fail(QStringLiteral("no game started"));

    Board& board = flow.game().board();
    for (int i = 0; i < board.cellCount(); ++i) {
        const CellPos cell = board.IndexToCell(i);
        board.SetCell(kEmptyTile, cell.column, cell.row);
    }
    for (int c = 1; c <= 5; ++c)
        board.SetCell(c, c, 1);
    Talon& talon = flow.game().talon();
    talon.FreeTalon();
    talon.AddTalonTile(0, 7);
    talon.AddTalonTile(1, 0);
    talon.AddTalonTile(2, 0);
    talon.MarkTalonHead();

    tick(flow, 7);
    flow.playCell(board.CellIndex(10, 10));
    if (flow.state() != GameState::Running)
        fail(QStringLiteral("the move ended the game"));
    sayWritten(flow);
    // Not written: a kill loses these seconds, SIGTERM keeps them.
    tick(flow, 3);
}

void sayReady(GameFlow& flow)
{
    say(QStringLiteral("current ") + describe(flow));
    say(QStringLiteral("ready"));
}

// The hint runs from the event loop; "ready" comes from a timer that fires
// inside its blinks.
void startHint(TfrmMain& main)
{
    GameFlow& flow = main.flow();
    auto* watch = new QTimer(&main);
    QObject::connect(watch, &QTimer::timeout, &main, [watch, &flow] {
        if (!flow.game().busy())
            return;
        watch->stop();
        sayReady(flow);
    });
    watch->start(20);
    QTimer::singleShot(0, main.action(ToolButton::Hint), &QAction::trigger);
}

void pressEscape(QWidget& target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
}

// Leaves by the close box or Esc; the answers are made before the leaving
// starts and live until the program ends.
void leave(TfrmMain& main, const QString& scenario)
{
    auto* script = new ModalScript(&main);
    reportUnexpected(*script, main);
    if (scenario == QLatin1String("close-igen")) {
        const QString path = QDir(main.programFolder()).filePath(QStringLiteral("Save/kilepes.mrd"));
        main.setNativeFileDialogs(false);
        script->then(clickButton(QStringLiteral("&Igen")))
            .then(chooseFile(path))
            .then(clickButton(QStringLiteral("OK")));
    } else {
        script->then(clickButton(QStringLiteral("&Nem")));
    }
    sayReady(main.flow());
    if (scenario == QLatin1String("esc")) {
        pressEscape(main);
        return;
    }
    if (QWindow* handle = main.windowHandle())
        handle->close();
}

// The session manager asks the program to keep its data: the request the
// platform's session support hands the application.
void endSession(TfrmMain& main)
{
    QTimer::singleShot(0, &main, [] { QGuiApplicationPrivate::instance()->commitData(); });
}

void play(TfrmMain& main, QString scenario)
{
    const bool sessionEnds = scenario.startsWith(QLatin1String("session-"));
    if (sessionEnds)
        scenario.remove(0, int(std::strlen("session-")));
    startKnownGame(main);
    GameFlow& flow = main.flow();
    if (scenario.startsWith(QLatin1String("close-")) || scenario == QLatin1String("esc")) {
        leave(main, scenario);
        return;
    }
    // From here on every box is refused and told.
    auto* refuser = new ModalScript(&main);
    reportUnexpected(*refuser, main);
    if (scenario == QLatin1String("hint")) {
        startHint(main);
        return;
    }
    if (scenario == QLatin1String("skip")) {
        flow.talonTileReleased(1);
        sayWritten(flow);
    } else if (scenario == QLatin1String("pause")) {
        main.action(ToolButton::Pause)->trigger();
        sayWritten(flow);
    } else if (scenario == QLatin1String("focus")) {
        // As the platform tells it when the player turns to another program.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        sayWritten(flow);
    } else if (scenario != QLatin1String("move")) {
        fail(QStringLiteral("unknown scenario ") + scenario);
    }
    sayReady(flow);
    if (sessionEnds)
        endSession(main);
}

// The start-up work is run here, before the event loop would run it, so
// that it has surely returned, its boxes answered, when the findings are
// printed; the run the event loop then asks for finds it done.
void restart(TfrmMain& main, const ModalScript& script)
{
    main.FormActivate();
    if (!script.done())
        fail(QStringLiteral("the start-up asked less than expected"));
    for (const SeenModal& seen : script.seen())
        say(QStringLiteral("seen ") + told(seen));
    for (const SeenModal& seen : script.unexpected())
        say(QStringLiteral("unexpected ") + told(seen));
    GameFlow& flow = main.flow();
    say(QStringLiteral("state ") + stateName(flow.state()));
    if (inProgress(flow.state()))
        say(QStringLiteral("game ") + describe(flow));
    ::_exit(0);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: resume_child play|restart FOLDER WHAT\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString what = QString::fromLocal8Bit(argv[3]);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};

    std::unique_ptr<ModalScript> startScript;
    RunOptions options;
    options.programFolder = TfrmMain::withTrailingSeparator(folder);
    options.shown = [&](AppWindows& windows) {
        TfrmMain* main = windows.main.get();
        if (mode == QLatin1String("restart")) {
            // Made before the start-up work runs, so its first box is answered.
            startScript = std::make_unique<ModalScript>();
            // A game taken up stands still, so what is printed is what was read.
            main->flow().setClockPeriod(24 * 3600 * 1000);
            if (what != QLatin1String("none"))
                startScript->then(clickButton(what));
            restart(*main, *startScript);
            return;
        }
        QTimer::singleShot(0, main, [main, what] {
            if (!waitUntil([main] { return main->startedUp(); }))
                fail(QStringLiteral("the window did not start"));
            play(*main, what);
        });
    };
    return runMirelda(qtArgc, qtArgv, options);
}
