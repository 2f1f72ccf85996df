// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: writes the colour tile set into <TileSet folder>/Színes, so the program ships it
// without drawing it at start-up.
#include "artwork/colour_tiles.h"
#include "files/colour_tile_set.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <TileSet folder>\n", argv[0]);
        return 2;
    }
    // The set's own name is added here, so its accent never passes through
    // the build's command line and its locale.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath(mirelda::colourTileSetName());
    const mirelda::FileResult result = mirelda::writeColourTileSet(folder);
    if (!result) {
        std::fprintf(stderr, "%s\n", qPrintable(QString(result.message).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
        return 1;
    }
    return 0;
}
