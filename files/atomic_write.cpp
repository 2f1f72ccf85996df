// Atomic file replacement through QSaveFile.
#include "atomic_write.h"

#include <QSaveFile>

namespace mirelda {

FileResult writeFileAtomically(const QString& path, QByteArrayView bytes, const QString& what)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failure(fileErrorText(what, path, file.errorString()));
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileResult::failure(fileErrorText(what, path, reason));
    }
    if (!file.commit())
        return FileResult::failure(fileErrorText(what, path, file.errorString()));
    return FileResult::success();
}

} // namespace mirelda
