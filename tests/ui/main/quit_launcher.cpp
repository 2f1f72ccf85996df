// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the whole program in a folder and leaves a game in progress the way a scenario says, to see that the process ends.
// quit_launcher FOLDER SCENARIO DELAY_MS starts a 25 x 25 game in base 16 and then:
//   close, esc, close-save: starts the hint and DELAY_MS later leaves by the close box, by Esc,
//       or by the close box answering "Igen" and cancelling the save dialog;
//   modal: opens the results window and DELAY_MS later the window is closed from outside;
//   help: opens the help over the type dialog of a second new game, leaves it open, presses
//       Esc in it DELAY_MS later, says "alive" half a second after that, then leaves by the close box.
// Every question answered is printed as "asked: TEXT"; the save question is answered "Nem"
// unless the scenario says otherwise.
#include "app/app_windows.h"
#include "tests/support/modal.h"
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

void runScenario(TfrmMain* main, const QByteArray& scenario, int delayMs,
                 std::shared_ptr<std::shared_ptr<ModalScript>> script)
{
    if (scenario == "modal") {
        // The results window stays open until the close comes from outside.
        QTimer::singleShot(delayMs, main, [main, scenario, script] {
            *script = answerLeaving(scenario);
            main->close();
        });
        main->action(ToolButton::HighScore)->trigger();
        return;
    }
    if (scenario == "help") {
        QTimer::singleShot(delayMs, main, [main, scenario, script] {
            if (QWidget* help = helpWindow())
                pressKey(*help, Qt::Key_Escape);
            QTimer::singleShot(500, main, [main, scenario, script] {
                std::printf("alive\n");
                std::fflush(stdout);
                *script = answerLeaving(scenario);
                pressCloseBox(*main);
            });
        });
        return;
    }
    QTimer::singleShot(delayMs, main, [main, scenario, script] {
        *script = answerLeaving(scenario);
        if (scenario == "esc")
            pressKey(*main, Qt::Key_Escape);
        else
            pressCloseBox(*main);
    });
    main->action(ToolButton::Hint)->trigger();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: quit_launcher FOLDER close|esc|close-save|modal|help DELAY_MS\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray scenario = argv[2];
    const int delayMs = QByteArray(argv[3]).toInt();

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
            runScenario(main, scenario, delayMs, script);
        });
    };
    return runMirelda(argc, argv, options);
}
