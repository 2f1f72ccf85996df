// SPDX-License-Identifier: GPL-3.0-or-later
// The colour tile set's pictures written out as BMP files, one atomic replace each.
#include "files/colour_tile_set.h"

#include "artwork/colour_tiles.h"
#include "files/atomic_write.h"
#include "files/tile_set.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>

namespace mirelda {

// Builds each tile's BMP in memory and passes only finished bytes to writeFileAtomically, so a
// picture that fails to encode leaves its old file alone. A failure at tile 5 leaves tiles 0 to 4
// already replaced: the set as a whole is not atomic.
FileResult writeColourTileSet(const QString& folder)
{
    const QString what = QStringLiteral("A csempekép nem menthető.");
    QDir().mkpath(folder);
    const QDir dir(folder);
    for (int n = 0; n < kTileCount; ++n) {
        const QString path = dir.filePath(tileFileName(n));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "bmp");
        // RGB32 carries no alpha or palette, so the pixel layout is the same whatever format
        // colourTile returns.
        if (!writer.write(colourTile(n).convertToFormat(QImage::Format_RGB32)))
            return FileResult::failure(fileErrorText(what, path, writer.errorString()));
        if (FileResult result = writeFileAtomically(path, bytes, what); !result)
            return result;
    }
    return FileResult::success();
}

} // namespace mirelda
