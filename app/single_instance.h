// SPDX-License-Identifier: GPL-3.0-or-later
// One program per folder: a lock in the folder, and a local server a later start asks to bring this program to the front.
#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace mirelda {

class SingleInstance {
public:
    enum class Claim {
        First,   // this start holds the folder and listens for later ones
        Raised,  // a program already running in the folder came to the front
        Running, // one runs in the folder but did not answer
        Unlocked // the folder takes no lock (it cannot be written): run as ever
    };

    // The lock's file in folder; the server's name is derived from the
    // folder, so each folder has its own.
    explicit SingleInstance(const QString& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock (a lock left by a program that no longer runs is taken
    // over) and listens; or, while another program holds it, asks that one
    // to come to the front, passing token on, for up to patience.
    Claim claim(const QByteArray& token, std::chrono::milliseconds patience);

    // What the first program does when a later start asks; it gets the
    // later start's activation token, maybe empty.
    void setRaiseHandler(std::function<void(const QByteArray& token)> raise) { raise_ = std::move(raise); }

    static QString lockFileName();
    // The local server's name for folder and the user.
    static QString serverName(const QString& folder);

private:
    bool listen();
    void answer(QLocalSocket* socket);
    static bool askToRaise(const QString& name, const QByteArray& token);

    QString folder_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void(const QByteArray&)> raise_;
};

} // namespace mirelda
