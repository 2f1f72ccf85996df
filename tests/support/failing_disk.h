// SPDX-License-Identifier: GPL-3.0-or-later
// Disks that refuse a write, staged for one test case and undone after it:
// a folder in the file's place, a file size limit standing in for a full
// disk, a link to a device that is always full, and a read-only folder,
// which a test run as root checks in a child run as an unprivileged user.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace mirelda::test {

enum class DiskFault { FolderInPlace, FileSizeLimit, FullDevice, ReadOnlyFolder };

inline QString faultName(DiskFault fault)
{
    switch (fault) {
    case DiskFault::FolderInPlace:
        return QStringLiteral("folder in place");
    case DiskFault::FileSizeLimit:
        return QStringLiteral("disk full (size limit)");
    case DiskFault::FullDevice:
        return QStringLiteral("link to a full device");
    case DiskFault::ReadOnlyFolder:
        return QStringLiteral("read-only folder");
    }
    return {};
}

inline bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// The user and group a child runs as when root cannot meet a fault: nobody.
inline constexpr int kUnprivilegedId = 65534;

// Runs the test function and row under way again, in a child of this test
// binary run as nobody with a home of its own, and waits for it. Empty when
// the row passed there; otherwise what went wrong, with the child's output.
// A row the child skipped counts as a failure: the point is that it runs.
inline QString runRowUnprivileged()
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return QStringLiteral("setpriv is missing: the row cannot run as an unprivileged user");
    QTemporaryDir home;
    if (!home.isValid() || ::chown(QFile::encodeName(home.path()).constData(), kUnprivilegedId, kUnprivilegedId) != 0)
        return QStringLiteral("no home can be made for the unprivileged user");

    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    // Root's runtime folder is not the child's to use.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(setpriv,
                {QStringLiteral("--reuid=%1").arg(kUnprivilegedId), QStringLiteral("--regid=%1").arg(kUnprivilegedId),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                 function + QLatin1Char(':') + row});
    if (!child.waitForStarted(30000))
        return QStringLiteral("setpriv did not start: ") + child.errorString();
    const bool ended = child.waitForFinished(240000);
    if (!ended)
        child.kill();
    child.waitForFinished(5000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    const QString rowName = QStringLiteral("::%1(%2)").arg(function, row);
    bool passed = false;
    for (const QString& line : output.split(QLatin1Char('\n')))
        passed = passed || (line.startsWith(QLatin1String("PASS   : ")) && line.trimmed().endsWith(rowName));
    if (!ended || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !passed)
        return QStringLiteral("the row failed as user %1:\n").arg(kUnprivilegedId) + output;
    return {};
}

// While alive, no file of this process may grow past the given size, and
// SIGXFSZ is ignored, so a write past it fails (EFBIG) instead of ending
// the process. Only the soft limit moves, so it can always be restored;
// lift() restores early, for example as soon as the error box is up.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &oldAction_);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
        if (!active_)
            ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return active_; }
    void lift()
    {
        if (!active_)
            return;
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::sigaction(SIGXFSZ, &oldAction_, nullptr);
        active_ = false;
    }

private:
    rlimit old_ = {};
    struct sigaction oldAction_ = {};
    bool active_ = false;
};

inline bool isCharDevice(const QString& path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// A device on which every write fails for want of room. A normal user gets
// the system's /dev/full. Root gets a node of its own with the same numbers
// in scratchFolder: a writer that wrongly replaced what the link points to
// would, as root, replace the system's device; so it may only ever reach
// the test's own node, where the damage shows. Empty when neither can be had.
inline QString fullDevice(const QString& scratchFolder)
{
    const QString system = QStringLiteral("/dev/full");
    if (!runningAsRoot())
        return isCharDevice(system) ? system : QString();
    const QString own = QDir(scratchFolder).filePath(QStringLiteral("full-device"));
    if (isCharDevice(own))
        return own;
    if (::mknod(QFile::encodeName(own).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        return {};
    return isCharDevice(own) ? own : QString();
}

// Every entry of a folder, hidden ones included: a temporary file left
// behind by a failed write shows up here.
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Takes the write bits from folders and files while alive and gives back
// the permissions they had.
class ReadOnlyPaths {
public:
    ReadOnlyPaths() = default;
    ReadOnlyPaths(const ReadOnlyPaths&) = delete;
    ReadOnlyPaths& operator=(const ReadOnlyPaths&) = delete;
    ~ReadOnlyPaths()
    {
        // Last taken, first given back: a file inside before its folder.
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it)
            QFile::setPermissions(it->first, it->second);
    }
    bool add(const QString& path)
    {
        const QFileDevice::Permissions before = QFile::permissions(path);
        constexpr QFileDevice::Permissions writeBits =
            QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!QFile::setPermissions(path, before & ~writeBits))
            return false;
        saved_.append({path, before});
        return true;
    }

private:
    QList<QPair<QString, QFileDevice::Permissions>> saved_;
};

// One fault set up at the file a writer is about to write.
class StagedFault {
public:
    StagedFault(DiskFault fault, QString target, QString scratchFolder)
        : fault_(fault), target_(std::move(target)), scratch_(std::move(scratchFolder))
    {}

    DiskFault fault() const { return fault_; }
    const QString& target() const { return target_; }
    const QString& device() const { return device_; }

    // Root writes into read-only folders: the row has to run as another user.
    bool needsUnprivilegedRun() const { return fault_ == DiskFault::ReadOnlyFolder && runningAsRoot(); }

    // Why this fault cannot be staged on this machine, or "" when it can.
    QString unavailable()
    {
        if (fault_ == DiskFault::FullDevice) {
            device_ = fullDevice(scratch_);
            if (device_.isEmpty())
                return QStringLiteral("no full device can be had here");
        }
        return {};
    }

    // Puts the fault in place; target may hold the previous file already.
    // The size limit is the test's to set, around the write alone.
    bool stage()
    {
        switch (fault_) {
        case DiskFault::FolderInPlace:
            QFile::remove(target_);
            return QDir().mkpath(target_) && writeMarker();
        case DiskFault::FileSizeLimit:
            return true;
        case DiskFault::FullDevice:
            QFile::remove(target_);
            return QFile::link(device_, target_);
        case DiskFault::ReadOnlyFolder:
            return readOnly_.add(QFileInfo(target_).absolutePath()) &&
                   (!QFileInfo::exists(target_) || readOnly_.add(target_));
        }
        return false;
    }

    // The folder, or the link and its device, still stand as staged.
    bool obstacleStands() const
    {
        switch (fault_) {
        case DiskFault::FolderInPlace:
            return QFileInfo(target_).isDir() && folderEntries(target_) == QStringList{QStringLiteral("inside.txt")};
        case DiskFault::FullDevice:
            return QFileInfo(target_).isSymLink() && QFileInfo(target_).symLinkTarget() == device_ &&
                   isCharDevice(device_);
        case DiskFault::FileSizeLimit:
        case DiskFault::ReadOnlyFolder:
            return true;
        }
        return false;
    }

private:
    bool writeMarker()
    {
        QFile marker(QDir(target_).filePath(QStringLiteral("inside.txt")));
        return marker.open(QIODevice::WriteOnly) && marker.write("marker") == 6;
    }

    DiskFault fault_;
    QString target_;
    QString scratch_;
    QString device_;
    ReadOnlyPaths readOnly_;
};

} // namespace mirelda::test

// Where the row's fault can be met: in this process, in a child run as nobody
// (a read-only folder as root; this test function then returns with the
// child's verdict), or nowhere on this machine, and the row is skipped.
#define MIRELDA_MEET_FAULT(staged)                                                                                     \
    do {                                                                                                               \
        if ((staged).needsUnprivilegedRun()) {                                                                         \
            const QString failure = mirelda::test::runRowUnprivileged();                                               \
            QVERIFY2(failure.isEmpty(), qPrintable(failure));                                                          \
            return;                                                                                                    \
        }                                                                                                              \
        if (const QString why = (staged).unavailable(); !why.isEmpty())                                                \
            QSKIP(qPrintable(why));                                                                                    \
    } while (false)

Q_DECLARE_METATYPE(mirelda::test::DiskFault)
