// SPDX-License-Identifier: GPL-3.0-or-later
// The colour tile set "Színes" written as a tile-set folder.
#pragma once

#include "files/file_error.h"

#include <QString>

namespace mirelda {

// Writes the seventeen pictures as BMP files into folder (made if missing),
// each through an atomic replace; stops at the first that fails.
FileResult writeColourTileSet(const QString& folder);

} // namespace mirelda
