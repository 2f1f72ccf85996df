// SPDX-License-Identifier: GPL-3.0-or-later
// The constant tables of the game: default points, level presets, game types.
#pragma once

#include "engine/gameheader.h"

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

// Indexed by Tipus 0..6; every name is 14 characters, trailing blanks kept (UTF-8).
extern const std::array<std::string_view, 7> GameTypeNames;
extern const std::array<std::string_view, 7> GameTypeHints;

const LevelPreset& levelPreset(int level); // level 1..5

// At levels 1..5 the board settings come from the preset; level 0 and the
// type, points and penalties are left as they are. Szint is set to level.
void applyLevel(GameHeader& header, int level);

// True when all eight removal points and the four penalties are the defaults.
bool isDefaultScoring(const GameHeader& header);

// Puts the default removal points and penalties into the header.
void setDefaultScoring(GameHeader& header);

} // namespace mirelda
