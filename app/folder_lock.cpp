// SPDX-License-Identifier: GPL-3.0-or-later
// The folder's lock file: made a regular file if something else stands in its place, then locked with flock.
#include "app/folder_lock.h"

#include "app/system_reason.h"
#include "files/file_error.h"

#include <QByteArray>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// flock() rather than the file's contents or age: the kernel lets the lock go
// when the last descriptor of its open file closes, which a crash, a kill or
// a power cut does too, so no file left behind can keep a player out, and a
// program running for a year still keeps a second one out. The contents
// (pid, program, host) are only for people who look.
namespace mirelda {

namespace {

// Rounds of "clear the place, open, lock" before giving up on a place that
// something keeps changing under us.
constexpr int kAttempts = 3;

QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("szimbolikus hivatkozás");
    if (S_ISFIFO(mode))
        return QStringLiteral("csővezeték");
    if (S_ISSOCK(mode))
        return QStringLiteral("foglalat");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("eszközfájl");
    if (S_ISDIR(mode))
        return QStringLiteral("mappa");
    return QStringLiteral("nem közönséges fájl");
}

QString unusableText(const QString& path, const QString& reason)
{
    return fileErrorText(QStringLiteral("A mappa zárolófájlja nem használható, ezért a program most nem védi a "
                                        "mappát egy második indítás ellen."),
                         path, reason);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

FolderLock::FolderLock(QString path) : path_(std::move(path)) {}

FolderLock::~FolderLock()
{
    release();
}

FolderLock::State FolderLock::take()
{
    if (fd_ >= 0)
        return State::Held;
    problem_.clear();
    const QByteArray name = QFile::encodeName(path_);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!clearPlace())
            return State::Unusable;
        // Never through a link, never waiting on a pipe or a device.
        constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | kOpenFlags, 0644);
        // Another user's file in a shared folder, or a read-only one: flock
        // needs no write access.
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            fd = ::open(name.constData(), O_RDONLY | kOpenFlags);
        if (fd < 0) {
            // Something else took the place since it was cleared.
            if (errno == ELOOP || errno == EISDIR || errno == ENXIO)
                continue;
            // A folder that is missing or cannot be written takes no lock:
            // the program runs as it always did there.
            return State::Unusable;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            continue;
        }
        if (const std::optional<State> state = lockOpened(fd))
            return *state;
    }
    problem_ = unusableText(path_, QStringLiteral("A helyére újra és újra más kerül."));
    return State::Unusable;
}

// Clears the lock's place of anything but a regular file, where that loses
// nothing: a link goes, not what it points at; a pipe, a socket or a device
// node is only a name; an empty folder holds nothing.
bool FolderLock::clearPlace()
{
    const QByteArray name = QFile::encodeName(path_);
    struct stat there {};
    if (::lstat(name.constData(), &there) != 0 || S_ISREG(there.st_mode))
        return true;
    const bool removed = S_ISDIR(there.st_mode) ? ::rmdir(name.constData()) == 0 : ::unlink(name.constData()) == 0;
    if (removed || errno == ENOENT)
        return true;
    const int code = errno;
    problem_ = unusableText(
        path_,
        QStringLiteral("A helyén egy %1 áll, amely nem törölhető: %2").arg(kindOf(there.st_mode), systemReason(code)));
    return false;
}

// Nothing when the file went while it was being locked (its last holder
// removed it at its end), and the caller tries again with a new one.
std::optional<FolderLock::State> FolderLock::lockOpened(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno == EINTR)
            continue;
        const int code = errno;
        ::close(fd);
        return code == EWOULDBLOCK ? State::Taken : State::NoLocks;
    }
    struct stat locked {};
    struct stat there {};
    if (::fstat(fd, &locked) != 0 || ::lstat(QFile::encodeName(path_).constData(), &there) != 0 ||
        !sameFile(locked, there)) {
        ::close(fd);
        return std::nullopt;
    }
    fd_ = fd;
    writeInfo();
    return State::Held;
}

void FolderLock::writeInfo() const
{
    if ((::fcntl(fd_, F_GETFL) & O_ACCMODE) != O_RDWR)
        return;
    const QByteArray info =
        QByteArray::number(::getpid()) + "\nMirelda\n" + QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd_, 0) != 0)
        return;
    // Information only: a short write harms nobody.
    [[maybe_unused]] const ssize_t written = ::pwrite(fd_, info.constData(), static_cast<size_t>(info.size()), 0);
}

void FolderLock::release()
{
    if (fd_ < 0)
        return;
    // Removed while still locked, and only if it is still ours: a later
    // start that opened it meanwhile finds it gone once it has the lock,
    // and makes a new one.
    struct stat locked {};
    struct stat there {};
    const QByteArray name = QFile::encodeName(path_);
    if (::fstat(fd_, &locked) == 0 && ::lstat(name.constData(), &there) == 0 && sameFile(locked, there))
        ::unlink(name.constData());
    ::close(fd_);
    fd_ = -1;
}

} // namespace mirelda
