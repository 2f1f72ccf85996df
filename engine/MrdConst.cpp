// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of MrdConst, constant for the whole run.
#include "engine/MrdConst.h"

namespace mirelda {

// Looks up levels in the constant tables and copies level and scoring values into a game header.
// Presets lie one place below their level because the custom level has no record, whereas
// levelBoard indexes Levels directly. applyLevel relies on levelBoard to tell whether there is a
// board to copy.
const LevelPreset& levelPreset(int level)
{
    return LevelPresets[static_cast<std::size_t>(level - 1)];
}

std::optional<LevelBoard> levelBoard(int level)
{
    if (level < kMinSzint || level > kMaxSzint)
        return kFromSettings;
    return Levels[static_cast<std::size_t>(level)].board;
}

void applyLevel(GameHeader& header, int level)
{
    // Stored before the lookup, so a level without a board is still recorded while the board
    // fields keep their values.
    header.Szint = level;
    const std::optional<LevelBoard> board = levelBoard(level);
    if (!board)
        return;
    header.Oszlop = board->Oszlop;
    header.Sor = board->Sor;
    header.Szamjegy = board->Szamjegy;
    header.Talon = board->Talon;
    header.IdoEgyseg = board->IdoEgyseg;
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
