// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1250 conversion for every text the program's files hold, through
// the code page's fixed table: no codec library is loaded for it, every byte
// decodes, and every character either maps back or becomes '?'.
#include "files/cp1250.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace mirelda {

namespace {

// The characters of the bytes 80 to FF. The five bytes the code page leaves
// undefined (81, 83, 88, 90, 98) stand for the C1 control of their number,
// so that any byte read comes back as it was when written again.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

using EncodeEntry = std::pair<char16_t, std::uint8_t>;

// The upper half sorted by character, for encoding by binary search.
constexpr std::array<EncodeEntry, 128> kEncode = [] {
    std::array<EncodeEntry, 128> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = {kUpperHalf[i], static_cast<std::uint8_t>(128 + i)};
    std::sort(entries.begin(), entries.end());
    return entries;
}();

char encodeChar(char16_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    const auto it = std::lower_bound(kEncode.begin(), kEncode.end(), EncodeEntry{c, 0});
    if (it != kEncode.end() && it->first == c)
        return static_cast<char>(it->second);
    return '?';
}

char16_t decodeByte(std::uint8_t b)
{
    return b < 0x80 ? static_cast<char16_t>(b) : kUpperHalf[b - 0x80];
}

} // namespace

QByteArray toCp1250(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // One character outside the basic plane: one '?'.
            out.append('?');
            ++i;
            continue;
        }
        if (c.isSurrogate()) {
            out.append('?');
            continue;
        }
        out.append(encodeChar(c.unicode()));
    }
    return out;
}

QString fromCp1250(QByteArrayView bytes)
{
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(decodeByte(static_cast<std::uint8_t>(bytes[i])));
    return out;
}

} // namespace mirelda
