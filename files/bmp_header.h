// SPDX-License-Identifier: GPL-3.0-or-later
// The header of a Windows bitmap, read by hand so that its size, kind and
// length are known before any decoder is given the file.
#pragma once

#include <QByteArrayView>

#include <optional>

namespace mirelda {

struct BmpHeader {
    int width = 0;
    int height = 0;       // always positive; topDown tells the row order
    bool topDown = false; // a negative height in the file
    int bitsPerPixel = 0;
    int compression = 0; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    qint64 dataOffset = 0;
};

// The header at the start of bytes (a prefix of the file is enough), or
// nothing when it is no bitmap header of a kind the program decodes.
std::optional<BmpHeader> readBmpHeader(QByteArrayView bytes);

// Whether the whole file holds every pixel row the header promises: the
// rows of an uncompressed bitmap, or a run-length stream that reaches its
// end mark or its last row.
bool bmpPixelsComplete(const BmpHeader& header, QByteArrayView bytes);

} // namespace mirelda
