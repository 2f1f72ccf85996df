// SPDX-License-Identifier: GPL-3.0-or-later
// The resume file's worker: the latest game handed over is written, older ones not yet started are dropped.
#include "control/resume_writer.h"

#include <QMetaObject>

#include <utility>

namespace mirelda {

ResumeWriter::ResumeWriter(QString programFolder, QObject& context, FailureHandler onFailure, FileWriter writeFile)
    : programFolder_(std::move(programFolder)), context_(context), onFailure_(std::move(onFailure)),
      writeFile_(std::move(writeFile)), worker_([this] { run(); })
{}

ResumeWriter::~ResumeWriter()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void ResumeWriter::write(SavedGame game, std::uint64_t tag)
{
    {
        const std::lock_guard lock(mutex_);
        pending_ = Job{std::move(game), tag};
    }
    wake_.notify_one();
}

FileResult ResumeWriter::remove()
{
    std::unique_lock lock(mutex_);
    pending_.reset();
    // Removed while a write is under way, the file would come back with it.
    idle_.wait(lock, [this] { return !writing_; });
    return removeResumeFile(programFolder_);
}

void ResumeWriter::waitIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_ && !pending_; });
}

void ResumeWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || pending_; });
        if (!pending_)
            return;
        Job job = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        const FileResult written = writeFile_(programFolder_, job.game);
        if (!written) {
            QMetaObject::invokeMethod(
                &context_, [this, tag = job.tag, message = written.message] { onFailure_(tag, message); },
                Qt::QueuedConnection);
        }
        lock.lock();
        writing_ = false;
        idle_.notify_all();
    }
}

} // namespace mirelda
