// SPDX-License-Identifier: GPL-3.0-or-later
// The folder's lock: a lock the kernel holds on a file in the folder and lets go when its process ends, however it ends.
#pragma once

#include <QString>

#include <optional>

namespace mirelda {

class FolderLock {
public:
    enum class State {
        Held,    // this program holds the folder
        Taken,   // a running program holds it
        NoLocks, // the file system gives no locks: nobody can tell
        Unusable // no lock file can be opened here (folder missing, read-only)
    };

    explicit FolderLock(QString path);
    // Removes the file it holds; the kernel lets the lock go in any case.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock if nobody holds it. Whatever the file says, or however
    // old it is, counts for nothing: only the kernel's lock does. What is not
    // a regular file in its place is removed when that loses nothing (a
    // link, a pipe, a device node, an empty folder); otherwise problem()
    // tells why, and the state is Unusable.
    State take();

    // Hungarian, for a "Hiba" box naming the file; empty when there is none.
    const QString& problem() const { return problem_; }
    const QString& path() const { return path_; }

private:
    bool clearPlace();
    std::optional<State> lockOpened(int fd);
    void writeInfo() const;
    void release();

    QString path_;
    int fd_ = -1;
    QString problem_;
};

} // namespace mirelda
