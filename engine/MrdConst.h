// SPDX-License-Identifier: GPL-3.0-or-later
// The constant tables of the game: default points, levels, game types.
#pragma once

#include "engine/board.h"
#include "engine/gameheader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mirelda {

// DefaultPoints[k - 1] for k = 1..8 removed tiles, each twice the one before.
inline constexpr std::array<std::int32_t, 8> DefaultPoints{5, 10, 20, 40, 80, 160, 320, 640};
inline constexpr std::int32_t DefaultPontIdo = -5;
inline constexpr std::int32_t DefaultPontKirak = -10;
inline constexpr std::int32_t DefaultPontNemKell = -50;
inline constexpr std::int32_t DefaultSugoHiba = -100;

// A preset level's name and board settings, rows before columns and talon
// before base, as the preset table keeps them.
struct LevelPreset {
    std::string_view name; // UTF-8
    std::int32_t Sor;
    std::int32_t Oszlop;
    std::int32_t Talon;
    std::int32_t Szamjegy;
    std::int32_t IdoEgyseg;
};

// The board settings a preset level plays with, in the preset table's order.
struct LevelBoard {
    std::int32_t Sor;
    std::int32_t Oszlop;
    std::int32_t Talon;
    std::int32_t Szamjegy;
    std::int32_t IdoEgyseg;
};

// One level: everything the program shows or does for it. Every place that
// names, applies, lists, filters or draws the levels takes them, and how many
// there are, from Levels.
struct Level {
    std::string_view name;           // UTF-8; also the results filter's choice for the level
    std::optional<LevelBoard> board; // nullopt: the board settings come from the settings
    std::uint32_t chartColour;       // 0xRRGGBB, the level's points and line in the score chart
};

inline constexpr std::optional<LevelBoard> kFromSettings = std::nullopt;

// Indexed by Szint; level 0, the custom level, comes first.
inline constexpr auto Levels = std::to_array<Level>({
    {"Egyéni", kFromSettings, 0x6b4c9a},
    {"Kezdő", LevelBoard{7, 7, 5, 10, 0}, 0x1f77b4},
    {"Haladó", LevelBoard{10, 10, 3, 10, 20}, 0x2ca02c},
    {"Profi", LevelBoard{15, 15, 1, 10, 15}, 0xe69f00},
    {"Mester (2)", LevelBoard{20, 20, 2, 2, 10}, 0x8c564b},
    {"Mester (16)", LevelBoard{20, 20, 2, 16, 30}, 0x17becf},
});

// The range of Szint the settings reader, the loaders and the setup dialog hold to.
inline constexpr std::int32_t kMinSzint = 0;
inline constexpr std::int32_t kMaxSzint = static_cast<std::int32_t>(Levels.size()) - 1;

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

namespace detail {
constexpr bool levelRowsHold()
{
    // The custom level alone takes its board from the settings; every name is
    // its own and every colour too, so no two levels read or draw alike.
    if (Levels.front().board)
        return false;
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        if (Levels[i].name.empty() || (i > 0 && !Levels[i].board) || Levels[i].chartColour > 0xffffff)
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (Levels[j].name == Levels[i].name || Levels[j].chartColour == Levels[i].chartColour)
                return false;
        }
    }
    return true;
}
constexpr auto levelPresets()
{
    std::array<LevelPreset, Levels.size() - 1> presets{};
    for (std::size_t i = 1; i < Levels.size(); ++i) {
        const LevelBoard& b = *Levels[i].board;
        presets[i - 1] = {Levels[i].name, b.Sor, b.Oszlop, b.Talon, b.Szamjegy, b.IdoEgyseg};
    }
    return presets;
}
constexpr auto levelNames()
{
    std::array<std::string_view, Levels.size()> names{};
    std::transform(Levels.begin(), Levels.end(), names.begin(), [](const Level& l) { return l.name; });
    return names;
}
} // namespace detail

static_assert(detail::levelRowsHold());

// LevelPresets[L - 1] is level L = 1..kMaxSzint; level 0 (custom) has no record.
inline constexpr auto LevelPresets = detail::levelPresets();

// The level names by level, "Egyéni" first (UTF-8).
inline constexpr auto LevelNames = detail::levelNames();

const LevelPreset& levelPreset(int level); // level 1..kMaxSzint

// The board a level plays with; nullopt for the custom level and for a level
// outside the table, whose board settings come from the settings.
std::optional<LevelBoard> levelBoard(int level);

// At a preset level the board settings come from the preset; level 0 and the
// type, points and penalties are left as they are. Szint is set to level.
void applyLevel(GameHeader& header, int level);

// True when all eight removal points and the four penalties are the defaults.
bool isDefaultScoring(const GameHeader& header);

// Puts the default removal points and penalties into the header.
void setDefaultScoring(GameHeader& header);

} // namespace mirelda
