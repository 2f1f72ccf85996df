// SPDX-License-Identifier: GPL-3.0-or-later
// The settings block every game is played with, and its fixed 116-byte layout.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

namespace mirelda {

// Ranges the setup dialog allows; the settings reader and the saved-game
// loader hold values to them. Tipus's and Szint's ranges come with the game
// types and the levels (engine/MrdConst.h).
inline constexpr std::int32_t kMinSize = 5, kMaxSize = 25;
inline constexpr std::int32_t kMinSzamjegy = 2, kMaxSzamjegy = 16;
inline constexpr std::int32_t kMinTalon = 1, kMaxTalon = 5;
inline constexpr std::int32_t kMinIdoEgyseg = 0, kMaxIdoEgyseg = 120;
inline constexpr std::int32_t kMinPontEl = 0, kMaxPontEl = 1000;
inline constexpr std::int32_t kMinPenalty = -1000, kMaxPenalty = 0;
inline constexpr std::size_t kNevMaxLength = 30;

inline constexpr std::size_t kGameHeaderSize = 116;

// The settings a game is played with: the header's first 76 bytes, seven
// settings and the scoring, in the order the header lays them out.
struct HeaderSettings {
    std::int32_t Tipus = 0;
    std::int32_t Szint = 0;
    std::int32_t Oszlop = 0;
    std::int32_t Sor = 0;
    std::int32_t Szamjegy = 0;
    std::int32_t Talon = 0;
    std::int32_t IdoEgyseg = 0;
    // PontEl[k - 1] is added for a move that removes k tiles (k = 1..8).
    std::array<std::int32_t, 8> PontEl{};
    std::int32_t PontIdo = 0;
    std::int32_t PontKirak = 0;
    std::int32_t PontNemKell = 0;
    std::int32_t SugoHiba = 0;

    std::int32_t pontEl(int k) const { return PontEl[static_cast<std::size_t>(k - 1)]; }

    bool operator==(const HeaderSettings&) const = default;
};
inline constexpr std::size_t kHeaderSettingsSize = 76;

struct GameHeader : HeaderSettings {
    // Player name as Windows-1250 bytes, at most 30 of them; the engine never
    // interprets them, the file layer converts.
    std::string Nev;
    std::int32_t Pont = 0;
    std::int32_t IdoMp = 0;

    bool operator==(const GameHeader&) const = default;
};

using HeaderBytes = std::array<std::uint8_t, kGameHeaderSize>;

// Little-endian layout: the seven settings at 0..27, PontEl[1..8] at 28..59,
// the four penalties at 60..75, Nev as a short string (length byte at 76,
// 30 characters at 77), a filler at 107, Pont at 108 and IdoMp at 112.
// A name longer than 30 bytes is cut; unused name bytes and the filler are 0.
HeaderBytes encodeHeader(const GameHeader& header);

// Reads the first 116 bytes; nullopt when fewer are given. The name's length
// byte is held to 30, so no byte outside the block is read.
std::optional<GameHeader> decodeHeader(std::span<const std::uint8_t> bytes);
// The same into a header that exists already, for readers of many records;
// the caller gives at least 116 bytes.
void decodeHeaderInto(std::span<const std::uint8_t> bytes, GameHeader& header);
// Only the settings, the header's first 76 bytes; the caller gives at least
// that many.
void decodeSettingsInto(std::span<const std::uint8_t> bytes, HeaderSettings& settings);

// Little-endian helpers shared by every record codec; reading is inline, as
// a file of many records reads a score of numbers from each.
inline std::int32_t readInt32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    if constexpr (std::endian::native == std::endian::little) {
        // One load: byte by byte, the compiler must reread the bytes after
        // every store into a record, which might alias them.
        std::int32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    const std::uint32_t v =
        static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
        static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
    return static_cast<std::int32_t>(v);
}
void writeInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value);

// Score arithmetic wraps like the 32-bit registers it was made for.
constexpr std::int32_t wrappingAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace mirelda
