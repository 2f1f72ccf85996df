// SPDX-License-Identifier: GPL-3.0-or-later
// One atomic replacement of a file's whole content, shared by every writer
// of the files layer, and the whole-or-nothing write beneath it.
#pragma once

#include "files/file_error.h"

#include <QByteArrayView>
#include <QString>

class QFileDevice;

namespace mirelda {

// Whether a replacement waits until its bytes are on the disk. Unsynced is
// for files the program writes again whenever they are missing: a crash
// right after the write costs nothing the next start does not mend, and a
// sync of each costs milliseconds. Either way the replacement is atomic.
enum class Durability { Synced, Unsynced };

// Writes bytes to path through a temporary file that replaces the old one
// only when everything has been written; on failure the old file stays
// whole and the report starts with what. Anything but a regular file in
// the place of path (a folder, a device, a pipe) is refused untouched.
FileResult writeFileAtomically(const QString& path, QByteArrayView bytes, const QString& what,
                               Durability durability = Durability::Synced);

// Writes all of bytes at the device's position; false at the first write
// that fails, with the device's error then telling why. Meant for devices
// opened Unbuffered, so that a short write (a full disk) is seen here and
// not lost in a later flush.
bool writeWhole(QFileDevice& file, QByteArrayView bytes);

// The system's reason for the device's last failure, never empty.
QString writeFailureReason(const QFileDevice& file);

} // namespace mirelda
