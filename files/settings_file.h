// The settings file Mirelda.ini next to the program.
#pragma once

#include "files/file_error.h"
#include "engine/gameheader.h"

#include <QString>

namespace mirelda {

inline constexpr const char* kSettingsFileName = "Mirelda.ini";

// Reads the settings fields of header and the chosen tile-set name from
// folder + "Mirelda.ini", with every default and bound of the settings table.
// Nev, Pont and IdoMp are not touched. A missing file gives the defaults, and
// so does one that cannot be read or is over 1 MiB.
void readSettings(const QString& programFolder, GameHeader& header, QString& skin);

// Writes all nineteen keys in one atomic save, keeping the existing file's
// order, comments and foreign lines. On failure the old file stays whole.
// An existing file that cannot be taken whole (unreadable, over 1 MiB, or
// holding NUL bytes) is not replaced: that is a failure too.
FileResult SaveSettings(const QString& programFolder, const GameHeader& header, const QString& skin);

} // namespace mirelda
