// SPDX-License-Identifier: GPL-3.0-or-later
// Which folders the program uses: its own for a portable program, the player's own at home for an installed one.
#pragma once

#include "files/program_folders.h"

#include <QString>

namespace mirelda {

// The file the install rules put beside an installed executable. Its being
// there, not whether the folder can be written, tells an installed program
// from a portable one: root can write anywhere.
inline constexpr const char* kInstalledMarkerName = "Mirelda.installed";

// The marker's line naming the folder of what came with the program,
// relative to the executable's folder ("shipped=../../share/games/mirelda")
// or absolute. A marker without one has it all beside the executable.
inline constexpr const char* kShippedKey = "shipped=";

// The player's own folder of an installed program: $XDG_DATA_HOME/Mirelda,
// ~/.local/share/Mirelda by default; "" when the user has no data folder.
QString playerDataFolder();

// The folders of the program whose executable lies in executableFolder:
// that folder for both when it holds no marker; else the player's own
// folder (named by playerFolder) for the data, and the folder the marker
// names for what came with it. Both end with a separator.
ProgramFolders programFoldersOf(const QString& executableFolder, const QString& playerFolder);

// Makes folder and its parents. "" when it is a folder the program can
// write into, else the Hungarian report for a "Hiba" box naming the folder
// and the reason.
QString prepareDataFolder(const QString& folder);

} // namespace mirelda
