// SPDX-License-Identifier: GPL-3.0-or-later
// Tile sets on disk: the Default folder written from the built-in artwork,
// and tile-set folders loaded with every size and name checked.
#include "files/tile_set.h"

#include "files/atomic_write.h"
#include "files/bmp_header.h"

#include <QBuffer>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <optional>

namespace mirelda {

namespace {

// The largest picture decoded from a tile file, and the most of a file
// read for it (every row of that picture at 32 bits, and room for headers).
constexpr int kMaxImageSide = 4096;
constexpr qint64 kMaxTileFileBytes = qint64{kMaxImageSide} * kMaxImageSide * 4 + 1024 * 1024;
// Enough of a file for any bitmap header.
constexpr qint64 kHeaderPrefixBytes = 4096;

QString hexDigit(int n)
{
    return QString(QLatin1Char("0123456789ABCDEF"[n]));
}

bool isPlainFolderName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
#ifdef Q_OS_WIN
    // "C:x" is a path relative to a drive, not a folder of ours.
    if (name.contains(QLatin1Char(':')))
        return false;
#endif
    return !QDir::isAbsolutePath(name);
}

QString tileSetFolder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(kTileSetFolderName));
}

QString notABitmap()
{
    return QStringLiteral("A fájl nem olvasható BMP kép.");
}

// A tile file opened and its header read, or why it cannot be taken.
struct TileFile {
    std::optional<BmpHeader> header;
    QByteArray bytes; // the header's part first, the rest once the size passed
    std::unique_ptr<QFile> file;
    QString error;
};

TileFile openTileFile(const QString& path)
{
    TileFile tile;
    // A folder, pipe or device under a tile's name is no bitmap; a pipe
    // could block the reader.
    if (!QFileInfo(path).isFile()) {
        tile.error = notABitmap();
        return tile;
    }
    tile.file = std::make_unique<QFile>(path);
    if (!tile.file->open(QIODevice::ReadOnly)) {
        tile.error = tile.file->errorString();
        return tile;
    }
    tile.bytes = tile.file->read(kHeaderPrefixBytes);
    tile.header = readBmpHeader(tile.bytes);
    if (!tile.header)
        tile.error = notABitmap();
    return tile;
}

QSize sizeOf(const BmpHeader& header)
{
    return {header.width, header.height};
}

// The pixels, only after the header's size has been accepted: the rest of
// the file is read up to what the largest picture can need, every promised
// row must be there, and only then is the BMP decoder given the bytes.
QString decodeTile(TileFile& tile, QImage& image)
{
    const QString tooLarge = QStringLiteral("A fájl túl nagy egy csempeképhez.");
    // Told from the size first: a read of the most we take would reserve
    // that much memory for every file, however small.
    if (tile.file->size() > kMaxTileFileBytes)
        return tooLarge;
    tile.bytes += tile.file->readAll();
    if (tile.file->error() != QFileDevice::NoError)
        return tile.file->errorString();
    if (tile.bytes.size() > kMaxTileFileBytes)
        return tooLarge;
    if (!bmpPixelsComplete(*tile.header, tile.bytes))
        return QStringLiteral("A kép csonka: a képpontok egy része hiányzik a fájlból.");
    QBuffer buffer(&tile.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // Tile files are Windows bitmaps; other decoders are not offered the file.
    reader.setAutoDetectImageFormat(false);
    if (!reader.read(&image) || image.size() != sizeOf(*tile.header)) {
        image = QImage();
        return QStringLiteral("A kép adatai hibásak vagy hiányosak.");
    }
    return {};
}

FileResult unreadableTile(const QString& path, const QString& reason)
{
    return FileResult::failure(fileErrorText(QStringLiteral("A csempekép nem tölthető be."), path, reason));
}

// A digit's picture from a file at least 64 x 64 and at most 4096 x 4096,
// both told from the header; a larger one is scaled.
FileResult loadDigitTile(const QString& path, QImage& slot)
{
    TileFile tile = openTileFile(path);
    if (!tile.error.isEmpty())
        return unreadableTile(path, tile.error);
    const QSize size = sizeOf(*tile.header);
    if (size.width() > kMaxImageSide || size.height() > kMaxImageSide)
        return unreadableTile(path, QStringLiteral("A kép túl nagy (%1 × %2 képpont; legfeljebb %3 × %3 lehet).")
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(kMaxImageSide));
    if (size.width() < kTileSize || size.height() < kTileSize)
        return unreadableTile(path, QStringLiteral("A kép kisebb %1 × %1 képpontnál (%2 × %3).")
                                        .arg(kTileSize)
                                        .arg(size.width())
                                        .arg(size.height()));
    QImage image;
    if (const QString error = decodeTile(tile, image); !error.isEmpty())
        return unreadableTile(path, error);
    // Made true colour before any scaling: a palette image may use indices
    // past its colour table, which the conversion fills in and the scaling
    // would read beyond.
    const QImage whole = image.convertToFormat(QImage::Format_ARGB32);
    const QImage picture = size == QSize(kTileSize, kTileSize)
                               ? whole
                               : whole.scaled(kTileSize, kTileSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    slot = picture.convertToFormat(QImage::Format_ARGB32);
    return FileResult::success();
}

// The empty tile only from a file of exactly 64 x 64; any other size is
// passed over without a word, and without decoding it.
FileResult loadEmptyTile(const QString& path, QImage& slot)
{
    TileFile tile = openTileFile(path);
    if (!tile.error.isEmpty())
        return unreadableTile(path, tile.error);
    if (sizeOf(*tile.header) != QSize(kTileSize, kTileSize))
        return FileResult::success();
    QImage image;
    if (const QString error = decodeTile(tile, image); !error.isEmpty())
        return unreadableTile(path, error);
    slot = image.convertToFormat(QImage::Format_ARGB32);
    return FileResult::success();
}

void completeWithBuiltins(QList<QImage>& tiles)
{
    for (int n = static_cast<int>(tiles.size()); n < kTileCount; ++n)
        tiles.append(builtinTile(n, kTileSize));
}

FileResult saveBitmap(const QString& path, const QImage& picture)
{
    const QString what = QStringLiteral("A csempekép nem menthető.");
    // A fresh white bitmap, so the masked ground comes out white.
    QImage canvas(kTileSize, kTileSize, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage(QRect(0, 0, kTileSize, kTileSize), picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(canvas))
        return FileResult::failure(fileErrorText(what, path, writer.errorString()));
    // Written again at every start where it is missing: no sync of its own.
    return writeFileAtomically(path, bytes, what, Durability::Unsynced);
}

// The set's folder under the first root that has one.
std::optional<QDir> setFolder(const ProgramFolders& folders, const QString& name)
{
    for (const QString& root : folders.tileSetRoots()) {
        QDir dir(QDir(tileSetFolder(root)).filePath(name));
        if (dir.exists())
            return dir;
    }
    return std::nullopt;
}

// The names of the plain set folders in one TileSet folder but "Default".
QStringList setFolderNames(const QString& tileSets)
{
    QStringList names;
    const QDir dir(tileSets);
    if (!dir.exists())
        return names;
    // Plain folders only: no links, nothing hidden (a leading dot hides
    // on Linux), no plain files.
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (entry.isSymLink() || entry.isHidden() || !entry.isDir())
            continue;
        if (name.startsWith(QLatin1Char('.')) || isDefaultTileSet(name))
            continue;
        names.append(name);
    }
    return names;
}

} // namespace

bool isDefaultTileSet(const QString& name)
{
    return name == QLatin1String(kDefaultTileSet);
}

QString tileFileName(int n)
{
    if (n == kEmptyTile)
        return QStringLiteral("Empty.bmp");
    if (n < 0 || n >= kDigitTiles)
        return {};
    return QStringLiteral("Tile") + hexDigit(n) + QStringLiteral(".bmp");
}

FileResult exportDefaultTileSet(const QString& programFolder, const QList<QImage>& tiles)
{
    // A folder that cannot be made shows up as the first file that cannot
    // be saved into it.
    const QString folder = QDir(tileSetFolder(programFolder)).filePath(QString::fromLatin1(kDefaultTileSet));
    QDir().mkpath(folder);
    const QDir dir(folder);
    // Empty.bmp first, then the digits in order.
    for (int step = 0; step < kTileCount; ++step) {
        const int n = step == 0 ? kEmptyTile : step - 1;
        const QString path = dir.filePath(tileFileName(n));
        // A folder or device in a picture's place is no picture: trying to
        // write it brings the report.
        if (QFileInfo(path).isFile())
            continue;
        const QImage picture = n < tiles.size() ? tiles.at(n) : builtinTile(n, kTileSize);
        if (FileResult result = saveBitmap(path, picture); !result)
            return result;
    }
    return FileResult::success();
}

FileResult LoadTileSet(const ProgramFolders& folders, const QString& name, QList<QImage>& tiles)
{
    if (!isPlainFolderName(name))
        return FileResult::success();
    const std::optional<QDir> found = setFolder(folders, name);
    if (!found)
        return FileResult::success();
    const QDir& dir = *found;
    completeWithBuiltins(tiles);

    for (int n = 0; n < kDigitTiles; ++n) {
        const QString path = dir.filePath(tileFileName(n));
        if (!QFileInfo::exists(path))
            continue;
        if (FileResult result = loadDigitTile(path, tiles[n]); !result)
            return result;
    }
    const QString emptyPath = dir.filePath(tileFileName(kEmptyTile));
    if (!QFileInfo::exists(emptyPath))
        return FileResult::success();
    return loadEmptyTile(emptyPath, tiles[kEmptyTile]);
}

QStringList tileSetList(const ProgramFolders& folders)
{
    QStringList names;
    for (const QString& root : folders.tileSetRoots()) {
        for (const QString& name : setFolderNames(tileSetFolder(root))) {
            if (!names.contains(name))
                names.append(name);
        }
    }
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        // Names equal but for case still get one fixed order.
        return order != 0 ? order < 0 : a < b;
    });
    names.prepend(QString::fromLatin1(kDefaultTileSetEntry));
    return names;
}

int tileSetSelection(const QStringList& list, const QString& chosen)
{
    if (isDefaultTileSet(chosen))
        return 0;
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (list.at(i).compare(chosen, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return 0;
}

} // namespace mirelda
