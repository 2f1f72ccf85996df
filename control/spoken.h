// SPDX-License-Identifier: GPL-3.0-or-later
// The short Hungarian sentences a screen reader speaks of what a move, a skip, a hint or a pause changed.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace mirelda {

// A number as a Hungarian player hears it: digits grouped by threes, a plain "-".
QString spokenNumber(std::int64_t value);
// Points as a change: "+40", "-10", "+0".
QString spokenPoints(std::int32_t points);
// 0 to 15 as the tiles show them: 0 to 9, A to F.
QString spokenDigit(int digit);

// removed 1..8: "4 szám eltűnt, +40 pont, új pontszám 1 284. Következő: 7.";
// removed 0: "Letéve: 7, -10 pont, új pontszám 1 274. Következő: 3."
QString moveSentence(int removed, int putDown, std::int32_t points, std::int32_t score, int next);
// A head that matched where no digit lay around: it is used up, nothing
// vanishes and nothing is put down, yet the penalty is charged.
// "Elhasználva: 0, semmi sem tűnt el, semmi sem került le, -10 pont, új pontszám -10. Következő: 3."
QString usedUpSentence(int used, std::int32_t points, std::int32_t score, int next);
// A click on a cell that holds a digit: nothing happens.
QString occupiedSentence();
QString skipSentence(int skipped, std::int32_t points, std::int32_t score, int next);

struct SpokenPlace {
    int column;
    int row;
};
// The places the hint found, by row and column, and what they cost.
QString hintSentence(int digit, const QList<SpokenPlace>& places, std::int32_t points);

QString pauseSentence();
QString resumeSentence(std::int32_t score, int next);
QString newGameSentence(int columns, int rows, int next);
QString loadSentence(const QString& name, std::int32_t score, const QString& time, int next);
QString winSentence(std::int32_t score, const QString& time);
QString lossSentence(std::int32_t score);

// Answers to the player's own questions; every one also without a game.
QString headSentence(int next); // next < 0: no game
QString scoreSentence(std::int32_t score, bool inGame);
QString timeSentence(const QString& time, bool inGame);

} // namespace mirelda
