// SPDX-License-Identifier: GPL-3.0-or-later
// Explicit little-endian encoding of the settings block, never a struct copy.
#include "engine/gameheader.h"

#include <algorithm>

namespace mirelda {

namespace {
// Converts the settings block to and from its 116 bytes, field by field at fixed offsets, so
// struct padding never reaches the bytes. decodeHeader checks the size and passes on to
// decodeHeaderInto, which has decodeSettingsInto read the settings and then takes the name, Pont
// and IdoMp itself. Encoder and decoder spell out the same offsets separately, so a change to one
// needs the same change in the other.
constexpr std::size_t kNevOffset = 76;
constexpr std::size_t kPontOffset = 108;
constexpr std::size_t kIdoMpOffset = 112;
// Seven settings of 4 bytes come first, 7 x 4 = 28; the eight PontEl values then end at 60, where
// PontIdo starts.
constexpr std::size_t kPontElOffset = 28;
} // namespace

void writeInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value)
{
    // Unsigned, so the shifts work on the plain bit pattern: -2 becomes 0xFFFFFFFE and is stored
    // as FE FF FF FF.
    const auto v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

HeaderBytes encodeHeader(const GameHeader& h)
{
    // Zeroed at the start, which is what leaves the filler and the unused name bytes 0.
    HeaderBytes b{};
    const std::int32_t leading[] = {h.Tipus, h.Szint, h.Oszlop, h.Sor, h.Szamjegy, h.Talon, h.IdoEgyseg};
    for (std::size_t i = 0; i < std::size(leading); ++i)
        writeInt32(b, 4 * i, leading[i]);
    for (std::size_t k = 0; k < h.PontEl.size(); ++k)
        writeInt32(b, kPontElOffset + 4 * k, h.PontEl[k]);
    writeInt32(b, 60, h.PontIdo);
    writeInt32(b, 64, h.PontKirak);
    writeInt32(b, 68, h.PontNemKell);
    writeInt32(b, 72, h.SugoHiba);
    const std::size_t len = std::min(h.Nev.size(), kNevMaxLength);
    b[kNevOffset] = static_cast<std::uint8_t>(len);
    std::copy_n(h.Nev.begin(), len, b.begin() + kNevOffset + 1);
    writeInt32(b, kPontOffset, h.Pont);
    writeInt32(b, kIdoMpOffset, h.IdoMp);
    return b;
}

std::optional<GameHeader> decodeHeader(std::span<const std::uint8_t> b)
{
    if (b.size() < kGameHeaderSize)
        return std::nullopt;
    GameHeader h;
    decodeHeaderInto(b, h);
    return h;
}

void decodeSettingsInto(std::span<const std::uint8_t> b, HeaderSettings& h)
{
    // Must keep the order of the encoder's leading array, as the position alone decides the
    // offset.
    std::int32_t* leading[] = {&h.Tipus, &h.Szint, &h.Oszlop, &h.Sor, &h.Szamjegy, &h.Talon, &h.IdoEgyseg};
    for (std::size_t i = 0; i < std::size(leading); ++i)
        *leading[i] = readInt32(b, 4 * i);
    for (std::size_t k = 0; k < h.PontEl.size(); ++k)
        h.PontEl[k] = readInt32(b, kPontElOffset + 4 * k);
    h.PontIdo = readInt32(b, 60);
    h.PontKirak = readInt32(b, 64);
    h.PontNemKell = readInt32(b, 68);
    h.SugoHiba = readInt32(b, 72);
}

void decodeHeaderInto(std::span<const std::uint8_t> b, GameHeader& h)
{
    decodeSettingsInto(b, h);
    // A length byte of 200 counts as 30, so the name ends before offset 107.
    const std::size_t len = std::min<std::size_t>(b[kNevOffset], kNevMaxLength);
    const auto first = b.begin() + kNevOffset + 1;
    h.Nev.assign(first, first + static_cast<std::ptrdiff_t>(len));
    h.Pont = readInt32(b, kPontOffset);
    h.IdoMp = readInt32(b, kIdoMpOffset);
}

} // namespace mirelda
