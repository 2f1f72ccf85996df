// SPDX-License-Identifier: GPL-3.0-or-later
// One program per folder: a lock in the folder, and a local socket a later start asks to bring this program to the front.
#pragma once

#include <QByteArray>
#include <QString>

#include "app/folder_lock.h"

#include <chrono>
#include <functional>
#include <memory>

namespace mirelda {

class RaiseServer;

class SingleInstance {
public:
    enum class Claim {
        First,   // this start holds the folder; listen() answers later ones
        Raised,  // a program already running in the folder came to the front
        Running, // one runs in the folder but did not answer
        Foreign, // one runs, but another user's program took its socket's name
        Unlocked // no lock can be had and no program of ours answered: run, and answer later starts
    };

    // The lock's file in folder; the server's name is derived from the
    // folder, so each folder has its own.
    explicit SingleInstance(const QString& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock (the kernel's, so whatever a dead program left is no
    // lock); or, while another program holds it, asks that one to come to
    // the front, passing token on, for up to patience. The lock alone tells
    // whether another program runs, so the first start opens no socket here.
    // Where no lock can be had (a file system without locks, a lock file
    // that cannot be used, a folder that cannot be written) a program of
    // ours that answers is raised, and otherwise this one runs.
    Claim claim(const QByteArray& token, std::chrono::milliseconds patience);

    // Hungarian, for a "Hiba" box before the game goes on: why the lock's
    // file could not be used. Empty when there is nothing to tell.
    const QString& problem() const { return lock_.problem(); }

    // Starts answering later starts, once this one holds the folder; false
    // when it does not, or the socket cannot be opened. A later start keeps
    // asking for a while, so this may wait until the window is on screen.
    bool listen();
    bool listening() const { return server_ != nullptr; }

    // What the first program does when a later start asks; it gets the
    // later start's activation token, maybe empty.
    void setRaiseHandler(std::function<void(const QByteArray& token)> raise) { raise_ = std::move(raise); }

    static QString lockFileName();
    // The local server's name for folder and the user.
    static QString serverName(const QString& folder);

    enum class Answer { Raised, Nobody, Foreign };
    // Asks the program listening on name to come to the front; the token
    // goes only to a program of this user's.
    static Answer askToRaise(const QString& name, const QByteArray& token);

private:
    QString folder_;
    FolderLock lock_;
    bool mayListen_ = false; // holds the folder, or nobody can hold it
    std::unique_ptr<RaiseServer> server_;
    std::function<void(const QByteArray&)> raise_;
};

} // namespace mirelda
