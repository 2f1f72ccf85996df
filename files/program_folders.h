// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's files are: the folder it writes and reads back, and the folder of what came with it.
#pragma once

#include <QString>
#include <QStringList>

namespace mirelda {

// data: every file the program writes and reads back (settings, results,
// saved games, the Default tile set, the resume file). shipped: what came
// with the program and is only read (the help, the tile sets installed
// beside it). A portable program has one folder for both, so a folder
// alone stands for that.
struct ProgramFolders {
    ProgramFolders(const QString& folder) : data(folder), shipped(folder) {} // NOLINT: a portable program
    ProgramFolders(QString dataFolder, QString shippedFolder)
        : data(std::move(dataFolder)), shipped(std::move(shippedFolder))
    {}

    QString data;
    QString shipped;

    // The folders holding tile sets, the player's own first: a set found
    // there hides one of the same name that came with the program.
    QStringList tileSetRoots() const { return data == shipped ? QStringList{data} : QStringList{data, shipped}; }
};

} // namespace mirelda
