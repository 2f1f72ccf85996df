// SPDX-License-Identifier: GPL-3.0-or-later
// One program per folder: the lock, a later start bringing the first to the front, a lock nobody answers for, and two real programs.
#include "app/app_windows.h"
#include "app/folder_lock.h"
#include "app/single_instance.h"
#include "control/resume.h"
#include "tests/support/modal.h"
#include "tests/ui/board/board_test_util.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

using namespace mirelda;
using namespace mirelda::test;
using namespace std::chrono_literals;

namespace {

// Checks that one program runs per folder, through the lock file in the folder and a local socket
// by which a later start hands its token to the first. SingleInstance::claim must come before
// listen, and a raise handler is set before a later start is made. Within one process, the test's
// own event loop plays the first program while whileAnswering runs the later start on a thread,
// since the two must work at the same time. Tests with another user fork a child that gives up
// root, and the last two tests start copies of the real program.
QString lockPath(const QString& folder)
{
    return QDir(folder).filePath(SingleInstance::lockFileName());
}

// Gives empty bytes for a missing or unreadable file as well as for an empty one, so a test that
// compares contents must make sure they are not empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program itself in a folder of its own, so that folder is its portable
// program folder.
QString copyProgram(const QTemporaryDir& folder)
{
    // Returns an empty string when the copy fails, for the caller to check. QFile::copy carries
    // the permissions over, so the copy can be started.
    const QString program = folder.filePath(QStringLiteral("Mirelda"));
    if (!QFile::copy(QStringLiteral(MIRELDA_PROGRAM), program))
        return {};
    return program;
}

// What the running program's socket answers to request before it closes
// the connection, and whether it did within the time; run on a thread of
// its own while the test's loop answers.
struct Reply {
    QByteArray bytes;
    // Set only when the other side ends the connection. A failed connect or a wait that runs out
    // leaves it false.
    bool closed = false;
};

Reply sendRaw(const QString& name, const QByteArray& request)
{
    Reply reply;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return reply;
    // Zeroed, so the first byte of sun_path is 0, which on Linux puts the name into the abstract
    // namespace: no file stands for it. The name itself therefore starts at the second byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    std::memcpy(address.sun_path + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Counts the leading zero byte and the name, with no end mark. An abstract name is compared
    // over its full length, so passing sizeof address would mean another name. A name of 10 bytes
    // gives 2 + 1 + 10 = 13.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + bytes.size());
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        // One send may take only part of a long request. The program may also hang up before the
        // rest is sent; MSG_NOSIGNAL turns that into an error instead of a signal that ends the
        // test, and the answer is still read afterwards.
        qsizetype sent = 0;
        while (sent < request.size()) {
            const ssize_t n = ::send(fd, request.constData() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        // Nothing to say: the client connects and leaves.
        if (request.isEmpty())
            ::shutdown(fd, SHUT_WR);
        // Collects the answer until the other side closes. The 10 s bound each single wait, not
        // the whole exchange.
        for (;;) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 10000) <= 0)
                break;
            char chunk[256];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            // Zero is an ordinary close. An error, such as a reset because the program left part
            // of the request unread, counts as closed too.
            if (n <= 0) {
                reply.closed = true;
                break;
            }
            reply.bytes.append(chunk, n);
        }
    }
    ::close(fd);
    return reply;
}

// Runs work on a thread of its own while this thread's loop answers, as the
// running program answers a later start; nothing when it takes over 30 s.
template <typename Work>
auto whileAnswering(Work work) -> std::optional<decltype(work())>
{
    std::atomic<bool> done{false};
    // The thread writes here by reference, so the result type needs a default value and this
    // function must not return before the thread has ended.
    decltype(work()) result{};
    std::unique_ptr<QThread> thread(QThread::create([&] {
        result = work();
        done = true;
    }));
    thread->start();
    // qWaitFor keeps handling events, and that is what lets a server living in this thread answer.
    // A plain wait on the thread would stop the loop, and the work would run into its own time
    // limit.
    const bool finished = QTest::qWaitFor([&done] { return done.load(); }, 30000);
    // The work gives up by itself within its own time.
    thread->wait();
    if (!finished)
        return std::nullopt;
    // Read only after the wait above, when the thread can no longer write to it.
    return result;
}

// A first program listening in a folder of its own, noting what it is asked.
struct Listening {
    // Declared before first on purpose: first is built from its path, and members are destroyed in
    // reverse, so the lock is given back before the folder is removed.
    QTemporaryDir folder;
    SingleInstance first{folder.path()};
    QList<QByteArray> raised;

    // Claims, then listens, then sets the handler; false when the fresh folder could not be
    // claimed or the socket not opened. The handler keeps a pointer to this object, which must
    // therefore stay where it is afterwards.
    bool start()
    {
        // Waiting 0 ms is enough: nobody else knows this new folder, so there is no holder to wait
        // for.
        if (first.claim({}, 0ms) != SingleInstance::Claim::First || !first.listen())
            return false;
        first.setRaiseHandler([this](const QByteArray& token) { raised.append(token); });
        return true;
    }
};

// The raise socket's address for name, made before a fork: a child of this
// threaded process may make no allocation.
struct RawAddress {
    sockaddr_un address{};
    // The length in use, not the size of the structure, because the abstract name ends where this
    // says.
    socklen_t length = 0;
};

// Builds the same kind of address as sendRaw does. The name must fit into sun_path behind the
// leading zero byte.
RawAddress rawAddress(const QString& name)
{
    RawAddress raw;
    raw.address.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    std::memcpy(raw.address.sun_path + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    raw.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + bytes.size());
    return raw;
}

// A socket connected to the address, or -1.
int connectRaw(const RawAddress& raw)
{
    // Makes system calls only, so a forked child may call it as well as a thread of this process.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&raw.address), raw.length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The number Linux systems commonly give to the user nobody; it serves as the group id too.
constexpr uid_t kNobody = 65534;

// Runs work in a child process as another user while this one's loop
// answers; the child's exit status, or nothing when it did not end normally.
template <typename Work>
std::optional<int> asOtherUser(Work work)
{
    // The child gets a copy of this one thread only. A lock another thread held at that moment,
    // the allocator's included, stays locked in the child, so work must do without allocation.
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // The order matters: once the user id is given up, the process may no longer change its
        // groups. Setting the real, effective and saved ids together leaves no way back to root.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(9);
        ::_exit(work());
    }
    // Filled in by waitpid. With WNOHANG it returns at once, so the loop goes on serving the
    // child's connections between two looks.
    int status = 0;
    // The child gives up by itself within its own bounds.
    const bool ended = QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 60000);
    // A child that outlives the bound is killed and then waited for, so that no dead process is
    // left behind.
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return std::nullopt;
    }
    // A child ended by a signal has no exit status, and the caller gets nothing instead of a
    // misleading number.
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

// Another user's program on name: tells ready once it listens, then passes
// on whatever any client sends it.
int squat(const RawAddress& raw, int ready, int heard)
{
    // Gives up root before opening the socket, so the socket belongs to the other user. The return
    // values 6 to 9 tell which step failed.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0)
        return 9;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&raw.address), raw.length) != 0 || ::listen(fd, 16) != 0)
        return 8;
    // Sent after listen has succeeded, so whoever reads the byte knows that the name is taken and
    // that connections are accepted.
    if (::write(ready, "r", 1) != 1)
        return 7;
    ::close(ready);
    for (;;) {
        const int client = ::accept(fd, nullptr, nullptr);
        // A failed accept, for instance one broken off by a signal, is simply tried again. The
        // loop has no ordinary end; the parent kills the process.
        if (client < 0)
            continue;
        // Answers as the player's program would, to lure a token out.
        ::send(client, "raised\n", 7, MSG_NOSIGNAL);
        char chunk[256];
        pollfd entry{client, POLLIN, 0};
        // Listens to one client until it leaves or says nothing for a second, then turns to the
        // next.
        while (::poll(&entry, 1, 1000) > 0) {
            const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            if (::write(heard, chunk, static_cast<std::size_t>(n)) != n)
                return 6;
        }
        ::close(client);
    }
}

// A later start in folder, passing token on.
std::optional<SingleInstance::Claim> laterStart(const QString& folder, const QByteArray& token)
{
    // The claim gives up after 20 s, inside the 30 s that whileAnswering allows, so a start nobody
    // answers comes back as a Claim and not as nothing. The SingleInstance is created and
    // destroyed on the worker thread.
    return whileAnswering([&folder, &token] {
        SingleInstance second(folder);
        return second.claim(token, 20s);
    });
}

void start(QProcess& process, const QString& program)
{
    process.setProgram(program);
    // Error output goes straight to the test's own, where a failing program can be read.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Holds for this process only. The programs started by the last two tests run without it,
        // each in a portable folder of its own.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("Mirelda"));
    }
    void firstHoldsTheFolder();
    void laterStartRaisesTheFirst();
    void requestsOtherThanRaiseAreCutOff_data();
    void requestsOtherThanRaiseAreCutOff();
    void unansweredLockSaysRunning();
    void heldLockKeepsOutWhateverItsAge_data();
    void heldLockKeepsOutWhateverItsAge();
    void leftLockFileNeverKeepsOut_data();
    void leftLockFileNeverKeepsOut();
    void otherThingInLockPlaceIsReplaced_data();
    void otherThingInLockPlaceIsReplaced();
    void fullFolderInLockPlaceIsNamedAndPlayGoesOn();
    void folderWithoutLockRuns();
    void otherUsersConnectionsAreClosedUnheard();
    void squatterOnTheNameGetsNoToken();
    void idleConnectionsAreClosed();
    void twoProgramsOneFolder();
    void programStartsPastOddLockFiles_data();
    void programStartsPastOddLockFiles();
};

void TestSingleInstance::firstHoldsTheFolder()
{
    QTemporaryDir folder;
    {
        // The block ends the instance's life, and with it the claim. The check after the block
        // relies on the destructor removing the file.
        SingleInstance instance(folder.path());
        QCOMPARE(instance.claim({}, 0ms), SingleInstance::Claim::First);
        QVERIFY(QFileInfo::exists(lockPath(folder.path())));
    }
    // Given back at the end of the run, and the next start may run.
    QVERIFY(!QFileInfo::exists(lockPath(folder.path())));
    SingleInstance next(folder.path());
    QVERIFY(mayRun(next, {}, 0ms));
    // Each folder has a server of its own.
    QTemporaryDir other;
    QVERIFY(SingleInstance::serverName(folder.path()) != SingleInstance::serverName(other.path()));
}

void TestSingleInstance::laterStartRaisesTheFirst()
{
    Listening running;
    QVERIFY(running.start());
    const QTemporaryDir& folder = running.folder;
    QList<QByteArray>& raised = running.raised;

    // Raised means that the first program answered; had it stayed silent, the result would be
    // Running.
    QCOMPARE(laterStart(folder.path(), "tok-7"), SingleInstance::Claim::Raised);
    QCOMPARE(raised, QList<QByteArray>{"tok-7"});
    // The first still holds the folder.
    FolderLock probe(lockPath(folder.path()));
    // The probe is in the same process as the holder and is still refused, so the lock keeps out
    // every other taker and not just other processes.
    QCOMPARE(probe.take(), FolderLock::State::Taken);
}

void TestSingleInstance::requestsOtherThanRaiseAreCutOff_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QList<QByteArray>>("raised");
    // A raise without a token is valid and reaches the handler as an empty token.
    QTest::newRow("raise") << QByteArray("raise\n") << QByteArray("raised\n") << QList<QByteArray>{""};
    // One connection carries one request: t1 is handled and answered once, and the second line is
    // dropped.
    QTest::newRow("raise in two lines") << QByteArray("raise t1\nraise t2\n") << QByteArray("raised\n")
                                        << QList<QByteArray>{"t1"};
    QTest::newRow("another command") << QByteArray("quit\n") << QByteArray() << QList<QByteArray>{};
    // Begins with the right letters but is another word, so comparing the first five letters would
    // wrongly let it in.
    QTest::newRow("raise as a prefix") << QByteArray("raised\n") << QByteArray() << QList<QByteArray>{};
    // Without a line end the request never becomes complete. It must be cut off for its length,
    // not gathered for as long as bytes arrive.
    QTest::newRow("no line end, too long") << QByteArray(5000, 'r') << QByteArray() << QList<QByteArray>{};
    QTest::newRow("nothing, then gone") << QByteArray() << QByteArray() << QList<QByteArray>{};
}

void TestSingleInstance::requestsOtherThanRaiseAreCutOff()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(QList<QByteArray>, raised);
    Listening running;
    QVERIFY(running.start());
    const QTemporaryDir& folder = running.folder;
    QList<QByteArray>& seen = running.raised;

    const QString name = SingleInstance::serverName(folder.path());
    const std::optional<Reply> reply = whileAnswering([&name, &request] { return sendRaw(name, request); });
    QVERIFY(reply);
    QCOMPARE(reply->bytes, answer);
    // The program closes the connection after every request, whether it answered or not.
    QVERIFY(reply->closed);
    // seen refers to the live list, so it is compared here, before the later start below adds its
    // own token.
    QCOMPARE(seen, raised);

    // Whatever came before, the next start still brings this one to the front.
    QCOMPARE(laterStart(folder.path(), "next"), SingleInstance::Claim::Raised);
    QCOMPARE(seen.last(), QByteArray("next"));
}

void TestSingleInstance::unansweredLockSaysRunning()
{
    // A live holder without a server: another user's program, or one hung.
    QTemporaryDir folder;
    FolderLock held(lockPath(folder.path()));
    // This lock is held by the test itself and no socket is opened, so the start below finds the
    // folder taken and gets no answer.
    QCOMPARE(held.take(), FolderLock::State::Held);
    SingleInstance instance(folder.path());
    ModalScript script;
    script.then(clickButton(QStringLiteral("OK")));
    // The 300 ms are the time the start waits for an answer before it gives up and shows the box.
    // The script is set up earlier because mayRun does not return until the box is closed.
    QVERIFY(!mayRun(instance, {}, 300ms));
    QVERIFY(script.done());
    QCOMPARE(script.seenTexts(), QStringList{QStringLiteral("A Mirelda már fut.")});
    QCOMPARE(script.seen().first().title, QStringLiteral("Mirelda"));
}

void TestSingleInstance::heldLockKeepsOutWhateverItsAge_data()
{
    QTest::addColumn<qint64>("ageSeconds");
    QTest::newRow("just taken") << qint64{0};
    QTest::newRow("31 seconds") << qint64{31};
    QTest::newRow("an hour") << qint64{3600};
    // 366 days, or 31622400 seconds.
    QTest::newRow("a year") << qint64{366} * 24 * 3600;
}

void TestSingleInstance::heldLockKeepsOutWhateverItsAge()
{
    QFETCH(qint64, ageSeconds);
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    // Takes the lock and does not listen, which leads the second claim to Running instead of
    // Raised.
    QCOMPARE(first.claim({}, 0ms), SingleInstance::Claim::First);
    QFile file(lockPath(folder.path()));
    // ReadWrite keeps the contents, where WriteOnly would empty the file. The close further down
    // must not free the lock either, as it would with a classic fcntl record lock, which is lost
    // when the process closes any handle to the file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    file.close();
    // Nobody answers: the first has not opened its socket.
    SingleInstance second(folder.path());
    // Expected for every age in the table: how old the file is gives no ground to take a held lock
    // over.
    QCOMPARE(second.claim({}, 200ms), SingleInstance::Claim::Running);
    // Running without a problem is the plain case that the program already runs; a problem would
    // bring up an error box instead.
    QVERIFY(second.problem().isEmpty());
}

void TestSingleInstance::leftLockFileNeverKeepsOut_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<qint64>("ageSeconds");
    QTest::newRow("empty, as a power cut leaves it") << QByteArray() << qint64{0};
    QTest::newRow("garbage") << QByteArray("\x01\xFFzz\n\n\n\x00") << qint64{0};
    QTest::newRow("another host's") << QByteArray("4242\nMirelda\nsomewhere-else.example\n") << qint64{10};
    // Linux hands out process ids far below this number, so no such process can exist.
    QTest::newRow("a dead pid's") << QByteArray("2147483000\nMirelda\n") + QSysInfo::machineHostName().toUtf8() + '\n'
                                  << qint64{0};
    // The hardest row: the process is alive and the host is right, yet nobody holds the lock. A
    // check that trusted the written id would keep the player out.
    QTest::newRow("a live pid's, this test's") << QByteArray::number(QCoreApplication::applicationPid()) +
                                                      "\nMirelda\n" + QSysInfo::machineHostName().toUtf8() + '\n'
                                               << qint64{0};
    QTest::newRow("a year old") << QByteArray("1\nMirelda\nhost\n") << qint64{366} * 24 * 3600;
    // 1 << 20 bytes, with no line end anywhere.
    QTest::newRow("a megabyte of zeros") << QByteArray(1 << 20, '\0') << qint64{0};
}

void TestSingleInstance::leftLockFileNeverKeepsOut()
{
    QFETCH(QByteArray, contents);
    QFETCH(qint64, ageSeconds);
    QTemporaryDir folder;
    {
        // Only writes a file at the lock's place and takes no lock, which is how a program that
        // died leaves it.
        QFile file(lockPath(folder.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
        file.close();
        // Opened a second time because the contents are written out at the close above, which sets
        // the time to now. Setting the age before that would be undone. ReadWrite leaves the
        // contents in place.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }
    ModalScript script; // no box at all
    SingleInstance instance(folder.path());
    QVERIFY(mayRun(instance, {}, 200ms));
    QVERIFY(script.unexpected().isEmpty());
    // Held now, with this program's pid for people who look.
    QVERIFY(readAll(lockPath(folder.path())).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    FolderLock probe(lockPath(folder.path()));
    // The odd file must end up as a working lock, not merely be overlooked: the next taker is
    // refused.
    QCOMPARE(probe.take(), FolderLock::State::Taken);
}

void TestSingleInstance::otherThingInLockPlaceIsReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << "fifo";
    QTest::newRow("a link to /dev/zero") << "zero";
    QTest::newRow("a link to a file outside") << "outside";
    QTest::newRow("a dangling link") << "dangling";
    QTest::newRow("an empty folder") << "folder";
    QTest::newRow("a socket") << "socket";
    QTest::newRow("a device node") << "device";
}

void TestSingleInstance::otherThingInLockPlaceIsReplaced()
{
    QFETCH(QString, kind);
    QTemporaryDir folder;
    // A second folder, so that the links point outside the program's own folder.
    QTemporaryDir elsewhere;
    const QString path = lockPath(folder.path());
    const QByteArray name = QFile::encodeName(path);
    // Created in every row, though only the row "outside" links to it.
    const QString outside = elsewhere.filePath(QStringLiteral("precious"));
    {
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // Stays -1 except in the socket row; the guard below closes the socket on every way out, a
    // failed check included.
    int boundSocket = -1;
    const auto closeSocket = qScopeGuard([&boundSocket] {
        if (boundSocket >= 0)
            ::close(boundSocket);
    });
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("outside")) {
        QVERIFY(QFile::link(outside, path));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("none")), path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("socket")) {
        boundSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less, so that at least one byte of the zeroed sun_path is left to end the path.
        QVERIFY(static_cast<std::size_t>(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        // Here the full size is right, unlike for an abstract name: a path ends at its first zero
        // byte. The bind is what puts the socket file in the lock's place.
        QCOMPARE(::bind(boundSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    } else if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 5)) != 0) {
        // Leaves out this row alone; the other kinds are still tested.
        QSKIP("making a device node needs a privilege this run lacks");
    }
    ModalScript script; // no box: the place was cleared
    SingleInstance instance(folder.path());
    QVERIFY(mayRun(instance, {}, 200ms));
    QVERIFY(script.unexpected().isEmpty());
    const QFileInfo info(path);
    // isFile follows a link and would accept one that leads to a regular file, so the link itself
    // is ruled out separately.
    QVERIFY(info.isFile() && !info.isSymLink());
    FolderLock probe(path);
    QCOMPARE(probe.take(), FolderLock::State::Taken);
    // A link must be replaced and not written through. In the row "outside", writing the pid
    // through it would have destroyed this text.
    QCOMPARE(readAll(outside), QByteArray("keep me"));
}

void TestSingleInstance::fullFolderInLockPlaceIsNamedAndPlayGoesOn()
{
    QTemporaryDir folder;
    const QString path = lockPath(folder.path());
    QVERIFY(QDir().mkdir(path));
    {
        QFile inside(QDir(path).filePath(QStringLiteral("notes.txt")));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        // One file is enough to make the folder one that cannot be removed without losing
        // something.
        inside.write("mine");
    }
    ModalScript script;
    script.then(clickButton(QStringLiteral("OK")));
    SingleInstance instance(folder.path());
    // True in spite of the error box: the problem is reported once and the program then runs
    // without a lock.
    QVERIFY(mayRun(instance, {}, 200ms));
    QVERIFY(script.done());
    QVERIFY(script.unexpected().isEmpty());
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen().first().title, QStringLiteral("Hiba"));
    const QString text = script.seen().first().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("mappa")) && text.contains(QStringLiteral("nem üres")), qPrintable(text));
    // The player's file must survive, so clearing the place may not go as far as deleting a
    // folder's contents.
    QCOMPARE(readAll(QDir(path).filePath(QStringLiteral("notes.txt"))), QByteArray("mine"));
    // Without a lock the running program still answers, and a later start
    // brings it to the front instead of running beside it.
    QVERIFY(instance.listen());
    QList<QByteArray> raised;
    instance.setRaiseHandler([&raised](const QByteArray& token) { raised.append(token); });
    // The later start cannot take the lock either, so it must ask the socket before it settles for
    // running unlocked.
    QCOMPARE(laterStart(folder.path(), "again"), SingleInstance::Claim::Raised);
    QCOMPARE(raised, QList<QByteArray>{"again"});
}

void TestSingleInstance::folderWithoutLockRuns()
{
    QTemporaryDir scratch;
    // A folder that is not there takes no lock; the run goes on as ever,
    // and nothing is said about it.
    SingleInstance instance(scratch.filePath(QStringLiteral("missing")));
    // The same result as for any folder that takes no lock, but with no problem to report, so the
    // player sees no box.
    QCOMPARE(instance.claim({}, 0ms), SingleInstance::Claim::Unlocked);
    QVERIFY(instance.problem().isEmpty());
}

void TestSingleInstance::otherUsersConnectionsAreClosedUnheard()
{
    if (::geteuid() != 0)
        QSKIP("acting as another user needs root");
    Listening running;
    QVERIFY(running.start());
    const QTemporaryDir& folder = running.folder;
    QList<QByteArray>& raised = running.raised;
    // Worked out before the fork, because building the name allocates memory and the child may
    // not.
    const RawAddress raw = rawAddress(SingleInstance::serverName(folder.path()));

    // Many of another user's clients at once, each saying a raise line.
    constexpr int kClients = 40;
    // The exit status names the first thing that went wrong: 1 an answer came, 2 a connection
    // stayed open for 20 s, 3 no connection, 4 a failed send, and 9 from asOtherUser when the user
    // could not be changed.
    const std::optional<int> status = asOtherUser([&raw] {
        int sockets[kClients];
        for (int& fd : sockets) {
            fd = connectRaw(raw);
            if (fd < 0)
                return 3;
            const char line[] = "raise stolen\n";
            // The program may have closed the connection already, so a broken pipe or a reset is
            // an expected outcome here. The size less one leaves out the string's closing zero.
            if (::send(fd, line, sizeof line - 1, MSG_NOSIGNAL) < 0 && errno != EPIPE && errno != ECONNRESET)
                return 4;
        }
        for (const int fd : sockets) {
            // Closed without an answer; a bound for a hang only.
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 20000) <= 0)
                return 2;
            char byte = 0;
            // A byte read means the program answered another user. Zero or an error both mean
            // closed without a word.
            if (::recv(fd, &byte, 1, 0) > 0)
                return 1;
        }
        return 0;
    });
    // Nothing here means that the child hung or was killed by a signal, which is a different
    // failure from a non-zero status.
    QVERIFY(status);
    QCOMPARE(*status, 0);
    QVERIFY(raised.isEmpty());
    // The player's own start still gets through.
    QCOMPARE(laterStart(folder.path(), "own"), SingleInstance::Claim::Raised);
    QCOMPARE(raised, QList<QByteArray>{"own"});
}

void TestSingleInstance::squatterOnTheNameGetsNoToken()
{
    if (::geteuid() != 0)
        QSKIP("acting as another user needs root");
    QTemporaryDir folder;
    // The player's program runs, but another user took its socket's name first.
    FolderLock held(lockPath(folder.path()));
    // Stands in for the player's running program: the folder is taken, while the socket's name is
    // left free for the other user.
    QCOMPARE(held.take(), FolderLock::State::Held);
    const RawAddress raw = rawAddress(SingleInstance::serverName(folder.path()));
    int ready[2] = {-1, -1};
    QCOMPARE(::pipe(ready), 0);
    // Carries back whatever the other user's process receives. The parent closes its own writing
    // ends after the fork; otherwise the read loop at the end would never see the pipe finish.
    int heard[2] = {-1, -1};
    QCOMPARE(::pipe(heard), 0);
    const pid_t squatter = ::fork();
    QVERIFY(squatter >= 0);
    if (squatter == 0)
        ::_exit(squat(raw, ready[1], heard[1]));
    ::close(ready[1]);
    ::close(heard[1]);
    // Ends the child on every way out, a failed check included, and waits for it before the pipes
    // are closed.
    const auto end = qScopeGuard([&] {
        ::kill(squatter, SIGKILL);
        ::waitpid(squatter, nullptr, 0);
        ::close(ready[0]);
        ::close(heard[0]);
    });
    char byte = 0;
    // Waits until the other process listens. Should it fail before that, its end of the pipe
    // closes, the read gives 0 and the test fails instead of hanging.
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t{1});

    SingleInstance second(folder.path());
    ModalScript script;
    script.then(clickButton(QStringLiteral("OK")));
    // The start must find out who owns the socket before it sends anything, although the other
    // side offers the right answer unasked.
    QVERIFY(!mayRun(second, "secret-token", 200ms));
    QVERIFY(script.done());
    QCOMPARE(script.seen().size(), 1);
    // An error title, where a program that simply runs already is reported under the title
    // Mirelda.
    QCOMPARE(script.seen().first().title, QStringLiteral("Hiba"));
    QVERIFY(script.seen().first().text.contains(QStringLiteral("másik felhasználó")));
    // The squatter heard nothing at all, token least.
    ::kill(squatter, SIGTERM);
    QByteArray got;
    char chunk[256];
    // Reads until the pipe ends, which happens when the signal above has ended the process holding
    // the last writing end. Bytes it passed on before that are still in the pipe and are not
    // missed.
    for (ssize_t n; (n = ::read(heard[0], chunk, sizeof chunk)) > 0;)
        got.append(chunk, n);
    QVERIFY2(got.isEmpty(), got.constData());
}

void TestSingleInstance::idleConnectionsAreClosed()
{
    Listening running;
    QVERIFY(running.start());
    const QTemporaryDir& folder = running.folder;
    QList<QByteArray>& raised = running.raised;
    const RawAddress raw = rawAddress(SingleInstance::serverName(folder.path()));
    // More silent clients of the player's own than are heard at a time.
    constexpr int kClients = 12;
    const std::optional<bool> allClosed = whileAnswering([&raw] {
        std::vector<int> sockets;
        // All clients connect before any of them is waited for, so they are open together. A
        // failed connect is kept as -1 and counted as a failure below.
        for (int i = 0; i < kClients; ++i)
            sockets.push_back(connectRaw(raw));
        bool closed = true;
        for (const int fd : sockets) {
            pollfd entry{fd, POLLIN, 0};
            char byte = 0;
            // After the first failure the waits are skipped, yet the loop still closes every
            // socket. A result of exactly 0 asks for a close with nothing said before it.
            closed = closed && fd >= 0 && ::poll(&entry, 1, 25000) > 0 && ::recv(fd, &byte, 1, 0) == 0;
            if (fd >= 0)
                ::close(fd);
        }
        return closed;
    });
    // Nothing means the whole wait took too long, while false means that a connection failed or
    // was not closed as expected.
    QVERIFY(allClosed);
    QVERIFY(*allClosed);
    // The silent clients must not use up the places for good: a real start is heard again once
    // they are gone.
    QCOMPARE(laterStart(folder.path(), "after"), SingleInstance::Claim::Raised);
    QCOMPARE(raised, QList<QByteArray>{"after"});
}

void TestSingleInstance::twoProgramsOneFolder()
{
    QTemporaryDir folder;
    const QString program = copyProgram(folder);
    QVERIFY(!program.isEmpty());
    // A game left for the first program to offer, as a running game's is.
    QVERIFY(writeGame(resumeFilePath(folder.path()), makeSavedGame(5, 5, kSmallBoardCells, kSmallBoardTalon)));
    const QString resume = resumeFilePath(folder.path());

    QProcess first;
    start(first, program);
    QVERIFY(first.waitForStarted());
    // The lock file shows that the first program has claimed the folder. A second start made
    // earlier could win the claim itself.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lockPath(folder.path())), 30000);
    const QByteArray resumeBytes = readAll(resume);
    const QDateTime resumeTime = QFileInfo(resume).lastModified();
    // readAll gives empty bytes for a missing file, so without this check two failed reads would
    // later compare as equal.
    QVERIFY(!resumeBytes.isEmpty());

    QProcess second;
    start(second, program);
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    // Handing over to the running program is a success and not an error, so the second start ends
    // by itself with 0.
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    // Neither offered, removed, rewrote nor set aside.
    QCOMPARE(readAll(resume), resumeBytes);
    QCOMPARE(QFileInfo(resume).lastModified(), resumeTime);
    // Hidden files are listed too, so a copy set aside under another name in this folder would be
    // seen.
    QCOMPARE(QDir(QFileInfo(resume).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(resume).fileName()});

    // A killed program's lock is taken over by the next start.
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(30000));
    // SIGKILL leaves the program no chance to tidy up, so its file must still be there; this makes
    // sure the third start really meets a leftover.
    QVERIFY(QFileInfo::exists(lockPath(folder.path())));
    QProcess third;
    start(third, program);
    QVERIFY(third.waitForStarted());
    const QByteArray pid = QByteArray::number(third.processId());
    // The file exists already, so its existence proves nothing. Only the third program's own id on
    // the first line shows that it has taken the lock over.
    QTRY_VERIFY_WITH_TIMEOUT(readAll(lockPath(folder.path())).startsWith(pid + '\n'), 30000);
    QCOMPARE(third.state(), QProcess::Running);
    third.kill();
    QVERIFY(third.waitForFinished(30000));
}

void TestSingleInstance::programStartsPastOddLockFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << "fifo";
    QTest::newRow("a link to /dev/zero") << "zero";
    QTest::newRow("an empty file") << "empty";
}

void TestSingleInstance::programStartsPastOddLockFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir folder;
    const QString program = copyProgram(folder);
    QVERIFY(!program.isEmpty());
    const QString path = lockPath(folder.path());
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    QProcess game;
    start(game, program);
    QVERIFY(game.waitForStarted());
    // Kills the program however the test ends, before the QProcess and the folder it runs in are
    // destroyed.
    const auto end = qScopeGuard([&game] {
        game.kill();
        game.waitForFinished(30000);
    });
    const QByteArray pid = QByteArray::number(game.processId());
    // isFile must be asked first. While the pipe or the link to /dev/zero is still in place, it is
    // false and the read is skipped; opening the pipe could block, and reading /dev/zero would not
    // end.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).isFile() && readAll(path).startsWith(pid + '\n'), 30000);
    // The id is written early in the run, so this also shows that the program went on after taking
    // the lock.
    QCOMPARE(game.state(), QProcess::Running);
}

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
