// SPDX-License-Identifier: GPL-3.0-or-later
// The session's end, SIGTERM and a lost focus turned into writes of the resume file, and the first two into the program's end.
#include "app/game_keeper.h"

#include <QMetaObject>
#include <QSessionManager>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace mirelda {

namespace {

// The write end of the self-pipe. A signal handler can reach nothing but a
// global, and may do nothing but write a byte: this is the one value the
// program keeps process-wide.
volatile std::sig_atomic_t terminatePipe = -1;

extern "C" void onTerminateSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe holds a pending request already.
    [[maybe_unused]] const ssize_t written = ::write(terminatePipe, &byte, 1);
    errno = saved;
}

// Written first and at once, since whoever ends the program may not wait
// long; the program then ends from the event loop, asking nothing.
void endWithoutQuestions(TfrmMain& window)
{
    window.flow().endSession();
    QMetaObject::invokeMethod(&window, &TfrmMain::quitProgram, Qt::QueuedConnection);
}

} // namespace

GameKeeper::GameKeeper(QGuiApplication& app, TfrmMain& window) : window_(window)
{
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &window,
        [&window](QSessionManager&) { endWithoutQuestions(window); }, Qt::DirectConnection);
    // The program as a whole lost the focus, not a window to one of its own
    // dialogs: the player may not come back to it.
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &window, [&window](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            window.flow().windowDeactivated();
    });
    watchTerminate();
}

GameKeeper::~GameKeeper()
{
    if (installed_)
        ::sigaction(SIGTERM, &previous_, nullptr);
    notifier_.reset();
    terminatePipe = -1;
    for (const int fd : pipe_) {
        if (fd >= 0)
            ::close(fd);
    }
}

void GameKeeper::watchTerminate()
{
    // Without a pipe SIGTERM keeps its default: the program ends as killed,
    // and the last write stays for the next start.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    terminatePipe = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &window_, [this] {
        drainPipe();
        endWithoutQuestions(window_);
    });
    struct sigaction action {};
    action.sa_handler = onTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = ::sigaction(SIGTERM, &action, &previous_) == 0;
}

void GameKeeper::drainPipe()
{
    char bytes[16];
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace mirelda
