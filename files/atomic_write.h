// One atomic replacement of a file's whole content, shared by every writer
// of the files layer.
#pragma once

#include "file_error.h"

#include <QByteArrayView>
#include <QString>

namespace mirelda {

// Writes bytes to path through a temporary file that replaces the old one
// only when everything has been written; on failure the old file stays
// whole and the report starts with what.
FileResult writeFileAtomically(const QString& path, QByteArrayView bytes, const QString& what);

} // namespace mirelda
