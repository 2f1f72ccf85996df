// SPDX-License-Identifier: GPL-3.0-or-later
// The resume file: the game in progress kept on disk so that a crash, a kill or the end of the session does not lose it.
#pragma once

#include "files/file_error.h"
#include "files/saved_game.h"

#include <QString>

namespace mirelda {

// Save/.folytatas.mrd under the program folder: a saved game like any other,
// hidden, so the open dialog does not list it among the player's saves.
QString resumeFilePath(const QString& programFolder);

// One stat: start-up pays no more than this when nothing was interrupted.
bool resumeFileExists(const QString& programFolder);

// Through the saved-game writer, so the file is replaced whole or not at
// all; the Save folder is made when it is missing.
FileResult writeResumeFile(const QString& programFolder, const SavedGame& game);

// Succeeds when no resume file is left behind (anything but a regular file
// in its place is left alone); a file that stays is reported with its path
// and the system's reason.
FileResult removeResumeFile(const QString& programFolder);

// Removes what a write of the resume file cut off by a kill leaves beside it:
// the writer's full copy under the resume file's name and six letters or
// digits (.folytatas.mrd.aBc123). Nothing else in the folder is touched.
void removeResumeLeftovers(const QString& programFolder);

struct SetAside {
    bool moved = false;
    QString path;   // where the file now lies; the resume file's own path when it could not be moved
    QString reason; // why it could not be moved; empty when moved
};

// Renames a resume file that cannot be loaded to a free hidden name beside
// it (.folytatas-hibas.mrd, then -2, -3, ...), so the next start does not
// stumble on it again and nothing of it is lost.
SetAside setResumeFileAside(const QString& programFolder);

} // namespace mirelda
