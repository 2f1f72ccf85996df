// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the whole program in a folder and leaves a game in progress the way a scenario says, to see that the process ends.
// quit_launcher FOLDER SCENARIO [WAIT] starts a 25 x 25 game in base 16 and then:
//   close, esc, close-save: starts the hint over a board with three cells to show and, inside
//       wait number WAIT of their blink (0 the first cell's red, 1 its tile, 2 its red again,
//       3 its tile again, 4 the next cell's red, ...), leaves by the close box, by Esc, or by
//       the close box answering "Igen" and cancelling the save dialog;
//   modal: opens the results window and, once it is up, the window is closed from outside;
//   help: opens the help over the type dialog of a second new game, leaves it open, presses
//       Esc in it, says "alive" once that has been handled, then leaves by the close box.
// The wait left in is printed as "leaving in wait N, red" (or "tile"), every question answered
// as "asked: TEXT"; the save question is answered "Nem" unless the scenario says otherwise.
#include "app/app_windows.h"
#include "tests/support/modal.h"
#include "ui/board/board_panel.h"
#include "ui/board/board_view.h"
#include "ui/main/fMain.h"

#include <QAction>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// Asks the window to close as its close box does: through the platform window.
void pressCloseBox(QWidget& window)
{
    if (QWindow* handle = window.windowHandle())
        handle->close();
}

void pressKey(QWidget& target, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
}

ModalScript::Step told(ModalScript::Step answer)
{
    return inspectThen(
        [](QWidget* modal) {
            std::printf("asked: %s\n",
                        qPrintable(describeModal(modal).text.replace(QLatin1Char('\n'), QLatin1Char(' '))));
            std::fflush(stdout);
        },
        std::move(answer));
}

// Three empty cells whose neighbours sum to the talon's head, among cells
// that all hold 0: the hint shows exactly these, one after another.
void boardOfThreeHints(TfrmMain& main)
{
    Game& game = main.flow().game();
    Board& board = game.board();
    const int head = game.talon().headDigit();
    for (int r = 1; r <= board.rows(); ++r)
        for (int c = 1; c <= board.columns(); ++c)
            board.SetCell(0, c, r);
    for (const int at : {3, 12, 21}) {
        board.SetCell(kEmptyTile, at, at);
        board.SetCell(head, at - 1, at - 1);
    }
}

// Follows the hint's blink from inside its waits. A wait is counted when it
// begins, seen by the cell turning red or back; waits before the named one
// are cut short by firing the blink's timer at once, and inside the named
// one the leaving starts, so it meets exactly that phase whatever the
// machine's speed: the watch is due long before the wait's own end.
class BlinkWatch : public QObject {
public:
    BlinkWatch(TfrmMain& main, int wait, std::function<void()> leave)
        : view_(main.boardView()), target_(wait), leave_(std::move(leave))
    {
        poll_.setInterval(5);
        connect(&poll_, &QTimer::timeout, this, [this] { look(); });
        poll_.start();
    }
    bool left() const { return left_; }
    // The waits the blink had begun so far.
    int seen() const { return wait_ + 1; }

private:
    bool anyCellRed() const
    {
        const BoardPanel& board = *view_.pTabla;
        for (int i = 0; i < board.cellCount(); ++i)
            if (board.cell(i).picture.hasRedFill())
                return true;
        return false;
    }

    void look()
    {
        if (!view_.Lassito.isActive())
            return;
        const bool red = anyCellRed();
        if (wait_ < 0 || red != red_) {
            ++wait_;
            red_ = red;
        }
        if (wait_ < target_) {
            view_.Lassito.start(0);
            return;
        }
        poll_.stop();
        left_ = true;
        std::printf("leaving in wait %d, %s\n", wait_, red_ ? "red" : "tile");
        std::fflush(stdout);
        leave_();
    }

    BoardView& view_;
    const int target_;
    std::function<void()> leave_;
    QTimer poll_;
    int wait_ = -1;
    bool red_ = false;
    bool left_ = false;
};

bool startGame(TfrmMain& main)
{
    GameHeader& h = main.flow().header();
    h.Oszlop = 25;
    h.Sor = 25;
    h.Szamjegy = 16;
    h.Talon = 5;
    h.IdoEgyseg = 0;
    ModalScript starting;
    starting.then([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); })
        .then(acceptInput(QStringLiteral("Kilépő")));
    main.action(ToolButton::New)->trigger();
    return main.flow().state() == GameState::Running;
}

QWidget* helpWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("mireldaHelpWindow") && widget->isVisible())
            return widget;
    return nullptr;
}

// The answers to the questions of leaving, made when the leaving starts so
// that no window open before it is taken for one of them.
std::shared_ptr<ModalScript> answerLeaving(const QByteArray& scenario)
{
    auto script = std::make_shared<ModalScript>();
    if (scenario == "close-save")
        script->then(told(clickButton(QStringLiteral("&Igen")))).then(rejectModal());
    else
        script->then(told(clickButton(QStringLiteral("&Nem"))));
    return script;
}

void runScenario(TfrmMain* main, const QByteArray& scenario, int wait,
                 std::shared_ptr<std::shared_ptr<ModalScript>> script)
{
    if (scenario == "modal") {
        // The results window stays open until the close comes from outside.
        QTimer::singleShot(0, main, [main, scenario, script] {
            waitUntil([] { return QApplication::activeModalWidget() != nullptr; });
            *script = answerLeaving(scenario);
            main->close();
        });
        main->action(ToolButton::HighScore)->trigger();
        return;
    }
    if (scenario == "help") {
        QTimer::singleShot(0, main, [main, scenario, script] {
            if (QWidget* help = helpWindow())
                pressKey(*help, Qt::Key_Escape);
            // Anything the key set going has been posted before this.
            QTimer::singleShot(0, main, [main, scenario, script] {
                std::printf("alive\n");
                std::fflush(stdout);
                *script = answerLeaving(scenario);
                pressCloseBox(*main);
            });
        });
        return;
    }
    boardOfThreeHints(*main);
    BlinkWatch watch(*main, wait, [main, scenario, script] {
        *script = answerLeaving(scenario);
        if (scenario == "esc")
            pressKey(*main, Qt::Key_Escape);
        else
            pressCloseBox(*main);
    });
    main->action(ToolButton::Hint)->trigger();
    if (watch.left())
        return;
    std::printf("the hint ended after %d waits\n", watch.seen());
    std::fflush(stdout);
    QCoreApplication::exit(4);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: quit_launcher FOLDER close|esc|close-save|modal|help [WAIT]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray scenario = argv[2];
    const int wait = argc > 3 ? QByteArray(argv[3]).toInt() : 0;

    RunOptions options;
    options.programFolder = TfrmMain::withTrailingSeparator(folder);
    options.shown = [=](AppWindows& windows) {
        TfrmMain* main = windows.main.get();
        QTimer::singleShot(0, main, [=] {
            waitUntil([main] { return main->startedUp(); });
            if (!startGame(*main)) {
                std::fprintf(stderr, "no game started\n");
                QCoreApplication::exit(3);
                return;
            }
            if (scenario == "help") {
                // F1 in the type dialog of a second game; the dialog is then
                // cancelled with the help left open.
                ModalScript typeDialog;
                typeDialog.then([](QWidget* modal) {
                    pressKey(*modal, Qt::Key_F1);
                    waitUntil([] { return helpWindow() != nullptr; });
                    static_cast<QDialog*>(modal)->reject();
                });
                main->action(ToolButton::New)->trigger();
            }
            auto script = std::make_shared<std::shared_ptr<ModalScript>>();
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [script] { script->reset(); });
            runScenario(main, scenario, wait, script);
        });
    };
    return runMirelda(argc, argv, options);
}
