// SPDX-License-Identifier: GPL-3.0-or-later
// The resume file's place, its atomic write through the saved-game writer, its removal and its setting aside.
#include "control/resume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace mirelda {

namespace {

const QString kResumeName = QStringLiteral(".folytatas.mrd");
const QString kAsideStem = QStringLiteral(".folytatas-hibas");
constexpr int kMaxAsideNumber = 999;

QString saveFolderOf(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(kSaveFolderName));
}

} // namespace

QString resumeFilePath(const QString& programFolder)
{
    return QDir(saveFolderOf(programFolder)).filePath(kResumeName);
}

bool resumeFileExists(const QString& programFolder)
{
    return QFileInfo::exists(resumeFilePath(programFolder));
}

FileResult writeResumeFile(const QString& programFolder, const SavedGame& game)
{
    // A folder that cannot be made shows in the write's own report.
    QDir().mkpath(saveFolderOf(programFolder));
    return writeSavedGame(resumeFilePath(programFolder), game);
}

FileResult removeResumeFile(const QString& programFolder)
{
    const QString path = resumeFilePath(programFolder);
    QFile file(path);
    // Only a file would be offered again; anything else there is the next
    // start's to set aside.
    if (file.remove() || !QFileInfo(path).isFile())
        return FileResult::success();
    return FileResult::failure(fileErrorText(
        QStringLiteral(
            "Az automatikus mentés nem törölhető, így a program a következő indításkor újra felajánlja a játék folytatását."),
        path, file.errorString()));
}

void removeResumeLeftovers(const QString& programFolder)
{
    const QDir folder(saveFolderOf(programFolder));
    const QString stem = kResumeName + QLatin1Char('.');
    // Regular files only: a link or a folder of that name is not the writer's,
    // nor is a name that differs from its stem in case.
    const QStringList names =
        folder.entryList({stem + QStringLiteral("??????")},
                         QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::CaseSensitive, QDir::NoSort);
    for (const QString& name : names) {
        const QStringView tail = QStringView(name).mid(stem.size());
        const bool writersName =
            std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
        if (writersName)
            QFile::remove(folder.filePath(name));
    }
}

SetAside setResumeFileAside(const QString& programFolder)
{
    const QString path = resumeFilePath(programFolder);
    const QDir folder(saveFolderOf(programFolder));
    QFile file(path);
    for (int n = 1; n <= kMaxAsideNumber; ++n) {
        const QString name =
            n == 1 ? kAsideStem + QStringLiteral(".mrd") : QStringLiteral("%1-%2.mrd").arg(kAsideStem).arg(n);
        const QString target = folder.filePath(name);
        // QFile::rename never overwrites, so an older file set aside stays.
        if (QFileInfo::exists(target))
            continue;
        if (file.rename(target))
            return {true, target, {}};
        return {false, path, file.errorString()};
    }
    return {false, path, QStringLiteral("Nincs szabad név a félretételéhez.")};
}

} // namespace mirelda
