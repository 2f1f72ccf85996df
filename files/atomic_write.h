// SPDX-License-Identifier: GPL-3.0-or-later
// One atomic replacement of a file's whole content, shared by every writer
// of the files layer, and the whole-or-nothing write beneath it.
#pragma once

#include "files/file_error.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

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

// Hands each piece of a file's bytes on, in order; false once a piece could
// not be taken, this one or one handed on before it, and the one handing
// them over then stops.
using ByteSink = std::function<bool(QByteArrayView)>;

// The same synced replacement for bytes made piece by piece: produce hands
// every piece to the sink it is given, so that a large file never has to
// sit in memory whole. Past the first megabyte each piece is copied and
// written on a thread of the write's own while produce makes the next,
// through two buffers of the pieces' size; that thread has ended before
// this returns, whether produce returns or throws. A piece taken may still
// be on its way: the false for a refused one comes with a piece or two
// later, and only the result tells that every byte arrived. The old file
// stays whole unless every piece was written.
FileResult writeFileAtomically(const QString& path, const std::function<void(const ByteSink&)>& produce,
                               const QString& what);

// Writes all of bytes at the device's position; false at the first write
// that fails, with the device's error then telling why. Meant for devices
// opened Unbuffered, so that a short write (a full disk) is seen here and
// not lost in a later flush.
bool writeWhole(QFileDevice& file, QByteArrayView bytes);

// The system's reason for the device's last failure, never empty.
QString writeFailureReason(const QFileDevice& file);

} // namespace mirelda
