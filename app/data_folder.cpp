// SPDX-License-Identifier: GPL-3.0-or-later
// Telling an installed program from a portable one, and making the player's folder.
#include "app/data_folder.h"

#include "app/system_reason.h"

#include <QDir>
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
    const QString shipped = withSeparator(executableFolder);
    if (!QFileInfo::exists(QDir(shipped).filePath(QString::fromLatin1(kInstalledMarkerName))))
        return ProgramFolders(shipped);
    return {playerFolder.isEmpty() ? QString() : withSeparator(playerFolder), shipped};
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
