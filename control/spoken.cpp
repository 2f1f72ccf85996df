// SPDX-License-Identifier: GPL-3.0-or-later
// Sentences for the screen reader, made of the game's numbers; no window is touched here.
#include "control/spoken.h"

#include <QLocale>
#include <QStringList>

namespace mirelda {

namespace {

// Turns the game's numbers into finished Hungarian sentences by filling fixed templates; nothing
// is kept between calls. The number helpers feed the sentence builders: spokenNumber groups the
// digits, spokenPoints adds the sign of a change, and spokenDigit gives a tile's face. Sentences
// for a move, a skip, a resumed, new or loaded game end with nextPart, so the coming digit is
// heard last. The answers about head, score and time share this constant as their reply when no
// game is running.
const QString kNoGame = QStringLiteral("Nincs folyamatban játék.");

QString nextPart(int next)
{
    return QStringLiteral("Következő: %1.").arg(spokenDigit(next));
}

} // namespace

QString spokenNumber(std::int64_t value)
{
    // Hungarian grouping whatever the desktop's locale: the sentence is Hungarian.
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    // Only the magnitude goes through the locale, so its own minus sign cannot get into the text.
    // Scores arrive widened from 32 bits, so even the lowest of them can be negated without
    // overflow.
    const QString digits = hungarian.toString(value < 0 ? -value : value);
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString spokenPoints(std::int32_t points)
{
    // A negative value brings its hyphen from spokenNumber, so only the plus is added here.
    return (points >= 0 ? QStringLiteral("+") : QString()) + spokenNumber(points);
}

QString spokenDigit(int digit)
{
    // Base 16 keeps 0 to 15 to one character: 11 becomes "b", then "B".
    return QString::number(digit, 16).toUpper();
}

QString moveSentence(int removed, int putDown, std::int32_t points, std::int32_t score, int next)
{
    // putDown is read only when removed is 0.
    const QString what = removed > 0 ? QStringLiteral("%1 szám eltűnt").arg(removed)
                                     : QStringLiteral("Letéve: %1").arg(spokenDigit(putDown));
    return QStringLiteral("%1, %2 pont, új pontszám %3. %4")
        .arg(what, spokenPoints(points), spokenNumber(score), nextPart(next));
}

QString usedUpSentence(int used, std::int32_t points, std::int32_t score, int next)
{
    return QStringLiteral("Elhasználva: %1, semmi sem tűnt el, semmi sem került le, %2 pont, új pontszám %3. %4")
        .arg(spokenDigit(used), spokenPoints(points), spokenNumber(score), nextPart(next));
}

QString occupiedSentence()
{
    return QStringLiteral("A mező nem üres, ide nem lehet rakni.");
}

QString skipSentence(int skipped, std::int32_t points, std::int32_t score, int next)
{
    return QStringLiteral("Kihagyva: %1, %2 pont, új pontszám %3. %4")
        .arg(spokenDigit(skipped), spokenPoints(points), spokenNumber(score), nextPart(next));
}

QString hintSentence(int digit, const QList<SpokenPlace>& places, std::int32_t points)
{
    // Without places the cost is left unsaid and points goes unused.
    if (places.isEmpty())
        return QStringLiteral("Súgó: a(z) %1 sehol sem tüntet el számot.").arg(spokenDigit(digit));
    QStringList where;
    for (const SpokenPlace& place : places)
        where << QStringLiteral("%1. sor, %2. oszlop").arg(place.row).arg(place.column);
    // The markers are filled from the lowest up: digit 10 with two places at -100 begins "Súgó
    // a(z) A számhoz, 2 hely, -100 pont".
    return QStringLiteral("Súgó a(z) %1 számhoz, %2 hely, %3 pont: %4.")
        .arg(spokenDigit(digit))
        .arg(places.size())
        .arg(spokenPoints(points), where.join(QStringLiteral("; ")));
}

QString pauseSentence()
{
    return QStringLiteral("Szünet.");
}

QString resumeSentence(std::int32_t score, int next)
{
    return QStringLiteral("Játék folytatva, pontszám %1. %2").arg(spokenNumber(score), nextPart(next));
}

QString newGameSentence(int columns, int rows, int next)
{
    return QStringLiteral("Új játék, %1 oszlop, %2 sor. %3").arg(columns).arg(rows).arg(nextPart(next));
}

QString loadSentence(const QString& name, std::int32_t score, const QString& time, int next)
{
    // All four texts go in with one arg call, so a name that itself contains "%2" is spoken as it
    // stands; chained calls would put the score into it.
    return QStringLiteral("Betöltve: %1, pontszám %2, idő %3. %4").arg(name, spokenNumber(score), time, nextPart(next));
}

QString winSentence(std::int32_t score, const QString& time)
{
    return QStringLiteral("A tábla kiürült, nyertél! Végső pontszám %1, idő %2.").arg(spokenNumber(score), time);
}

QString lossSentence(std::int32_t score)
{
    return QStringLiteral("Nincs több üres mező, a játék elveszett. Végső pontszám %1.").arg(spokenNumber(score));
}

QString headSentence(int next)
{
    // 0 is a digit that can come next, so only a negative value can stand for no game.
    return next < 0 ? kNoGame : nextPart(next);
}

QString scoreSentence(std::int32_t score, bool inGame)
{
    // A running game may stand at 0 or below, so the flag decides and not the score.
    return inGame ? QStringLiteral("Pontszám: %1.").arg(spokenNumber(score)) : kNoGame;
}

QString timeSentence(const QString& time, bool inGame)
{
    return inGame ? QStringLiteral("Idő: %1.").arg(time) : kNoGame;
}

} // namespace mirelda
