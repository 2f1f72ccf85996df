// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the tile-set loader as a tile bitmap and an empty tile.
#include "files/bmp_header.h"
#include "files/tile_set.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <optional>

static void writeFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A run-length stream of a few bytes can describe a picture of the
    // largest size the loader takes; decoding and scaling that costs a
    // second and reaches no code a small picture does not, so such inputs
    // stop after their header and length checks.
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<mirelda::BmpHeader> header = mirelda::readBmpHeader(bytes)) {
        constexpr qint64 kMostPixelsDecoded = 1 << 20;
        if (qint64{header->width} * header->height > kMostPixelsDecoded && mirelda::bmpPixelsComplete(*header, bytes))
            return 0;
    }
    static QTemporaryDir dir;
    static const QList<QImage> builtin = mirelda::builtinTiles();
    const QString folder = dir.path() + QDir::separator();
    const QString set = folder + QStringLiteral("TileSet/Fuzz/");
    QDir().mkpath(set);
    writeFile(set + QStringLiteral("Tile0.bmp"), data, size);
    writeFile(set + QStringLiteral("Empty.bmp"), data, size);

    QList<QImage> tiles = builtin;
    mirelda::LoadTileSet(folder, QStringLiteral("Fuzz"), tiles);
    if (tiles.size() != mirelda::kTileCount)
        __builtin_trap();
    for (const QImage& tile : tiles)
        if (tile.size() != QSize(mirelda::kTileSize, mirelda::kTileSize))
            __builtin_trap();
    return 0;
}
