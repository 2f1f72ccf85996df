// SPDX-License-Identifier: GPL-3.0-or-later
// Tile sets on disk: the Default folder and the loadable sets.
#pragma once

#include "artwork/builtin_tiles.h"
#include "files/file_error.h"
#include "files/program_folders.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace mirelda {

inline constexpr const char* kTileSetFolderName = "TileSet";
inline constexpr const char* kDefaultTileSet = "Default";
inline constexpr const char* kDefaultTileSetEntry = ".Default.";

// Whether name is the set "Default", which stands for the built-in pictures
// at start-up. Compared with regard to case: "default" is a set of its own.
bool isDefaultTileSet(const QString& name);

// "Tile0.bmp".."TileF.bmp", "Empty.bmp".
QString tileFileName(int n);

// Creates TileSet/Default and writes each missing file from tiles, drawn on
// white; existing files are never overwritten.
FileResult exportDefaultTileSet(const QString& programFolder, const QList<QImage>& tiles);

// Replaces the pictures the set provides, taken whole from the first of the
// tile-set roots that holds a folder of that name. A name that is not one
// plain folder name loads nothing, as a missing folder does. Stops at the first unreadable
// or too small tile with its report; pictures replaced before it stay.
// Only BMP content is decoded, and a picture over 4096 x 4096 is refused
// from its header. A list shorter than 17 is first completed with builtins.
FileResult LoadTileSet(const ProgramFolders& folders, const QString& name, QList<QImage>& tiles);

// ".Default." followed by the plain set folders but "Default" of every
// tile-set root, each name once, sorted in the user's locale.
QStringList tileSetList(const ProgramFolders& folders);
// The entry to select for the chosen name: 0 for "Default", else a
// case-insensitive match, else 0.
int tileSetSelection(const QStringList& list, const QString& chosen);

} // namespace mirelda
