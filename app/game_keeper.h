// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the game in progress on disk whenever the program may not come back to it: the end of the desktop session, SIGTERM, the program losing the focus.
#pragma once

#include "ui/main/fMain.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <csignal>
#include <memory>

namespace mirelda {

// Wires the running program's ends that no question may hold up to the
// game flow: the session's end and SIGTERM write the resume file and end the
// program without a question; a focus lost writes it and play goes on. While
// the keeper lives SIGTERM reaches the event loop through a self-pipe; its
// default handling is back once the keeper is gone.
class GameKeeper {
public:
    GameKeeper(QGuiApplication& app, TfrmMain& window);
    ~GameKeeper();
    GameKeeper(const GameKeeper&) = delete;
    GameKeeper& operator=(const GameKeeper&) = delete;

private:
    void watchTerminate();
    void drainPipe();

    TfrmMain& window_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previous_ {};
    bool installed_ = false;
};

} // namespace mirelda
