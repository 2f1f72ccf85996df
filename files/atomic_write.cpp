// SPDX-License-Identifier: GPL-3.0-or-later
// Atomic file replacement, through QSaveFile or, without a sync, through a
// new file renamed over the old one; and writes that never stop short
// unnoticed.
#include "files/atomic_write.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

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

} // namespace

FileResult writeFileAtomically(const QString& path, QByteArrayView bytes, const QString& what, Durability durability)
{
    if (durability == Durability::Unsynced) {
        if (const FileResult refused = refuseOtherThanFile(path, what); !refused)
            return refused;
        return writeUnsynced(path, bytes, what);
    }
    return writeFileAtomically(
        path, [bytes](const ByteSink& sink) { (void)sink(bytes); }, what);
}

FileResult writeFileAtomically(const QString& path, const std::function<void(const ByteSink&)>& produce,
                               const QString& what)
{
    if (const FileResult refused = refuseOtherThanFile(path, what); !refused)
        return refused;
    QSaveFile file(path);
    // Unbuffered: a buffered write that the disk cuts short is only seen by
    // the flush inside commit(), which QSaveFile does not count as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileResult::failure(fileErrorText(what, path, file.errorString()));
    bool whole = true;
    produce([&file, &whole](QByteArrayView piece) {
        whole = whole && writeWhole(file, piece);
        return whole;
    });
    if (!whole) {
        const QString reason = writeFailureReason(file);
        file.cancelWriting();
        return FileResult::failure(fileErrorText(what, path, reason));
    }
    if (!file.commit())
        return FileResult::failure(fileErrorText(what, path, file.errorString()));
    return FileResult::success();
}

} // namespace mirelda
