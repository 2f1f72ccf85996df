// SPDX-License-Identifier: GPL-3.0-or-later
// One program per folder: the lock, a later start bringing the first to the front, a lock nobody answers for, and two real programs.
#include "app/app_windows.h"
#include "app/single_instance.h"
#include "control/resume.h"
#include "tests/support/modal.h"
#include "tests/ui/board/board_test_util.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace mirelda;
using namespace mirelda::test;
using namespace std::chrono_literals;

namespace {

QString lockPath(const QString& folder)
{
    return QDir(folder).filePath(SingleInstance::lockFileName());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program itself in a folder of its own, so that folder is its portable
// program folder.
QString copyProgram(const QTemporaryDir& folder)
{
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
    bool closed = false;
};

Reply sendRaw(const QString& name, const QByteArray& request)
{
    Reply reply;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return reply;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    std::memcpy(address.sun_path + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + bytes.size());
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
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
        for (;;) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 10000) <= 0)
                break;
            char chunk[256];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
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
    decltype(work()) result{};
    std::unique_ptr<QThread> thread(QThread::create([&] {
        result = work();
        done = true;
    }));
    thread->start();
    const bool finished = QTest::qWaitFor([&done] { return done.load(); }, 30000);
    // The work gives up by itself within its own time.
    thread->wait();
    if (!finished)
        return std::nullopt;
    return result;
}

// A later start in folder, passing token on.
std::optional<SingleInstance::Claim> laterStart(const QString& folder, const QByteArray& token)
{
    return whileAnswering([&folder, &token] {
        SingleInstance second(folder);
        return second.claim(token, 20s);
    });
}

void start(QProcess& process, const QString& program)
{
    process.setProgram(program);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("Mirelda"));
    }
    void firstHoldsTheFolder();
    void laterStartRaisesTheFirst();
    void requestsOtherThanRaiseAreCutOff_data();
    void requestsOtherThanRaiseAreCutOff();
    void unansweredLockSaysRunning();
    void folderWithoutLockRuns();
    void twoProgramsOneFolder();
};

void TestSingleInstance::firstHoldsTheFolder()
{
    QTemporaryDir folder;
    {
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
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    QCOMPARE(first.claim({}, 0ms), SingleInstance::Claim::First);
    QVERIFY(first.listen());
    QList<QByteArray> raised;
    first.setRaiseHandler([&raised](const QByteArray& token) { raised.append(token); });

    QCOMPARE(laterStart(folder.path(), "tok-7"), SingleInstance::Claim::Raised);
    QCOMPARE(raised, QList<QByteArray>{"tok-7"});
    // The first still holds the folder.
    FolderLock probe(lockPath(folder.path()));
    QCOMPARE(probe.take(), FolderLock::State::Taken);
}

void TestSingleInstance::requestsOtherThanRaiseAreCutOff_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QList<QByteArray>>("raised");
    QTest::newRow("raise") << QByteArray("raise\n") << QByteArray("raised\n") << QList<QByteArray>{""};
    QTest::newRow("raise in two lines") << QByteArray("raise t1\nraise t2\n") << QByteArray("raised\n")
                                        << QList<QByteArray>{"t1"};
    QTest::newRow("another command") << QByteArray("quit\n") << QByteArray() << QList<QByteArray>{};
    QTest::newRow("raise as a prefix") << QByteArray("raised\n") << QByteArray() << QList<QByteArray>{};
    QTest::newRow("no line end, too long") << QByteArray(5000, 'r') << QByteArray() << QList<QByteArray>{};
    QTest::newRow("nothing, then gone") << QByteArray() << QByteArray() << QList<QByteArray>{};
}

void TestSingleInstance::requestsOtherThanRaiseAreCutOff()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(QList<QByteArray>, raised);
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    QCOMPARE(first.claim({}, 0ms), SingleInstance::Claim::First);
    QVERIFY(first.listen());
    QList<QByteArray> seen;
    first.setRaiseHandler([&seen](const QByteArray& token) { seen.append(token); });

    const QString name = SingleInstance::serverName(folder.path());
    const std::optional<Reply> reply = whileAnswering([&name, &request] { return sendRaw(name, request); });
    QVERIFY(reply);
    QCOMPARE(reply->bytes, answer);
    QVERIFY(reply->closed);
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
    QCOMPARE(held.take(), FolderLock::State::Held);
    SingleInstance instance(folder.path());
    ModalScript script;
    script.then(clickButton(QStringLiteral("OK")));
    QVERIFY(!mayRun(instance, {}, 300ms));
    QVERIFY(script.done());
    QCOMPARE(script.seenTexts(), QStringList{QStringLiteral("A Mirelda már fut.")});
    QCOMPARE(script.seen().first().title, QStringLiteral("Mirelda"));
}

void TestSingleInstance::folderWithoutLockRuns()
{
    QTemporaryDir scratch;
    // A folder that is not there takes no lock; the run goes on as ever.
    SingleInstance instance(scratch.filePath(QStringLiteral("missing")));
    QCOMPARE(instance.claim({}, 0ms), SingleInstance::Claim::Unlocked);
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
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lockPath(folder.path())), 30000);
    const QByteArray resumeBytes = readAll(resume);
    const QDateTime resumeTime = QFileInfo(resume).lastModified();
    QVERIFY(!resumeBytes.isEmpty());

    QProcess second;
    start(second, program);
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    // Neither offered, removed, rewrote nor set aside.
    QCOMPARE(readAll(resume), resumeBytes);
    QCOMPARE(QFileInfo(resume).lastModified(), resumeTime);
    QCOMPARE(QDir(QFileInfo(resume).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(resume).fileName()});

    // A killed program's lock is taken over by the next start.
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(30000));
    QVERIFY(QFileInfo::exists(lockPath(folder.path())));
    QProcess third;
    start(third, program);
    QVERIFY(third.waitForStarted());
    const QByteArray pid = QByteArray::number(third.processId());
    QTRY_VERIFY_WITH_TIMEOUT(readAll(lockPath(folder.path())).startsWith(pid + '\n'), 30000);
    QCOMPARE(third.state(), QProcess::Running);
    third.kill();
    QVERIFY(third.waitForFinished(30000));
}

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
