// SPDX-License-Identifier: GPL-3.0-or-later
// The outcome of a file operation, with the report the player is shown on failure.
#pragma once

#include <QString>

namespace mirelda {

struct FileResult {
    bool ok = true;
    // Hungarian text for the "Hiba" box: what failed, the file's native path
    // and the system's reason. Empty when ok.
    QString message;
    // Hungarian text for an "Információ" box: the operation went on, but the
    // player should know what it did on the way (an old file put aside).
    // Empty when there is nothing to tell; may come with ok or not.
    QString notice;

    static FileResult success() { return {}; }
    static FileResult failure(QString message)
    {
        FileResult result;
        result.ok = false;
        result.message = std::move(message);
        return result;
    }
    explicit operator bool() const { return ok; }
};

// "<what>\r<native path>\r<reason>", the shape of every file error report.
QString fileErrorText(const QString& what, const QString& path, const QString& reason);

} // namespace mirelda
