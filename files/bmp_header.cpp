// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmap headers: the core, info and later headers, the sizes and
// kinds they may claim, and whether the pixel data that follows is all there.
#include "files/bmp_header.h"

#include <cstdint>
#include <cstdlib>

namespace mirelda {

namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr qint64 kNoCompression = 0;
constexpr qint64 kRle8 = 1;
constexpr qint64 kRle4 = 2;
constexpr qint64 kBitFields = 3;

std::uint32_t readU32(QByteArrayView b, qsizetype at)
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t readU16(QByteArrayView b, qsizetype at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

bool knownInfoSize(std::uint32_t size)
{
    return size == kCoreHeaderSize || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 ||
           size == 124;
}

bool knownKind(int bits, qint64 compression)
{
    const bool bitsOk = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (!bitsOk)
        return false;
    switch (compression) {
    case kNoCompression:
        return true;
    case kRle8:
        return bits == 8;
    case kRle4:
        return bits == 4;
    case kBitFields:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

// Walks a run-length stream: true when it ends with its end mark or has
// covered every row, false when the file stops first.
bool rleComplete(const BmpHeader& h, QByteArrayView data)
{
    const bool rle4 = h.compression == kRle4;
    qint64 row = 0;
    qsizetype i = 0;
    while (i + 1 < data.size()) {
        const auto count = static_cast<std::uint8_t>(data[i]);
        const auto code = static_cast<std::uint8_t>(data[i + 1]);
        i += 2;
        if (count > 0)
            continue;    // a run of one colour
        if (code == 0) { // end of row
            if (++row >= h.height)
                return true;
        } else if (code == 1) { // end of bitmap
            return true;
        } else if (code == 2) { // move right and down
            if (i + 2 > data.size())
                return false;
            row += static_cast<std::uint8_t>(data[i + 1]);
            i += 2;
            if (row >= h.height)
                return true;
        } else { // pixels given one by one, padded to a 16-bit boundary
            qsizetype bytes = rle4 ? (code + 1) / 2 : code;
            bytes += bytes % 2;
            if (i + bytes > data.size())
                return false;
            i += bytes;
        }
    }
    return false;
}

} // namespace

std::optional<BmpHeader> readBmpHeader(QByteArrayView bytes)
{
    if (bytes.size() < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint32_t infoSize = readU32(bytes, kFileHeaderSize);
    if (!knownInfoSize(infoSize) || bytes.size() < kFileHeaderSize + static_cast<qsizetype>(infoSize))
        return std::nullopt;

    BmpHeader h;
    h.dataOffset = readU32(bytes, 10);
    qint64 width = 0;
    qint64 height = 0;
    qint64 compression = kNoCompression;
    if (infoSize == kCoreHeaderSize) {
        width = readU16(bytes, 18);
        height = readU16(bytes, 20);
        h.bitsPerPixel = readU16(bytes, 24);
    } else {
        width = static_cast<std::int32_t>(readU32(bytes, 18));
        height = static_cast<std::int32_t>(readU32(bytes, 22));
        h.bitsPerPixel = readU16(bytes, 28);
        compression = readU32(bytes, 30);
    }
    // Width and height are 32-bit in the file: held in 64 bits, the
    // magnitude of the lowest height cannot overflow.
    if (width <= 0 || height == 0 || !knownKind(h.bitsPerPixel, compression))
        return std::nullopt;
    if (width > INT32_MAX || std::llabs(height) > INT32_MAX)
        return std::nullopt;
    h.topDown = height < 0;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(std::llabs(height));
    h.compression = static_cast<int>(compression);
    return h;
}

bool bmpPixelsComplete(const BmpHeader& header, QByteArrayView bytes)
{
    if (header.dataOffset < kFileHeaderSize || header.dataOffset > bytes.size())
        return false;
    const QByteArrayView data = bytes.sliced(static_cast<qsizetype>(header.dataOffset));
    if (header.compression == kRle8 || header.compression == kRle4)
        return rleComplete(header, data);
    const qint64 rowBytes = (qint64{header.width} * header.bitsPerPixel + 31) / 32 * 4;
    // Rows of the widest picture times its height pass 64 bits; the count
    // of whole rows the data holds cannot.
    return rowBytes > 0 && header.height <= data.size() / rowBytes;
}

} // namespace mirelda
