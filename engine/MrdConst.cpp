// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of MrdConst, constant for the whole run.
#include "engine/MrdConst.h"

namespace mirelda {

const std::array<LevelPreset, 5> LevelPresets{{
    {"Kezdő", 7, 7, 5, 10, 0},
    {"Haladó", 10, 10, 3, 10, 20},
    {"Profi", 15, 15, 1, 10, 15},
    {"Mester (2)", 20, 20, 2, 2, 10},
    {"Mester (16)", 20, 20, 2, 16, 30},
}};

const std::array<std::string_view, 6> LevelNames{
    "Egyéni", "Kezdő", "Haladó", "Profi", "Mester (2)", "Mester (16)",
};

const LevelPreset& levelPreset(int level)
{
    return LevelPresets[static_cast<std::size_t>(level - 1)];
}

void applyLevel(GameHeader& header, int level)
{
    header.Szint = level;
    if (level < 1 || level > 5)
        return;
    const LevelPreset& p = levelPreset(level);
    header.Oszlop = p.Oszlop;
    header.Sor = p.Sor;
    header.Szamjegy = p.Szamjegy;
    header.Talon = p.Talon;
    header.IdoEgyseg = p.IdoEgyseg;
}

bool isDefaultScoring(const GameHeader& h)
{
    return h.PontEl == DefaultPoints && h.PontIdo == DefaultPontIdo && h.PontKirak == DefaultPontKirak &&
           h.PontNemKell == DefaultPontNemKell && h.SugoHiba == DefaultSugoHiba;
}

void setDefaultScoring(GameHeader& h)
{
    h.PontEl = DefaultPoints;
    h.PontIdo = DefaultPontIdo;
    h.PontKirak = DefaultPontKirak;
    h.PontNemKell = DefaultPontNemKell;
    h.SugoHiba = DefaultSugoHiba;
}

} // namespace mirelda
