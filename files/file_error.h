// The outcome of a file operation, with the report the player is shown on failure.
#pragma once

#include <QString>

namespace mirelda {

struct FileResult {
    bool ok = true;
    // Hungarian text for the "Hiba" box: what failed, the file's native path
    // and the system's reason. Empty when ok.
    QString message;

    static FileResult success() { return {}; }
    static FileResult failure(QString message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

// "<what>\r<native path>\r<reason>", the shape of every file error report.
QString fileErrorText(const QString& what, const QString& path, const QString& reason);

} // namespace mirelda
