// SPDX-License-Identifier: GPL-3.0-or-later
// The folder's lock and the talk between a later start and the program that runs: "raise <token>", answered "raised".
#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include <sys/types.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The socket is a Unix one in the abstract namespace, spoken to through the
// system's calls and QtCore's socket notifier rather than QtNetwork: that
// library and the ones it pulls in would be loaded and relocated at every
// start only for the rare later start that asks.
namespace mirelda {

namespace {

constexpr char kRaise[] = "raise";
constexpr char kRaised[] = "raised\n";
// More than any request of ours: a client sending more is cut off.
constexpr qsizetype kMaxRequest = 4096;
// Later starts of the player's own at a time; more wait in the backlog.
constexpr int kMaxConnections = 4;
// A connection that says no whole line in this time is closed.
constexpr int kIdleMs = 2000;
// The pause after an accept() failed for want of descriptors or memory.
constexpr int kAcceptPauseMs = 200;
// Connections taken in one turn of the loop, so a flood never holds it.
constexpr int kAcceptsPerTurn = 64;
// Another user's connections closed within one window before accepting
// pauses: one who connects in a loop gets the program's time only a little.
constexpr int kForeignPerWindow = 256;
constexpr int kForeignWindowMs = 100;

// The user at the other end of a connected Unix socket.
std::optional<uid_t> peerUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool sameUser(int fd)
{
    const std::optional<uid_t> peer = peerUser(fd);
    return peer && *peer == ::getuid();
}

QString canonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

// A socket's descriptor, closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The address of name in the abstract namespace: a name outside the file
// system, so a killed program leaves no socket file behind for the next
// start to trip over. Its length counts the leading zero byte and the name.
struct Address {
    sockaddr_un address{};
    socklen_t length = 0;
};

std::optional<Address> abstractAddress(const QString& name)
{
    const QByteArray bytes = QFile::encodeName(name);
    Address result;
    result.address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) + 1 > sizeof(result.address.sun_path))
        return std::nullopt;
    std::memcpy(result.address.sun_path + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    result.length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<std::size_t>(bytes.size()));
    return result;
}

Descriptor streamSocket()
{
    return Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

// Waits until fd is ready for events or the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(deadline.remainingTime()));
        if (ready > 0)
            return (entry.revents & events) != 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Sends all of bytes before the deadline; a closed peer is an error, not a
// signal that ends the program.
bool sendAll(int fd, const QByteArray& bytes, const QDeadlineTimer& deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<std::size_t>(bytes.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

// One later start's connection: its request read up to the line's end.
class Connection final : public QObject {
public:
    Connection(Descriptor socket, std::function<void(const QByteArray&)> raise, QObject* parent)
        : QObject(parent), socket_(std::move(socket)), raise_(std::move(raise)),
          notifier_(socket_.get(), QSocketNotifier::Read, this)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { readSome(); });
        idle_.setSingleShot(true);
        QObject::connect(&idle_, &QTimer::timeout, this, [this] { close(); });
        idle_.start(kIdleMs);
    }

private:
    void readSome()
    {
        char chunk[1024];
        for (;;) {
            const ssize_t n = ::recv(socket_.get(), chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                request_.append(chunk, n);
                if (request_.contains('\n'))
                    return answer();
                if (request_.size() > kMaxRequest)
                    return close();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            // The other side went away, or the socket failed.
            return close();
        }
    }

    void answer()
    {
        const QByteArray line = request_.left(request_.indexOf('\n')).left(kMaxRequest).trimmed();
        const qsizetype space = line.indexOf(' ');
        const QByteArray command = space < 0 ? line : line.first(space);
        if (command == kRaise) {
            if (raise_)
                raise_(space < 0 ? QByteArray() : line.mid(space + 1));
            sendAll(socket_.get(), kRaised, QDeadlineTimer(1000));
        }
        close();
    }

    void close()
    {
        if (!socket_.valid())
            return;
        notifier_.setEnabled(false);
        idle_.stop();
        socket_.reset();
        deleteLater();
    }

    Descriptor socket_;
    std::function<void(const QByteArray&)> raise_;
    QSocketNotifier notifier_;
    QTimer idle_;
    QByteArray request_;
};

} // namespace

// The listening socket; each connection it takes is a child until it ends.
// Only the player's own later starts are heard: another user's connection
// is closed as soon as it is taken, and at most a few of the player's are
// open at a time, each for a line or a short while.
class RaiseServer final : public QObject {
public:
    RaiseServer(Descriptor socket, std::function<void(const QByteArray&)> raise)
        : socket_(std::move(socket)), raise_(std::move(raise)), notifier_(socket_.get(), QSocketNotifier::Read, this)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { takeConnections(); });
        pause_.setSingleShot(true);
        QObject::connect(&pause_, &QTimer::timeout, this, [this] { resume(); });
    }
    // The connections, deleted after this object's members, must not call
    // back into it as they go.
    ~RaiseServer() override
    {
        for (QObject* child : children())
            QObject::disconnect(child, nullptr, this, nullptr);
    }
    RaiseServer(const RaiseServer&) = delete;
    RaiseServer& operator=(const RaiseServer&) = delete;

private:
    void takeConnections()
    {
        for (int taken = 0; taken < kAcceptsPerTurn; ++taken) {
            if (open_ >= kMaxConnections)
                return notifier_.setEnabled(false);
            Descriptor client(::accept4(socket_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (!client.valid()) {
                if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
                    continue;
                // Out of descriptors or memory: the waiting connection stays
                // ready, so listening on would spin; wait a little instead.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    pauseAccepting(kAcceptPauseMs);
                return;
            }
            if (!sameUser(client.get())) {
                client.reset(); // closed here, before a byte is read
                if (tooManyForeign())
                    return pauseAccepting(kForeignWindowMs);
                continue;
            }
            addConnection(std::move(client));
        }
    }

    void addConnection(Descriptor client)
    {
        auto* connection = new Connection(std::move(client), raise_, this);
        ++open_;
        QObject::connect(connection, &QObject::destroyed, this, [this] {
            --open_;
            if (!pause_.isActive())
                resume();
        });
    }

    bool tooManyForeign()
    {
        if (!foreignWindow_.isValid() || foreignWindow_.hasExpired(kForeignWindowMs)) {
            foreignWindow_.start();
            foreign_ = 0;
        }
        return ++foreign_ >= kForeignPerWindow;
    }

    void pauseAccepting(int ms)
    {
        notifier_.setEnabled(false);
        pause_.start(ms);
    }

    void resume()
    {
        if (open_ >= kMaxConnections)
            return;
        notifier_.setEnabled(true);
        // What came while the notifier was off does not wake it again.
        QTimer::singleShot(0, this, [this] { takeConnections(); });
    }

    Descriptor socket_;
    std::function<void(const QByteArray&)> raise_;
    QSocketNotifier notifier_;
    QTimer pause_;
    QElapsedTimer foreignWindow_;
    int foreign_ = 0;
    int open_ = 0;
};

SingleInstance::SingleInstance(const QString& folder) : folder_(folder), lock_(QDir(folder).filePath(lockFileName())) {}

// The server goes first: its connections may still call the raise handler.
SingleInstance::~SingleInstance()
{
    server_.reset();
}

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
    QString name;
    for (;;) {
        switch (lock_.take()) {
        case FolderLock::State::Held:
            mayListen_ = true;
            return Claim::First;
        case FolderLock::State::Unusable:
        case FolderLock::State::NoLocks:
            // Nothing tells whether one runs here but its answer: a program
            // of ours that answers comes to the front; otherwise this one
            // runs, and answers the next start itself.
            if (askToRaise(serverName(folder_), token) == Answer::Raised)
                return Claim::Raised;
            mayListen_ = true;
            return Claim::Unlocked;
        case FolderLock::State::Taken:
            break;
        }
        // The holder may still be starting, before its socket listens.
        if (name.isEmpty())
            name = serverName(folder_);
        switch (askToRaise(name, token)) {
        case Answer::Raised:
            return Claim::Raised;
        case Answer::Foreign:
            return Claim::Foreign;
        case Answer::Nobody:
            break;
        }
        if (deadline.hasExpired())
            return Claim::Running;
        QThread::msleep(100);
    }
}

bool SingleInstance::listen()
{
    if (!mayListen_ || server_)
        return server_ != nullptr;
    const std::optional<Address> address = abstractAddress(serverName(folder_));
    Descriptor socket = streamSocket();
    if (!address || !socket.valid())
        return false;
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address->address), address->length) != 0 ||
        ::listen(socket.get(), SOMAXCONN) != 0)
        return false;
    // The handler is read when a request comes, so it may be set after this.
    server_ = std::make_unique<RaiseServer>(std::move(socket), [this](const QByteArray& token) {
        if (raise_)
            raise_(token);
    });
    return true;
}

SingleInstance::Answer SingleInstance::askToRaise(const QString& name, const QByteArray& token)
{
    const std::optional<Address> address = abstractAddress(name);
    const Descriptor socket = streamSocket();
    if (!address || !socket.valid())
        return Answer::Nobody;
    const QDeadlineTimer connecting(1000);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address->address), address->length) != 0) {
        // A full backlog leaves the connection pending; nobody listening refuses it.
        if (errno != EINPROGRESS && errno != EAGAIN)
            return Answer::Nobody;
        int failure = 0;
        socklen_t size = sizeof failure;
        if (!waitFor(socket.get(), POLLOUT, connecting) ||
            ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0)
            return Answer::Nobody;
    }
    // The name is open to anyone who takes it first: nothing, not even the
    // activation token, goes to another user's program.
    if (!sameUser(socket.get()))
        return Answer::Foreign;
    QByteArray request = kRaise;
    // The token is one word from the environment; anything else is dropped.
    if (!token.isEmpty() && !token.contains(' ') && !token.contains('\n'))
        request += ' ' + token;
    if (!sendAll(socket.get(), request + '\n', QDeadlineTimer(1000)))
        return Answer::Nobody;
    const QDeadlineTimer answering(3000);
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() <= kMaxRequest) {
        if (!waitFor(socket.get(), POLLIN, answering))
            return Answer::Nobody;
        char chunk[64];
        const ssize_t n = ::recv(socket.get(), chunk, sizeof chunk, MSG_DONTWAIT);
        if (n == 0)
            return Answer::Nobody;
        if (n > 0)
            reply.append(chunk, n);
        else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return Answer::Nobody;
    }
    return reply.left(reply.indexOf('\n') + 1) == kRaised ? Answer::Raised : Answer::Nobody;
}

} // namespace mirelda
