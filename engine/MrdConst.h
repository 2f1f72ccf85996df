// SPDX-License-Identifier: GPL-3.0-or-later
// The constant tables of the game: default points, level presets, game types.
#pragma once

#include "engine/board.h"
#include "engine/gameheader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace mirelda {

// DefaultPoints[k - 1] for k = 1..8 removed tiles, each twice the one before.
inline constexpr std::array<std::int32_t, 8> DefaultPoints{5, 10, 20, 40, 80, 160, 320, 640};
inline constexpr std::int32_t DefaultPontIdo = -5;
inline constexpr std::int32_t DefaultPontKirak = -10;
inline constexpr std::int32_t DefaultPontNemKell = -50;
inline constexpr std::int32_t DefaultSugoHiba = -100;

// Rows before columns and talon before base, as the preset table keeps them.
struct LevelPreset {
    std::string_view name; // UTF-8
    std::int32_t Sor;
    std::int32_t Oszlop;
    std::int32_t Talon;
    std::int32_t Szamjegy;
    std::int32_t IdoEgyseg;
};

// LevelPresets[L - 1] is level L = 1..5; level 0 (custom) has no record.
extern const std::array<LevelPreset, 5> LevelPresets;

// The six level names by level 0..5, "Egyéni" first (UTF-8).
extern const std::array<std::string_view, 6> LevelNames;

// One game type: what the type dialog lists and explains, and how its
// board is filled at the start. Every place that shows or uses the types
// takes them, and how many there are, from GameTypes.
struct GameType {
    std::string_view name; // 14 characters, trailing blanks kept (UTF-8)
    std::string_view hint; // the type dialog's explanation (UTF-8)
    FillRule fill;         // the cells that get a digit at the start
    int share;             // the filled percentage, for a rule that fills a share
};

// Indexed by Tipus.
inline constexpr auto GameTypes = std::to_array<GameType>({
    {"Keret         ", "A kereten üresen maradnak a mezők, a többi ki lesz töltve.", fillOffBorder, 0},
    {"Szimpla       ", "Egy mező kivételével a többi ki lesz töltve.", fillAllButOne, 0},
    {"Véletlen - 50%", "A táblán lévő mezők 50%-a véletlenszerűen ki lesz töltve.", fillShareAtRandom, 50},
    {"Véletlen - 60%", "A táblán lévő mezők 60%-a véletlenszerűen ki lesz töltve.", fillShareAtRandom, 60},
    {"Véletlen - 70%", "A táblán lévő mezők 70%-a véletlenszerűen ki lesz töltve.", fillShareAtRandom, 70},
    {"Véletlen - 80%", "A táblán lévő mezők 80%-a véletlenszerűen ki lesz töltve.", fillShareAtRandom, 80},
    {"Véletlen - 90%", "A táblán lévő mezők 90%-a véletlenszerűen ki lesz töltve.", fillShareAtRandom, 90},
});

// The range of Tipus the settings reader, the loaders and the flow hold to.
inline constexpr std::int32_t kMinTipus = 0;
inline constexpr std::int32_t kMaxTipus = static_cast<std::int32_t>(GameTypes.size()) - 1;

namespace detail {
// Characters of a UTF-8 text: every byte that does not continue a sequence.
constexpr std::size_t codePoints(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
template <auto Member>
constexpr auto gameTypeColumn()
{
    std::array<std::string_view, GameTypes.size()> texts{};
    std::transform(GameTypes.begin(), GameTypes.end(), texts.begin(), [](const GameType& t) { return t.*Member; });
    return texts;
}
} // namespace detail

// A row without a name of 14 characters or a hint does not build. Its fill
// is checked by the engine's tests: a function's address is no constant
// expression in a sanitized build.
static_assert(std::all_of(GameTypes.begin(), GameTypes.end(),
                          [](const GameType& t) { return detail::codePoints(t.name) == 14 && !t.hint.empty(); }));

// The names and hints of GameTypes by Tipus, as lists of their own.
inline constexpr auto GameTypeNames = detail::gameTypeColumn<&GameType::name>();
inline constexpr auto GameTypeHints = detail::gameTypeColumn<&GameType::hint>();

const LevelPreset& levelPreset(int level); // level 1..5

// At levels 1..5 the board settings come from the preset; level 0 and the
// type, points and penalties are left as they are. Szint is set to level.
void applyLevel(GameHeader& header, int level);

// True when all eight removal points and the four penalties are the defaults.
bool isDefaultScoring(const GameHeader& header);

// Puts the default removal points and penalties into the header.
void setDefaultScoring(GameHeader& header);

} // namespace mirelda
