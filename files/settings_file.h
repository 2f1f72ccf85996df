// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file Mirelda.ini next to the program.
#pragma once

#include "files/file_error.h"
#include "files/settings.h"

#include <QString>

namespace mirelda {

inline constexpr const char* kSettingsFileName = "Mirelda.ini";

// Reads every key of the settings table from folder + "Mirelda.ini" into its
// member, with the table's defaults and bounds; the header's Nev, Pont and
// IdoMp are not touched. A missing file gives the defaults, and so does one
// that cannot be read or is over 1 MiB. A byte-order mark before the first
// line is no part of it.
void readSettings(const QString& programFolder, Settings& settings);

// Writes every key of the table in one atomic save. Only the lines of these
// values change (the first occurrence of a key that appears twice); every
// other line stays byte for byte, a leading byte-order mark included, a
// missing key goes after the last entry of its section and a missing section
// to the end of the file. On failure the old file stays whole. An existing
// file that is no settings text (holding NUL bytes, or over 1 MiB) is renamed
// to the first free of "Mirelda.ini.bak", "Mirelda.ini.2.bak" ... and a fresh
// file is written; the result's notice then tells the player where the old
// one went. A file that cannot be opened or is no regular file is a failure,
// left alone.
FileResult SaveSettings(const QString& programFolder, const Settings& settings);

} // namespace mirelda
