// SPDX-License-Identifier: GPL-3.0-or-later
// Telling an installed program from a portable one, and making the player's folder.
#include "app/data_folder.h"

#include "app/system_reason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace mirelda {

namespace {

QString withSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString cannotUse(const QString& folder, const QString& reason)
{
    return QStringLiteral("A játékos mappája nem használható, így a beállítások, az eredmények és a "
                          "félretett játék most nem maradnak meg.\r%1\r%2")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)), reason);
}

// A marker is a few lines of text; anything longer is no marker of ours
// and names no folder.
constexpr qint64 kLongestMarker = 4096;

QString markerPath(const QString& executableFolder)
{
    return QDir(executableFolder).filePath(QString::fromLatin1(kInstalledMarkerName));
}

// The folder the marker's shipped line names, as written; "" when the file
// cannot be read, is too long or has no such line.
QString namedShippedFolder(const QString& marker)
{
    QFile file(marker);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLongestMarker)
        return {};
    const QByteArray bytes = file.read(kLongestMarker + 1);
    if (bytes.size() > kLongestMarker)
        return {};
    const QByteArray key(kShippedKey);
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(key.size()));
    }
    return {};
}

// The folder of what came with an installed program: the one its marker
// names where that is a folder, else the executable's own.
QString shippedFolderOf(const QString& executableFolder)
{
    const QString own = withSeparator(executableFolder);
    const QString named = namedShippedFolder(markerPath(executableFolder));
    if (named.isEmpty())
        return own;
    const QString folder = QDir::cleanPath(QDir(own).absoluteFilePath(named));
    return QFileInfo(folder).isDir() ? withSeparator(folder) : own;
}

} // namespace

QString playerDataFolder()
{
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (home.isEmpty())
        return {};
    return QDir(home).filePath(QStringLiteral("Mirelda"));
}

ProgramFolders programFoldersOf(const QString& executableFolder, const QString& playerFolder)
{
    if (!QFileInfo::exists(markerPath(executableFolder)))
        return ProgramFolders(withSeparator(executableFolder));
    return {playerFolder.isEmpty() ? QString() : withSeparator(playerFolder), shippedFolderOf(executableFolder)};
}

QString prepareDataFolder(const QString& folder)
{
    if (folder.isEmpty())
        return cannotUse(QStringLiteral("$XDG_DATA_HOME/Mirelda"),
                         QStringLiteral("Nincs megadva a felhasználó saját mappája (HOME, XDG_DATA_HOME)."));
    const QString fileInPlace = QStringLiteral("Ezen a néven egy fájl áll, nem mappa.");
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        return cannotUse(folder, fileInPlace);
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    // The system's own words would be English; the program says why itself.
    if (error)
        return cannotUse(folder, systemReason(error.value()));
    const QFileInfo info(folder);
    if (!info.isDir())
        return cannotUse(folder, fileInPlace);
    if (!info.isWritable())
        return cannotUse(folder, QStringLiteral("A mappába nincs írási jog."));
    return {};
}

} // namespace mirelda
