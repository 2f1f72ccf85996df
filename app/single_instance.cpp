// SPDX-License-Identifier: GPL-3.0-or-later
// The folder's lock and the talk between a later start and the program that runs: "raise <token>", answered "raised".
#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

namespace mirelda {

namespace {

constexpr char kRaise[] = "raise";
constexpr char kRaised[] = "raised\n";
// More than any request of ours: a client sending more is cut off.
constexpr qint64 kMaxRequest = 4096;

QString canonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder) : folder_(folder), lock_(QDir(folder).filePath(lockFileName()))
{
    // Held for the whole run, so never stale by age; a lock whose program no
    // longer runs is stale by its process.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockFileName()
{
    return QStringLiteral(".Mirelda.lock");
}

QString SingleInstance::serverName(const QString& folder)
{
    // The user is part of the name: another user's program in a shared
    // folder is not ours to raise.
    const QByteArray key = canonicalFolder(folder).toUtf8() + '\n' + QByteArray::number(::getuid());
    return QStringLiteral("Mirelda-") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

SingleInstance::Claim SingleInstance::claim(const QByteArray& token, std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    const QString name = serverName(folder_);
    for (;;) {
        if (lock_.tryLock(0)) {
            listen();
            return Claim::First;
        }
        if (lock_.error() != QLockFile::LockFailedError)
            return Claim::Unlocked;
        // The holder may still be starting, before its server listens.
        if (askToRaise(name, token))
            return Claim::Raised;
        if (deadline.hasExpired())
            return Claim::Running;
        QThread::msleep(100);
    }
}

bool SingleInstance::listen()
{
    server_ = std::make_unique<QLocalServer>();
    // A name outside the file system: a killed program leaves no socket
    // file behind for the next start to trip over.
    server_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    const QString name = serverName(folder_);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { answer(socket); });
            answer(socket);
        }
    });
    return server_->listen(name);
}

void SingleInstance::answer(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequest)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxRequest).trimmed();
    const qsizetype space = line.indexOf(' ');
    const QByteArray command = space < 0 ? line : line.first(space);
    if (command != kRaise) {
        socket->abort();
        return;
    }
    if (raise_)
        raise_(space < 0 ? QByteArray() : line.mid(space + 1));
    socket->write(kRaised);
    socket->disconnectFromServer();
}

bool SingleInstance::askToRaise(const QString& name, const QByteArray& token)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000))
        return false;
    QByteArray request = kRaise;
    // The token is one word from the environment; anything else is dropped.
    if (!token.isEmpty() && !token.contains(' ') && !token.contains('\n'))
        request += ' ' + token;
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(1000))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(3000))
            return false;
    }
    return socket.readLine() == kRaised;
}

} // namespace mirelda
