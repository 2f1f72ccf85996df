// SPDX-License-Identifier: GPL-3.0-or-later
// The player's name between the text the window shows and the header's Windows-1250 bytes.
#include "files/player_name.h"

#include "files/cp1250.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <vector>

namespace mirelda {

namespace {

// Converts names between text and Windows-1250 bytes and lists those found in result records. One
// limit serves both sides, as UTF-16 units for text and as bytes once encoded.
constexpr qsizetype kNameMaxLength = static_cast<qsizetype>(kNevMaxLength);

} // namespace

QString cutPlayerName(const QString& name)
{
    if (name.size() <= kNameMaxLength)
        return name;
    qsizetype length = kNameMaxLength;
    // With a limit of 30, a pair starting at index 29 is dropped whole, leaving 29 units.
    if (name.at(length - 1).isHighSurrogate())
        --length;
    return name.left(length);
}

std::string nevFromName(const QString& name)
{
    // Cut after encoding, where each character is one byte: a surrogate pair has shrunk to one
    // '?', so 31 units holding a pair still fit.
    const QByteArray bytes = toCp1250(name).left(kNameMaxLength);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString nameFromNev(const std::string& nev)
{
    return cutPlayerName(fromCp1250(QByteArrayView(nev.data(), static_cast<qsizetype>(nev.size()))));
}

QStringList recentPlayerNames(const QVector<ResultRecord>& records)
{
    std::vector<qsizetype> order(static_cast<std::size_t>(records.size()));
    std::iota(order.begin(), order.end(), qsizetype{0});
    // Newest date first; among equal dates the record appended later.
    std::stable_sort(order.begin(), order.end(), [&records](qsizetype a, qsizetype b) {
        if (records[a].Datum != records[b].Datum)
            return records[a].Datum > records[b].Datum;
        return a > b;
    });
    QStringList names;
    QSet<QString> seen;
    // Newest first, so a repeated name keeps the place of its latest game.
    for (const qsizetype i : order) {
        const QString name = records[i].Nev.text();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        names << name;
    }
    return names;
}

} // namespace mirelda
