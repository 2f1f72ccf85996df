// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the resume file on a thread of its own, so that a move never waits for the disk.
#pragma once

#include "control/resume.h"
#include "files/saved_game.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace mirelda {

// One worker that keeps the resume file of one program folder. A write
// handed over replaces one that has not started yet, since only the latest
// game matters; the file itself is written through the saved-game writer, so
// it is replaced whole or not at all. A failure is handed back, on the
// context object's thread, with the tag of the write that failed.
class ResumeWriter {
public:
    using FailureHandler = std::function<void(std::uint64_t tag, const QString& message)>;
    // How a game reaches the disk; tests may stand in for the file's writer.
    using FileWriter = std::function<FileResult(const QString& programFolder, const SavedGame& game)>;

    ResumeWriter(QString programFolder, QObject& context, FailureHandler onFailure,
                 FileWriter writeFile = writeResumeFile);
    // Finishes the write in hand, then ends the worker.
    ~ResumeWriter();
    ResumeWriter(const ResumeWriter&) = delete;
    ResumeWriter& operator=(const ResumeWriter&) = delete;

    void write(SavedGame game, std::uint64_t tag);
    // Drops a write not yet started, waits for the one under way, and
    // removes the file; succeeds when no resume file is left.
    FileResult remove();
    // Returns once every write handed over has reached the disk or failed.
    void waitIdle();

private:
    struct Job {
        SavedGame game;
        std::uint64_t tag = 0;
    };

    void run();

    const QString programFolder_;
    QObject& context_;
    const FailureHandler onFailure_;
    const FileWriter writeFile_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace mirelda
