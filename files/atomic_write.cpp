// SPDX-License-Identifier: GPL-3.0-or-later
// Atomic file replacement, through QSaveFile or, without a sync, through a
// new file renamed over the old one, a large file's pieces written on a
// thread of their own; and writes that never stop short unnoticed.
#include "files/atomic_write.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <fcntl.h>
#endif

namespace mirelda {

bool writeWhole(QFileDevice& file, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A short count means the next write fails; that one carries the reason.
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += static_cast<qsizetype>(written);
    }
    return true;
}

QString writeFailureReason(const QFileDevice& file)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    return QStringLiteral("Nem sikerült minden bájtot kiírni.");
}

namespace {

// Names tried for the new file beside the one it replaces.
constexpr int kMaxTemporaryNames = 100;

std::filesystem::path nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    const QByteArray name = QFile::encodeName(path);
    return std::filesystem::path(std::string(name.constData(), static_cast<std::size_t>(name.size())));
#endif
}

// A new file beside target, under the first name nothing uses yet; a name
// left by a write that was cut off is passed over.
bool openBeside(const QString& target, QFile& file)
{
    for (int n = 1; n <= kMaxTemporaryNames; ++n) {
        file.setFileName(target + QStringLiteral(".%1.new").arg(n));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        if (!QFileInfo(file.fileName()).exists() && !QFileInfo(file.fileName()).isSymLink())
            return false; // refused for another reason than the name
    }
    return false;
}

// QSaveFile syncs the file before its rename, whatever it is asked; this is
// the same new file and rename without that sync.
FileResult writeUnsynced(const QString& path, QByteArrayView bytes, const QString& what)
{
    // As QSaveFile does, a link is followed and its target replaced.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    QFile file;
    if (!openBeside(target, file))
        return FileResult::failure(fileErrorText(what, path, writeFailureReason(file)));
    const QFileInfo old(target);
    if (old.exists())
        file.setPermissions(old.permissions());
    if (!writeWhole(file, bytes)) {
        const QString reason = writeFailureReason(file);
        file.remove();
        return FileResult::failure(fileErrorText(what, path, reason));
    }
    file.close();
    std::error_code error;
    // The rename replaces an existing file in one step.
    std::filesystem::rename(nativePath(file.fileName()), nativePath(target), error);
    if (error) {
        file.remove();
        return FileResult::failure(fileErrorText(what, path, QString::fromStdString(error.message())));
    }
    return FileResult::success();
}

// QSaveFile follows a link and renames its temporary file over whatever
// stands there: a device or a pipe would be replaced, not written.
FileResult refuseOtherThanFile(const QString& path, const QString& what)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return FileResult::failure(fileErrorText(what, path, QStringLiteral("Nem közönséges fájl.")));
    return FileResult::success();
}

// The synced replacement through QSaveFile: write puts every byte into the
// open file, false when one was refused, with the file's error then
// telling why; the file is committed or cancelled only once write is done.
FileResult replaceSynced(const QString& path, const QString& what, const std::function<bool(QFileDevice&)>& write)
{
    if (const FileResult refused = refuseOtherThanFile(path, what); !refused)
        return refused;
    QSaveFile file(path);
    // Unbuffered: a buffered write that the disk cuts short is only seen by
    // the flush inside commit(), which QSaveFile does not count as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileResult::failure(fileErrorText(what, path, file.errorString()));
    if (!write(file)) {
        const QString reason = writeFailureReason(file);
        file.cancelWriting();
        return FileResult::failure(fileErrorText(what, path, reason));
    }
    if (!file.commit())
        return FileResult::failure(fileErrorText(what, path, file.errorString()));
    return FileResult::success();
}

// Asks the system to start sending bytes just written on to the disk, so
// that the sync at the commit, which nothing can overlap, finds most of
// them there already instead of sending the whole file then. Only a hint:
// the sync still waits for every byte, and where the system has no such
// request nothing changes.
void startWriteBack([[maybe_unused]] const QFileDevice& file, [[maybe_unused]] qint64 from,
                    [[maybe_unused]] qint64 size)
{
#if defined(__linux__)
    const int descriptor = file.handle();
    if (descriptor >= 0 && size > 0)
        (void)::sync_file_range(descriptor, from, size, SYNC_FILE_RANGE_WRITE);
#endif
}

// The pieces of one file, written in order. The first megabyte is written
// at once on the calling thread: below a few pieces a thread costs more
// than it saves. Each later piece is copied into a buffer of the writer's
// own and written, its way to the disk started, on a thread of its own
// while the caller makes the next.
//
// The copy is cheaper than handing the caller's buffer over: the caller
// goes on filling the one buffer its cache holds, where a buffer coming
// back from the other thread would have to be fetched back line by line
// as it is filled, which costs more than the write it takes away.
//
// The file is only ever used by one thread at a time: by the caller until
// the thread starts, by the thread while it runs, and by the caller again
// once the thread is joined. Everything else the two share is read and
// changed under mutex_.
class PieceWriter {
public:
    explicit PieceWriter(QFileDevice& file) : file_(file) { free_.reserve(kBuffers); }
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;
    // Reached before finish() only when the maker threw: the pieces still
    // waiting are dropped, as the file is.
    ~PieceWriter() { stop(Ending::Abandon); }

    bool take(QByteArrayView piece)
    {
        if (thread_.joinable())
            return handOver(piece);
        if (written_ < kWrittenHere || alone_ || failed_ || !startThread())
            return writeHere(piece);
        return handOver(piece);
    }

    // Waits until every piece taken has been written; true when all were.
    bool finish()
    {
        stop(Ending::Drain);
        return !failed_;
    }

private:
    static constexpr qint64 kWrittenHere = 1'000'000;
    // The writer's buffers: one being written while the next is copied.
    static constexpr std::size_t kBuffers = 2;
    enum class Ending { Drain, Abandon };

    // Only while no thread runs.
    bool writeHere(QByteArrayView piece)
    {
        if (failed_)
            return false;
        failed_ = !writeWhole(file_, piece);
        written_ += piece.size();
        return !failed_;
    }

    bool startThread()
    {
        try {
            thread_ = std::thread([this] { run(); });
            return true;
        } catch (const std::system_error&) {
            // No thread to be had: every piece is written here.
            alone_ = true;
            return false;
        }
    }

    bool handOver(QByteArrayView piece)
    {
        QByteArray buffer;
        {
            std::unique_lock lock(mutex_);
            bufferFree_.wait(lock, [this] { return failed_ || !free_.empty() || made_ < kBuffers; });
            if (failed_)
                return false;
            if (free_.empty()) {
                ++made_;
            } else {
                buffer = std::move(free_.back());
                free_.pop_back();
            }
        }
        // The buffer keeps its room from the pieces it held before.
        buffer.resize(piece.size());
        if (!piece.isEmpty())
            std::memcpy(buffer.data(), piece.data(), static_cast<std::size_t>(piece.size()));
        {
            const std::lock_guard lock(mutex_);
            if (failed_)
                return false;
            waiting_.push_back(std::move(buffer));
        }
        pieceWaiting_.notify_one();
        return true;
    }

    void run()
    {
        // The bytes written before the thread came are sent on as well.
        startWriteBack(file_, 0, written_);
        std::unique_lock lock(mutex_);
        for (;;) {
            pieceWaiting_.wait(lock, [this] { return failed_ || closing_ || !waiting_.empty(); });
            if (failed_ || waiting_.empty())
                return;
            QByteArray piece = std::move(waiting_.front());
            waiting_.pop_front();
            lock.unlock();
            const bool whole = writeWhole(file_, piece);
            if (whole)
                startWriteBack(file_, written_, piece.size());
            written_ += piece.size();
            lock.lock();
            failed_ = failed_ || !whole;
            free_.push_back(std::move(piece));
            bufferFree_.notify_one();
        }
    }

    void stop(Ending ending)
    {
        if (!thread_.joinable())
            return;
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
            failed_ = failed_ || ending == Ending::Abandon;
        }
        pieceWaiting_.notify_one();
        thread_.join();
    }

    QFileDevice& file_;
    std::mutex mutex_;
    std::condition_variable pieceWaiting_; // the thread waits for a piece
    std::condition_variable bufferFree_;   // the caller waits for a buffer
    std::deque<QByteArray> waiting_;       // copied, not yet written
    std::vector<QByteArray> free_;         // written, to be filled again
    std::size_t made_ = 0;                 // buffers of the writer's asked for
    bool failed_ = false;                  // a piece refused, or the maker gone
    bool closing_ = false;
    // Like the file, used by one thread at a time: the caller's until the
    // thread starts, then the thread's.
    qint64 written_ = 0;
    bool alone_ = false; // no thread could be had
    std::thread thread_;
};

} // namespace

FileResult writeFileAtomically(const QString& path, QByteArrayView bytes, const QString& what, Durability durability)
{
    if (durability == Durability::Unsynced) {
        if (const FileResult refused = refuseOtherThanFile(path, what); !refused)
            return refused;
        return writeUnsynced(path, bytes, what);
    }
    return replaceSynced(path, what, [bytes](QFileDevice& file) { return writeWhole(file, bytes); });
}

FileResult writeFileAtomically(const QString& path, const std::function<void(const ByteSink&)>& produce,
                               const QString& what)
{
    return replaceSynced(path, what, [&produce](QFileDevice& file) {
        PieceWriter writer(file);
        produce([&writer](QByteArrayView piece) { return writer.take(piece); });
        return writer.finish();
    });
}

} // namespace mirelda
