// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the saved-game decoder.
#include "files/saved_game.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const mirelda::SavedGameDecode decoded = mirelda::decodeSavedGame(bytes);
    if (decoded.game) {
        // Whatever the decoder accepts must be a game the engine can hold.
        const mirelda::SavedGame& g = *decoded.game;
        const auto cells = static_cast<std::size_t>(g.header.Oszlop) * static_cast<std::size_t>(g.header.Sor);
        if (g.cells.size() != cells || g.talon.size() != static_cast<std::size_t>(g.header.Talon))
            __builtin_trap();
        for (const auto v : g.cells)
            if (v < -1 || v >= g.header.Szamjegy)
                __builtin_trap();
        for (const auto d : g.talon)
            if (d < 0 || d >= g.header.Szamjegy)
                __builtin_trap();
        // An accepted game survives a round trip through the encoder.
        const mirelda::SavedGameDecode again = mirelda::decodeSavedGame(mirelda::encodeSavedGame(g));
        if (!again.game || again.game->cells != g.cells || again.game->talon != g.talon)
            __builtin_trap();
    }
    return 0;
}
