// Atomic file replacement through QSaveFile, and writes that never stop short unnoticed.
#include "files/atomic_write.h"

#include <QFileInfo>
#include <QSaveFile>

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

FileResult writeFileAtomically(const QString& path, QByteArrayView bytes, const QString& what)
{
    // QSaveFile follows a link and renames its temporary file over whatever
    // stands there: a device or a pipe would be replaced, not written.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return FileResult::failure(fileErrorText(what, path, QStringLiteral("Nem közönséges fájl.")));
    QSaveFile file(path);
    // Unbuffered: a buffered write that the disk cuts short is only seen by
    // the flush inside commit(), which QSaveFile does not count as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileResult::failure(fileErrorText(what, path, file.errorString()));
    if (!writeWhole(file, bytes)) {
        const QString reason = writeFailureReason(file);
        file.cancelWriting();
        return FileResult::failure(fileErrorText(what, path, reason));
    }
    if (!file.commit())
        return FileResult::failure(fileErrorText(what, path, file.errorString()));
    return FileResult::success();
}

} // namespace mirelda
