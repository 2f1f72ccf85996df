// Windows-1250 conversion through one byte table taken from Qt's codec, so
// every byte decodes and every character either maps back or becomes '?'.
#include "files/cp1250.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <utility>

namespace mirelda {

namespace {

struct Cp1250Table {
    std::array<char16_t, 256> decode{};
    // The upper half sorted by character, for encoding by binary search.
    std::array<std::pair<char16_t, std::uint8_t>, 128> encode{};
};

Cp1250Table buildTable()
{
    Cp1250Table table;
    QStringDecoder decoder("windows-1250");
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString one = decoder.isValid() ? decoder.decode(QByteArrayView(&byte, 1)) : QString();
        // Without a usable codec (or for a byte it cannot map) the byte stands
        // for the Latin-1 character of the same number, so decoding never fails.
        const bool single = one.size() == 1 && one.at(0) != QChar::ReplacementCharacter;
        table.decode[static_cast<std::size_t>(b)] = single ? one.at(0).unicode() : static_cast<char16_t>(b);
    }
    for (std::size_t i = 0; i < 128; ++i)
        table.encode[i] = {table.decode[128 + i], static_cast<std::uint8_t>(128 + i)};
    std::sort(table.encode.begin(), table.encode.end());
    return table;
}

const Cp1250Table& table()
{
    static const Cp1250Table t = buildTable();
    return t;
}

char encodeChar(const Cp1250Table& t, char16_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    const auto it = std::lower_bound(t.encode.begin(), t.encode.end(), std::pair<char16_t, std::uint8_t>{c, 0});
    if (it != t.encode.end() && it->first == c)
        return static_cast<char>(it->second);
    return '?';
}

} // namespace

QByteArray toCp1250(const QString& text)
{
    const Cp1250Table& t = table();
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
        out.append(encodeChar(t, c.unicode()));
    }
    return out;
}

QString fromCp1250(QByteArrayView bytes)
{
    const Cp1250Table& t = table();
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(t.decode[static_cast<std::uint8_t>(bytes[i])]);
    return out;
}

} // namespace mirelda
